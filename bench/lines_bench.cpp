// Opening a production line in its detail window, the line's lookups filled (warehouses,
// address, movement types, accounts, histories, lot, origin, layout), against the raw
// sqlite3 fetches of the same statements: the list's read of the line with its joins, and
// what the window's show reads (user types, installation settings, the line's users, the
// plant's shifts). The pages of the line's processes, indicators and inputs accounting are
// built, and their lists read, only when first shown: opening on "Geral" reads none of
// them. Target: opening costs at most three times the raw fetches.
#include "bench_database.h"
#include "hostdb/demo_plant.h"
#include "lines/U_LinhaProducao.h"
#include "lines/U_LinhaProducaoDetalhe.h"
#include "platform/ui/modal_responder.h"
#include "platform/ui/speed_button.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QVariant>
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
void openLine(benchmark::State &state)
{
    TF_LinhaProducao list;
    list.show();
    ui::ModalResponder modals([&state](const QString &message) { state.SkipWithError(message.toStdString().c_str()); });
    for (auto _ : state) {
        list.rgAtivosInativosClick();
        list.MainTable->locate(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::int32(kLine));
        modals.inWindow<TF_LinhaProducaoDetalhe>([](TF_LinhaProducaoDetalhe &d) {
            QCoreApplication::processEvents();
            d.B_Sair->click();
        });
        list.B_Altera->click();
    }
}

void rawFetches(benchmark::State &state)
{
    const TF_LinhaProducao list;
    const TF_LinhaProducaoDetalhe &detail = *list.F_LinhaProducaoDetalhe;
    const QString lines = list.MainTable->sqlText();
    const QString users = detail.Q_Usuarios->sqlText();
    const QString types = detail.Q_TipoUsuario->sqlText();
    for (auto _ : state) {
        int rows = fixture->fetch(lines, {{":ATIVA", 1}});
        rows += fixture->fetch(types, {});
        rows += fixture->fetch(QStringLiteral("select utiliza_ctb_custo from korva.config_korva"), {});
        rows += fixture->fetch(users, {{":ID_LINHA_PRODUCAO", kLine}});
        for (int shift = 1; shift <= 4; ++shift)
            rows += fixture->fetch(QStringLiteral("SELECT id_turno_producao FROM KORVA_PCP.TURNO_PRODUCAO where "
                                                  "id_turno_producao = %1").arg(shift), {});
        benchmark::DoNotOptimize(rows);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
