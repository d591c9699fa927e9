/*
 * Checks the demo plant's label layouts from start to end. Each test adds a product, an incoming
 * box lot and a rejected automatic-production record to the copied demo database. It then runs a
 * label job through the fixture and inspects what reached a raw printer sink or a port file. Jobs
 * sent to the sink are counted in `expected`, so each printedLast call waits for one more job than
 * the last call did. Every test also requires that no message reached the operator.
 */
#include "hostdb/demo_labels.h"
#include "labels_fixture.h"
#include "printer_sink.h"

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;

namespace {

// The demo plant's box and error labels, printed for a registered box and a rejected one.
class DemoLabelsTest : public LabelsTest {
protected:
    // The base SetUp copies and binds the database that exec writes to, so it must come first. The
    // sink must be listening before box() asks for its port name.
    void SetUp() override
    {
        LabelsTest::SetUp();
        ASSERT_TRUE(sink.start());
        // Product sequence 1 is the one the lot below points to through sequencial_produto, which
        // gives the "P001 - Picanha bovina resfriada" line on the labels.
        exec(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao) "
                            "values (1, 'P001', 'Picanha bovina resfriada')"));
        // Box 00000001007 is the number box() puts on its jobs, so this lot supplies the net
        // weight 12.345 and the production and validity dates.
        exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                            "data_producao, data_validade, codigo_sif) values (1, '00000001007', 1, 12.345, "
                            "to_date('15/03/2023', 'DD/MM/YYYY'), to_date('14/04/2023', 'DD/MM/YYYY'), '1234')"));
        // Id 77 is the box number the error-label test passes, and this row's mensagem_erro is the
        // text that label must carry.
        exec(QStringLiteral("insert into korva_pcp.producao_automatica (id_producao_automatica, mensagem_erro, string_plc) "
                            "values (77, 'ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)', '0000123450000123456')"));
    }
    // The gross weight set here, 13.245, differs from the lot's net 12.345, so the label shows
    // that each weight comes from its own source.
    labels::TEtiqueta box(int layout)
    {
        labels::TEtiqueta e = job(layout, sink.portName());
        e.numeroCaixa = QStringLiteral("00000001007");
        e.codigoEmpresa = db::Value::int32(1);
        e.pesoBruto = 13.245;
        return e;
    }
    QString printedLast()
    {
        // The wait is for a running total. After the first label it waits for 1 job, after the
        // second for 2, and so on, so each call takes the newest job only once that job has
        // arrived.
        EXPECT_TRUE(sink.waitForJobs(++expected, 30s));
        return QString::fromUtf8(sink.jobs().back().data);
    }

    sim::PrinterSink sink;
    int expected = 0;
};

}  // namespace

TEST_F(DemoLabelsTest, TheZplBoxLabelPrintsAtEveryResolution)
{
    // The resolution setting is changed for the ESTAC01 station, which the fixture names as the
    // current client. It selects the template the job is printed from.
    for (const char *resolution : {"1", "2", "3"}) {
        exec(QStringLiteral("update korva_pcp.parametro_balanca set resolucao_impressora_zebra = :r where estacao = 'ESTAC01'"),
             {{QStringLiteral("R"), db::Value(QString::fromLatin1(resolution))}});
        run(box(hostdb::kDemoZplBoxLayout));
        const QString label = printedLast();
        EXPECT_TRUE(label.startsWith(QLatin1String("^XA"))) << resolution;
        for (const char *part : {"Frigorífico Demonstração Ltda", "P001 - Picanha bovina resfriada", "Peso líquido: 12,345 kg",
                                 "Peso bruto: 13,245 kg", "Produção: 15/03/2023   Validade: 14/04/2023", "SIF 1234",
                                 "^FD00000001007^FS"})
            EXPECT_TRUE(label.contains(QString::fromUtf8(part))) << resolution << ": " << part << "\n" << label.toStdString();
        // Any "<<" left in the label would be a placeholder that was not replaced.
        EXPECT_FALSE(label.contains(QLatin1String("<<"))) << label.toStdString();
    }
    // The same label, twice as many dots per millimetre at 600 dpi as at 300.
    EXPECT_TRUE(sink.jobs().at(1).data.contains("^PW1182") && sink.jobs().at(2).data.contains("^PW2365"));
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
}

TEST_F(DemoLabelsTest, TheLineBoxLabelIsOneEplCommandALine)
{
    labels::TEtiqueta e = box(hostdb::kDemoLineBoxLayout);
    // With the spooler off, the label is written straight to the file named as the port. The file
    // is removed first so its contents can only come from this run.
    e.usaSpoolImpressora = false;
    QFile::remove(portFile());
    e.portaImpressora = portFile();
    run(e);
    // The whole file is compared byte for byte, in Latin-1, including the unaccented texts and the
    // padded product code.
    EXPECT_EQ(QString::fromLatin1(contents(portFile())),
              QStringLiteral("NA30,20,0,4,1,1,N,\"Picanha bovina resfriada\"A30,70,0,3,1,1,N,\"Peso liquido: 12,345 kg\""
                             "A30,110,0,3,1,1,N,\"Producao: 15/03/2023  Validade: 14/04/2023\"A30,150,0,2,1,1,N,\"P001        \""
                             "B30,190,0,1,2,4,80,B,\"00000001007\"P1\r\n"));
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
}

TEST_F(DemoLabelsTest, TheErrorLabelCarriesTheRejection)
{
    labels::TEtiqueta e = job(hostdb::kDemoErrorLayout, sink.portName());
    // The error layout finds its rejection text through this number, which matches the
    // producao_automatica row with id 77.
    e.numeroCaixa = QStringLiteral("77");
    e.usaSpoolImpressora = true;
    run(e);
    const QString label = printedLast();
    EXPECT_TRUE(label.contains(QStringLiteral("^FDERROR_0004: Código não gerado no encaixotamento (Caixa não existe)^FS"))) << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("^FD77^FS")));
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
}
