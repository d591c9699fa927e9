/*
 * Tests label printing from template layouts. A layout holds a SQL query and one ZPL text for each
 * printer resolution. Each row the query returns fills the <<COLUMN>> placeholders and becomes one
 * label sent to the port. The fixture starts a PrinterSink that records jobs, can set the
 * station's Zebra resolution, and decodes recorded jobs as UTF-8. Cases cover placeholder filling,
 * choosing the template by resolution, one label per row, errors shown to the operator, failures
 * thrown by ImprimirEtiquetaZPL, and how EnviarImpressora treats port names.
 */
#include "labels/U_EtiquetaZPL.h"
#include "labels_fixture.h"
#include "platform/core/failure_handler.h"
#include "printer_sink.h"

#include <QDir>

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;

namespace {

class TemplateLayoutTest : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        // Setup stops here if the sink can't start, and reports its error text.
        ASSERT_TRUE(sink.start()) << sink.errorString().toStdString();
    }
    void resolution(const QString &value)
    {
        // Sets the Zebra resolution of station ESTAC01; that value picks which of the layout's ZPL
        // texts is printed.
        exec(QStringLiteral("update korva_pcp.parametro_balanca set resolucao_impressora_zebra = :r where estacao = 'ESTAC01'"),
             {{QStringLiteral("R"), db::Value(value)}});
    }
    QStringList jobTexts() const
    {
        QStringList texts;
        for (const sim::PrintJob &j : sink.jobs())
            texts << QString::fromUtf8(j.data);
        return texts;
    }

    sim::PrinterSink sink;
};

}  // namespace

TEST_F(TemplateLayoutTest, PlaceholdersOfAColumnAreFilledInAnyLetterCase)
{
    // Placeholders match column names in any letter case. As the expected text shows, <<UNICODE
    // DESCRICAO>> prints the column decoded, <<DESCRICAO>> prints it as stored, and an unknown
    // name is left as written.
    addTemplateLayout(100,
                      QStringLiteral("select :PESO_LIQUIDO peso_liquido, :NUMERO_CAIXA numero_caixa, '4100E7006F00' descricao from dual"),
                      QStringLiteral("^XA<<PESO_LIQUIDO>>|<<peso_liquido>>|<<Peso_Liquido>>|<<PESO_LIQUIDO>>;<<numero_caixa>>;"
                                     "<<UNICODE DESCRICAO>>;<<unicode descricao>>;<<DESCRICAO>>;<<SEM_COLUNA>>^XZ"));
    labels::TEtiqueta e = job(100, sink.portName());
    e.pesoLiquido = 12.5;
    const labels::LabelJob handle = run(e);

    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    // 12.5 prints with a comma as the decimal mark, the box number from the fixture's job appears
    // as 000123, and the job ends in CRLF.
    EXPECT_EQ(sink.jobs().at(0).data,
              QStringLiteral("^XA12,5|12,5|12,5|12,5;000123;Aço;Aço;4100E7006F00;<<SEM_COLUNA>>^XZ\r\n").toUtf8());
    EXPECT_EQ(handle.etiquetasImpressas(), 1);
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
    // Printing stamps the layout's data_utilizacao.
    EXPECT_FALSE(scalar(QStringLiteral("select data_utilizacao from korva_ven.layout_exp where id_layout_exp = 100")).isNull());
}

