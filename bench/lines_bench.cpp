// Opening a production line in its detail window, the line's lookups filled (warehouses,
// address, movement types, accounts, histories, lot, origin, layout), against the raw
// sqlite3 fetches of the same statements: every statement one opening runs (the list's read
// of the line with its joins, the user's rights, what the window's show reads, the process
// check on leaving) is recorded as the engine ran it, its values in place of its parameters,
// and the baseline runs those. The pages of the line's processes, indicators and inputs
// accounting are built, and their lists read, only when first shown: opening on "Geral"
// reads none of them. Target: opening costs at most three times the raw fetches.
#include "bench_database.h"
#include "hostdb/demo_plant.h"
#include "lines/U_LinhaProducao.h"
#include "lines/U_LinhaProducaoDetalhe.h"
#include "platform/ui/caching_style.h"
#include "platform/ui/modal_responder.h"
#include "platform/ui/speed_button.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QVariant>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>
#include <benchmark/benchmark.h>

using namespace korva;

namespace {

constexpr int kLine = 1;

struct Fixture : BenchDatabase {
    Fixture() : BenchDatabase(hostdb::createDemoPlant)
    {
        data->connection().execute(QStringLiteral(
            "update korva_pcp.linha_producao set utiliza_turno_producao = 1, gera_materia_prima_produto = 1, "
            "id_parametro_lote = 1, id_procedencia = 1, id_endereco_almoxarifado = 100, codigo_conta_contabil_consumo = 6, "
            "tp_mov_entrada_retorno_des = 2, utiliza_retorno_materia_prima = 1, permite_selecionar_op = 1, "
            "localiza_op_said_prod_codbarra = 1, id_layout_etq_entrada_desossa = 501, conta_debito_custos_indiretos = 4, "
            "conta_credito_custos_indiretos = 10, id_historico_custos_indiretos = 2, conta_credito_produto_acabado = 8, "
            "id_historico_produto_acabado = 3, id_historico_insumos = 4, conta_debito_produto_elabora = 9, "
            "conta_credito_produto_elabora = 10, id_historico_produto_elabora = 5 where id_linha_producao = 1"));
    }
};

Fixture *fixture = nullptr;

// The list refreshed (the line read with its joins) and the line opened in the detail
// window, shown and painted, then closed.
void openOnce(TF_LinhaProducao &list, ui::ModalResponder &modals)
{
    list.rgAtivosInativosClick();
    list.MainTable->locate(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::int32(kLine));
    modals.inWindow<TF_LinhaProducaoDetalhe>([](TF_LinhaProducaoDetalhe &d) {
        QCoreApplication::processEvents();
        d.B_Sair->click();
    });
    list.B_Altera->click();
}

void openLine(benchmark::State &state)
{
    TF_LinhaProducao list;
    list.show();
    ui::ModalResponder modals([&state](const QString &message) { state.SkipWithError(message.toStdString().c_str()); });
    for (auto _ : state)
        openOnce(list, modals);
}

// The statements of one opening (the second: the first also fills caches), as the engine
// ran them, with their values written in.
std::vector<QByteArray> statementsOfAnOpening()
{
    std::vector<QByteArray> statements;
    TF_LinhaProducao list;
    list.show();
    ui::ModalResponder modals([](const QString &message) { throw std::runtime_error(message.toStdString()); });
    openOnce(list, modals);
    sqlite3 *handle = fixture->data->connection().nativeHandle();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, [](unsigned, void *context, void *stmt, void *text) -> int {
        // Statements of triggers come as comments; they run inside the statement that fired them.
        if (QByteArray(static_cast<const char *>(text)).startsWith("--"))
            return 0;
        char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
        static_cast<std::vector<QByteArray> *>(context)->emplace_back(expanded);
        sqlite3_free(expanded);
        return 0;
    }, &statements);
    openOnce(list, modals);
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return statements;
}

void rawFetches(benchmark::State &state)
{
    const std::vector<QByteArray> statements = statementsOfAnOpening();
    for (auto _ : state) {
        int rows = 0;
        for (const QByteArray &sql : statements)
            rows += rawFetchNative(fixture->raw, sql);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["statements"] = double(statements.size());
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installCachingStyle();  // as the library's start-up does
    Fixture f;
    fixture = &f;
    benchmark::RegisterBenchmark("open_line_detail", openLine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw_fetch_line", rawFetches)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("open_line_detail", "raw_fetch_line", 3.0);
    return 0;
}
