// A box label from the job record to the printer, against the confirmation that follows
// every printed label (800 ms): the demo plant's ZPL box label and its line-oriented box
// label, each rendered from the box's row and handed to a raw printer sink over TCP by a
// label run of their own (box number given, no confirmation wait). The baseline is a run
// whose only work is the confirmation. Target: a label costs at most a tenth of it.
#include "hostdb/demo_labels.h"
#include "hostdb/demo_plant.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "platform/db/database.h"
#include "printer_sink.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korva;
using namespace std::chrono_literals;

namespace {

struct Fixture {
    QTemporaryDir dir;
    db::Database data{QStringLiteral("Data_Base")};
    sim::PrinterSink sink;

    Fixture()
    {
        qputenv("ClientName", "ESTAC01");
        data.bind(hostdb::createDemoPlant(dir.filePath(QStringLiteral("bench.db"))));
        db::Connection &c = data.connection();
        c.execute(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao) "
                                 "values (1, 'P001', 'Picanha bovina resfriada')"));
        c.execute(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
                                 "data_producao, data_validade, codigo_sif) "
                                 "values (1, '00000001007', 1, 12.345, trunc(sysdate), trunc(sysdate) + 30, '1234')"));
        if (!sink.start())
            qFatal("printer sink: %s", qPrintable(sink.errorString()));
    }

    labels::TEtiqueta box(int layout) const
    {
        labels::TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = QStringLiteral("00000001007");
        e.idLayoutImpressao = layout;
        e.codigoEmpresa = db::Value::int32(1);
        e.pesoBruto = 13.245;
        e.portaImpressora = sink.portName();
        return e;
    }

    // One run, until its label has reached the printer.
    void print(const labels::TEtiqueta &e)
    {
        const int before = sink.jobCount();
        if (!labels::TGeraEtiquetaTesteira::CriarEtq(e, false).waitFor(30s) || !sink.waitForJobs(before + 1, 30s))
            qFatal("the label did not reach the printer");
    }
};

Fixture *fixture = nullptr;

void labelToSink(benchmark::State &state, int layout)
{
    labels::TGeraEtiquetaTesteira::setConfirmationTime(0ms);
    const labels::TEtiqueta e = fixture->box(layout);
    for (auto _ : state)
        fixture->print(e);
}

void confirmation(benchmark::State &state)
{
    labels::TGeraEtiquetaTesteira::setConfirmationTime(800ms);
    labels::TEtiqueta e = fixture->box(hostdb::kDemoZplBoxLayout);
    e.imprimeTesteira = false;
    for (auto _ : state) {
        if (!labels::TGeraEtiquetaTesteira::CriarEtq(e, false).waitFor(30s))
            qFatal("the confirmation did not end");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    benchmark::RegisterBenchmark("zpl_label_to_sink", [](benchmark::State &s) { labelToSink(s, hostdb::kDemoZplBoxLayout); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("line_label_to_sink", [](benchmark::State &s) { labelToSink(s, hostdb::kDemoLineBoxLayout); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("confirmation_800ms", confirmation)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("zpl_label_to_sink", "confirmation_800ms", 0.1);
    reporter.printRatio("line_label_to_sink", "confirmation_800ms", 0.1);
    return 0;
}