TEST_F(TemplateLayoutTest, TheStationsResolutionChoosesTheTemplate)
{
    addTemplateLayout(101, QStringLiteral("select 1 x from dual"), QStringLiteral("203 dpi"), QStringLiteral("300 dpi"),
                      QStringLiteral("600 dpi"));
    // Resolutions 1, 2 and 3 pick the 203, 300 and 600 dpi texts in turn. With 4, nothing is sent,
    // yet one label is still counted and the layout still stamped.
    const struct {
        const char *resolution;
        const char *printed;  // nullptr: nothing reaches the printer
    } cases[] = {{"1", "203 dpi"}, {"2", "300 dpi"}, {"3", "600 dpi"}, {"4", nullptr}};
    for (const auto &c : cases) {
        resolution(QString::fromLatin1(c.resolution));
        // The date is cleared first, so each row shows it being set again.
        exec(QStringLiteral("update korva_ven.layout_exp set data_utilizacao = null where id_layout_exp = 101"));
        const int before = sink.jobCount();
        // For resolution 4 the job goes to a port file; the file never being created shows that
        // nothing was written.
        const labels::LabelJob handle = run(job(101, c.printed ? sink.portName() : portFile()));
        if (c.printed) {
            ASSERT_TRUE(sink.waitForJobs(before + 1, 30s)) << c.resolution;
            EXPECT_EQ(sink.jobs().back().data, QByteArray(c.printed) + "\r\n") << c.resolution;
        } else {
            EXPECT_FALSE(QFile::exists(portFile())) << "resolution 4 sends nothing";
        }
        EXPECT_EQ(handle.etiquetasImpressas(), 1) << c.resolution;
        EXPECT_FALSE(scalar(QStringLiteral("select data_utilizacao from korva_ven.layout_exp where id_layout_exp = 101")).isNull())
            << c.resolution;
    }
    EXPECT_TRUE(shown().empty());
}

TEST_F(TemplateLayoutTest, EveryRowOfTheQueryIsOneLabel)
{
    addTemplateLayout(102, QStringLiteral("select 'A' letra from dual union all select 'B' from dual"),
                      QStringLiteral("^XA<<LETRA>>^XZ"));
    run(job(102, sink.portName()));
    ASSERT_TRUE(sink.waitForJobs(2, 30s));
    // The two rows of the union give two jobs, in row order.
    EXPECT_EQ(jobTexts(), (QStringList{QStringLiteral("^XAA^XZ\r\n"), QStringLiteral("^XAB^XZ\r\n")}));
}

TEST_F(TemplateLayoutTest, ErrorsAreShownAndTheLabelIsNotPrinted)
{
    addTemplateLayout(103, QStringLiteral("select :LOTE lote from dual"), QStringLiteral("^XA^XZ"));
    // Layout 104's 300 dpi text is blank, and the row using resolution 2 selects it.
    addTemplateLayout(104, QStringLiteral("select 1 x from dual"), QStringLiteral("^XA^XZ"), QStringLiteral(" "));
    addTemplateLayout(105, QStringLiteral("select numero_caixa from korva_pcp.lote_entrada where numero_caixa = :NUMERO_CAIXA"),
                      QStringLiteral("^XA<<NUMERO_CAIXA>>^XZ"));
    addTemplateLayout(106, QStringLiteral("select x from tabela_que_nao_existe"), QStringLiteral("^XA^XZ"));
    const struct {
        int layout;
        const char *resolution;
        const char *message;
    } cases[] = {
        {103, "1", "Parâmetro (LOTE) informado no SQL do Layout de Etiqueta (103) não previsto na Rotina de Impressão"},
        {104, "2", "O campo Código ZPL 300 dpi do Layout Etiqueta (104) está vazio. Por favor verifique."},
        // A query without rows prints nothing: the operator hears of it, as on line layouts.
        {105, "1", "Etiqueta não impressa, faça a pesagem novamente.Layout (105) ! Parametros: NUMERO_CAIXA = 000123\r"
                   "Total parametros: 1"},
        {106, "1", "no such table"},
    };
    for (const auto &c : cases) {
        resolution(QString::fromLatin1(c.resolution));
        messages.clear();
        const labels::LabelJob handle = run(job(c.layout, portFile()));
        EXPECT_EQ(handle.etiquetasImpressas(), 0) << c.layout;
        ASSERT_EQ(shown().size(), 1u) << c.layout;
        // Only part of the message is matched; for 106 that part is the database's own error text.
        EXPECT_TRUE(shown()[0].text.contains(QString::fromUtf8(c.message))) << shown()[0].text.toStdString();
        // Each error is shown once, at size 20, with sound, on the UI thread, and no label is
        // counted.
        EXPECT_EQ(shown()[0].size, 20);
        EXPECT_TRUE(shown()[0].sound);
        EXPECT_TRUE(shown()[0].onUiThread);
    }
    EXPECT_FALSE(QFile::exists(portFile()));
}

