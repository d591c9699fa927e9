// The accounting inconsistencies window, opened by the error dialog for a failure of the
// host's on-line accounting, and its report.
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/framework_contents.h"
#include "framework_fixture.h"
#include "host/U_Erro.h"
#include "host/window_registry.h"
#include "platform/db/oracle_functions.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QAction>
#include <QLabel>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace korva;
using namespace korva::test;

namespace {

// Tests the accounting inconsistencies window. The fixture fixes the database server's clock at 17
// May 2024, and `pending` inserts rows dated 16/05/2024 into the pending table for company 1.
// TearDown clears the clock and removes the window's registration, so no test leaves it behind.
// The first test makes the error dialog translate a failure that mentions CTB_ONLINE. The dialog
// then opens the registered window, and the script reads the window's rows, total, company, period
// and column titles before closing it. The second test runs the package procedure, opens the
// window's query, renders its report, and measures how tall the long description needs to be.
class InconsistenciaTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The period captions use this clock day, 17/05, not the rows' date of 16/05.
        db::setServerClock([] { return toDayCount(QDate(2024, 5, 17)); });
    }
    void TearDown() override
    {
        db::setServerClock({});
        WindowRegistry::remove(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
        FrameworkTest::TearDown();
    }
    void pending(const QString &document, const QString &description)
    {
        // All pending rows share company 1, the date, key 77 and kind NF; only the document and
        // the description differ.
        exec(QStringLiteral("insert into korva_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, "
                            "descricao_erro) values (1, to_date('16/05/2024', 'DD/MM/YYYY'), 77, 'NF', '%1', '%2')")
                 .arg(document, description));
    }
};

}  // namespace

TEST_F(InconsistenciaTest, AnAccountingFailureShowsTheRecordedInconsistenciesOnce)
{
    // Registering the framework's contents lets the error dialog find the inconsistency window by
    // name.
    registerFrameworkContents();
    pending(QStringLiteral("1001"), QStringLiteral("Conta contábil sem rateio"));
    pending(QStringLiteral("1002"), QStringLiteral("Histórico inexistente"));
    int rows = 0;
    QString total, company, period;
    QStringList titles;
    modals.inWindow<TF_ProcessarContabilizacaoInconsistencia>([&](TF_ProcessarContabilizacaoInconsistencia &window) {
        rows = window.Q_Inconsistencia->recordCount();
        total = window.L_Total->text();
        company = window.sEmpresaContabil;
        period = window.sPeriodoContabil;
        for (const auto &c : window.cxGrid1->columns())
            titles << c.title;
        window.Sair1->trigger();
    });
    TF_Erro dialog;
    // The failure text carries the CTB_ONLINE marker, and the dialog answers it by opening the
    // inconsistency window.
    dialog.Translate(std::make_exception_ptr(Failure(QStringLiteral("ORA-20000: CTB_ONLINE - lançamento recusado"))));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(total, QStringLiteral("Total:2"));
    EXPECT_EQ(company, QStringLiteral("FRIGORíFICO DEMONSTRAçãO LTDA"));
    EXPECT_EQ(period, QStringLiteral("17/05/2024 a 17/05/2024"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                   QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")}));
    // After the window closes, the inconsistencia_contabilizacao table still has no rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), 0);
}

TEST_F(InconsistenciaTest, TheReportCarriesCompanyAndPeriodAndStretchesLongDescriptions)
{
    // Repeating the sentence 12 times makes a description several lines long.
    pending(QStringLiteral("1001"), QString(QStringLiteral("Conta contábil sem rateio para o centro de custo. ")).repeated(12));
    // The package procedure runs first, so the row is there when the window's query reads it.
    exec(QStringLiteral("begin korva_fis.pkg_inconsistencia_contabil.grava_inconsistencia; end;"));
    TF_ProcessarContabilizacaoInconsistencia window;
    window.Q_Inconsistencia->open();
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("inconsistencias.pdf")));
    // The whole report renders as one page.
    EXPECT_EQ(window.Relatorio->render(&pdf), 1);
    EXPECT_EQ(window.pplbEmpresa->caption(), QStringLiteral("FRIGORíFICO DEMONSTRAçãO LTDA"));
    EXPECT_EQ(window.pplbPeriodo->caption(), QStringLiteral("17/05/2024 a 17/05/2024"));
    const print::ReportBand *detail = window.Relatorio->findChild<print::ReportBand *>(QStringLiteral("ppDetailBand1"));
    ASSERT_NE(detail, nullptr);
    int needed = 0;
    print::PaintContext record;
    // Record 0 asks each element for the height the first row needs.
    record.record = 0;
    for (const print::ReportElement *e : detail->elements())
        needed = std::max(needed, e->neededHeight(record));
    EXPECT_GT(needed, 3 * detail->height());  // the long description takes several lines
}
