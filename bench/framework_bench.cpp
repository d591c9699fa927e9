// The list window over 10,000 rows against a raw sqlite3 fetch of the same rows (the
// window's own statement, translated, every value read into an owned Qt value): opening
// the window, re-sorting it by a title click, and filtering it through the filter dialog.
// Target: each costs at most three times the raw fetch.
#include "bench_database.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "hostdb/demo_plant.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/modal_responder.h"
#include "platform/ui/speed_button.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QLayout>
#include <QVariant>
#include <benchmark/benchmark.h>

using namespace korva;

namespace {

constexpr int kRows = 10000;

// A list of the plant's cuts, as a registry window builds it.
class BenchList : public TF_EntryGrid5 {
public:
    BenchList()
    {
        MainTable->sql() = QStringList{
            QStringLiteral("select * from ("),
            QStringLiteral("  select c.id_corte, c.codigo_empresa, e.razao_social, c.descricao, c.especie, c.peso_medio,"),
            QStringLiteral("         c.data_cadastro, c.ativo"),
            QStringLiteral("    from korva_pcp.corte c"),
            QStringLiteral("    join korva_fis.empresa e on e.codigo_empresa = c.codigo_empresa"),
            QStringLiteral("   where c.ativo >= :ativo"),
            QStringLiteral(")"),
        };
        MainTable->param(QStringLiteral("ativo")).setAsFloat(0);
        grid = new ui::DatasetGrid(this);
        grid->setReadOnly(true);
        grid->setDataset(MainTable);
        for (const char *field : {"ID_CORTE", "DESCRICAO", "ESPECIE", "PESO_MEDIO", "DATA_CADASTRO", "RAZAO_SOCIAL"})
            grid->addColumn(QString::fromLatin1(field), QString::fromLatin1(field), 90);
        layout()->addWidget(grid);
        Grid = grid;
        resize(800, 500);
    }
    ui::DatasetGrid *grid;
};

struct Fixture : BenchDatabase {
    Fixture() : BenchDatabase(hostdb::createDemoPlant)
    {
        db::Connection &c = data->connection();
        db::Transaction tx(c);
        for (int i = 0; i < kRows; ++i)
            c.execute(QStringLiteral("insert into korva_pcp.corte (id_corte, codigo_empresa, descricao, especie, peso_medio, "
                                     "data_cadastro, ativo) values (%1, %2, 'Corte %3', '%4', %5, sysdate - %6, 1)")
                          .arg(1000 + i)
                          .arg(1 + i % 2)
                          .arg((i * 7919) % kRows)
                          .arg(i % 2 ? QStringLiteral("S") : QStringLiteral("B"))
                          .arg(1.0 + (i % 97) / 10.0)
                          .arg(i % 400));
        tx.commit();
    }
};

Fixture *fixture = nullptr;
QString listSql, sortedSql, filteredSql;

// The raw fetch of a statement the window ran (its SQL read when the benchmark starts).
void rawFetch(benchmark::State &state, const QString &sql)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture->fetch(sql, {{":ATIVO", 0}}));
}

void openListWindow(benchmark::State &state)
{
    for (auto _ : state) {
        BenchList w;
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.MainTable->recordCount());
        w.close();
    }
    listSql = BenchList().MainTable->sqlText();
}

void titleClick(benchmark::State &state)
{
    BenchList w;
    w.show();
    for (auto _ : state) {
        w.CliqueTitulo(w.grid, 1);
        QCoreApplication::processEvents();
    }
    sortedSql = w.MainTable->sqlText();
}

// Filters the list through the filter dialog: the criterion (ESPECIE = 'B') is typed once;
// the window offers it again on every later filter, and OK is clicked.
void filterList(benchmark::State &state)
{
    BenchList w;
    w.show();
    // The filter dialog is answered through the modal seam, inside the click that opens it.
    ui::ModalResponder modals([&state](const QString &message) { state.SkipWithError(message.toStdString().c_str()); });
    bool first = true;
    for (auto _ : state) {
        modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &dialog) {
            if (first) {
                dialog.Q_Criterio->append();
                dialog.Q_Criterio->field(QStringLiteral("CAMPO")).setAsString(QStringLiteral("ESPECIE"));
                dialog.Q_Criterio->field(QStringLiteral("VALOR1")).setAsString(QStringLiteral("B"));
                first = false;
            }
            dialog.B_OK->click();
        });
        w.B_Filtro->click();
        QCoreApplication::processEvents();
    }
    filteredSql = w.MainTable->sqlText();
    state.counters["rows"] = w.MainTable->recordCount();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    // Ours first: each baseline fetches the statement its window has just run.
    benchmark::RegisterBenchmark("open_list_window", openListWindow)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw_fetch_list", [](benchmark::State &s) { rawFetch(s, listSql); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("title_click_sort", titleClick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw_fetch_sorted", [](benchmark::State &s) { rawFetch(s, sortedSql); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("filter_list", filterList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw_fetch_filtered", [](benchmark::State &s) { rawFetch(s, filteredSql); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("open_list_window", "raw_fetch_list", 3.0);
    reporter.printRatio("title_click_sort", "raw_fetch_sorted", 3.0);
    reporter.printRatio("filter_list", "raw_fetch_filtered", 3.0);
    return 0;
}