TEST_F(TemplateLayoutTest, ImprimirEtiquetaZPLRaisesTheOperatorsText)
{
    addTemplateLayout(107, QStringLiteral("select :CODIGO_EMPRESA empresa from dual"), QStringLiteral("^XA<<EMPRESA>>^XZ"));
    addTemplateLayout(108, QStringLiteral("  "), QStringLiteral("^XA^XZ"));
    addLineLayout(109, QStringLiteral("select 1 x from dual"), {});
    // Builds a parameter list holding one numeric codigo_empresa, whose value varies by case.
    const auto list = [](const db::Value &company) {
        auto l = std::make_unique<labels::TParametrosEtiquetaList>();
        l->Add({QStringLiteral("codigo_empresa"), company, labels::tdNumero});
        return l;
    };
    // Layout 109 is a line layout, so looking it up as a template fails in the same way as the
    // missing 110.
    const struct {
        int layout;
        db::Value company;
        const char *message;
    } cases[] = {
        {107, db::Value(QStringLiteral("abc")), "Atenção Problemas no parâmetro CODIGO_EMPRESA com valor abc e tipo de dados 6"},
        {108, db::Value::int32(1), "O campo Comando SQL do Layout Etiqueta (108) está vazio. Por favor verifique."},
        {109, db::Value::int32(1), "Layout Etiqueta (109) não localizado. Por favor verifique."},
        {110, db::Value::int32(1), "Layout Etiqueta (110) não localizado. Por favor verifique."},
    };
    for (const auto &c : cases) {
        try {
            // Here failures come back as a thrown Failure carrying the operator's text, rather
            // than being shown.
            list(c.company)->ImprimirEtiquetaZPL(portFile(), {}, QStringLiteral("1"), c.layout);
            ADD_FAILURE() << "no failure for layout " << c.layout;
        } catch (const Failure &f) {
            EXPECT_EQ(f.message(), QString::fromUtf8(c.message));
        }
    }
    // The parameter list finds names in any letter case; a fixed query replaces the layout's.
    EXPECT_TRUE(list(db::Value::int32(7))->ImprimirEtiquetaZPL(portFile(), QStringLiteral("select :Codigo_Empresa*2 empresa from dual"),
                                                              QStringLiteral("1"), 107));
    // The fixed query's :Codigo_Empresa matches the parameter despite its letter case, so 7 * 2
    // prints as 14.
    EXPECT_EQ(contents(portFile()), QByteArray("^XA14^XZ\r\n"));
}

TEST_F(TemplateLayoutTest, TextsAreSentToPortsAsTheyNameThem)
{
    // A blank text sends nothing, wherever it goes.
    labels::EnviarImpressora(QStringLiteral("  \r\n "), portFile());
    // An empty text sends nothing even to a port that is just a name.
    labels::EnviarImpressora(QString(), QStringLiteral("GENERIC"));
    EXPECT_FALSE(QFile::exists(portFile()));

    labels::EnviarImpressora(QStringLiteral("^XA^FDPeça^FS^XZ"), sink.portName());
    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    EXPECT_EQ(sink.jobs().at(0).data, QStringLiteral("^XA^FDPeça^FS^XZ\r\n").toUtf8());

    // "tsprn" is not the text device: it is a file of that name in the working folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The working folder is switched so that the file named tsprn lands in the test folder, then
    // switched back.
    labels::EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("tsprn"));
    QDir::setCurrent(previous);
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("tsprn"))), QByteArray("^XA^XZ\r\n"));

    // deadPort gives a local port where nothing listens. An unreachable address and a file in a
    // missing folder both fail with the same message naming the port.
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(deadPort());
    for (const QString &port : {dead, folder.filePath(QStringLiteral("nao_existe/porta"))}) {
        try {
            labels::EnviarImpressora(QStringLiteral("^XA^XZ"), port);
            ADD_FAILURE() << "no failure for " << port.toStdString();
        } catch (const Failure &f) {
            EXPECT_EQ(f.message(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(port));
        }
    }
}
