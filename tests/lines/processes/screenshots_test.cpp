// Pictures of the pages and editors of a line's processes, inputs and indicators as a
// plant user sees them, on the demo rows of a line, saved under the build folder
// (screenshots/).
#include "hostdb/demo_processes.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadores.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadoresItens.h"
#include "lines/processes/U_LinhaProducaoDetalheInsumos.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"
#include "lines/processes/indicators_page.h"
#include "lines/processes/inputs_accounting_grid.h"
#include "lines/processes/processes_page.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QDir>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

// Before each test, the fixture adds two accounting accounts for company 1 and fills the fixture's
// line with the demo processes rows.
class ScreenshotTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first because it provides the data connection and the line used
        // below.
        ProcessesTest::SetUp();
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
        exec(QStringLiteral("insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, ativa) "
                            "values (9101, 1, 31010003, 'Consumo de Embalagens', 1), (9102, 1, 31010004, 'Consumo de Insumos', 1)"));
        hostdb::fillProcessesDemoLine(data.connection(), line);
    }
    // Processes pending events, grabs the widget and saves it as NAME.png. The ASSERT only leaves
    // this helper, not the calling test.
    static void save(QWidget *window, const char *name)
    {
        QCoreApplication::processEvents();  // pending layout and paint requests first
        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QStringLiteral(KORVA_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(name))));
    }
};

}  // namespace

TEST_F(ScreenshotTest, ProcessesPageAndEditors)
{
    ProcessesPage page;
    page.resize(820, 520);
    ASSERT_TRUE(showActive(page));
    page.abre(line);
    // A row is selected before the process editor is opened from it.
    page.Q_Processos->setRecNo(1);
    save(&page, "linha_processos");
    // The handlers are registered before the click at the bottom. They run in registration order
    // as each modal window opens. The station editor opens from inside the process editor through
    // B_AlteraTerminalSaida.
    modals.inWindow<TF_LinhaProducaoDetalheProcesso>([](TF_LinhaProducaoDetalheProcesso &d) {
        // The output tab is brought to the front so the picture shows its stations.
        d.PageControlTerminais->setCurrentWidget(d.TabSaida);
        save(&d, "linha_processo_detalhe");
        d.B_AlteraTerminalSaida->click();
        d.B_Sair->click();
    });
    modals.inWindow<TF_LinhaProducaoDetalheProcessoTerminal>([](TF_LinhaProducaoDetalheProcessoTerminal &t) {
        save(&t, "linha_processo_estacao");
        t.B_Sair->click();
    });
    // This click opens the process editor, and the handlers registered above run while it is
    // modal.
    page.B_AlteraProcesso->click();
    // Any problems the fixture collected are joined one per line into the failure message.
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(ScreenshotTest, InputsGridAndEditor)
{
    InputsAccountingGrid grid;
    grid.resize(760, 260);
    ASSERT_TRUE(showActive(grid));
    grid.abre(line);
    save(&grid, "linha_insumos");
    // The handler is registered before B_AlteraInsumo opens the inputs editor.
    modals.inWindow<TF_LinhaProducaoDetalheInsumos>([](TF_LinhaProducaoDetalheInsumos &d) {
        save(&d, "linha_insumos_detalhe");
        d.B_Sair->click();
    });
    grid.B_AlteraInsumo->click();
}

TEST_F(ScreenshotTest, IndicatorsPageAndEditors)
{
    IndicatorsPage page;
    page.resize(560, 300);
    ASSERT_TRUE(showActive(page));
    page.abre(line);
    save(&page, "linha_indicadores");
    page.Q_Indicadores->last();  // the range indicator
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([](TF_LinhaProducaoDetalheIndicadores &d) {
        save(&d, "linha_indicador_detalhe");
        // Opens the item editor from inside the indicator editor, where the second handler takes
        // it.
        d.B_AlteraItem->click();
        d.B_Sair->click();
    });
    modals.inWindow<TF_LinhaProducaoDetalheIndicadoresItens>([](TF_LinhaProducaoDetalheIndicadoresItens &i) {
        save(&i, "linha_indicador_item");
        i.B_Sair->click();
    });
    page.B_AlteraIndicador->click();
}
