// The data-access layer against the raw sqlite3 C API on the same file: a parameterized
// select of one row by key, and an insert, each as a caller uses them (values read into
// owned Qt types on the raw side). Target: the layer costs at most 1.3 times the raw API.
#include "bench_database.h"
#include "platform/db/query.h"
#include "ratio_reporter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

using namespace korva;

namespace {

constexpr int kRows = 10000;

struct Fixture : BenchDatabase {
    // The benchmark tables are created and filled once here, so that this setup never counts
    // toward the timed loops.
    Fixture() : BenchDatabase(plainFile)
    {
        db::Connection &c = data->connection();
        c.execute(QStringLiteral("create table korva_pcp.caixa (id number(10) primary key, descricao varchar2(40), peso number(12,3))"));
        c.execute(QStringLiteral("create table korva_pcp.caixa_nova (id number(10), descricao varchar2(40), peso number(12,3))"));
        // One transaction around all 10,000 inserts lets them commit together rather than one at a
        // time.
        db::Transaction tx(c);
        for (int i = 0; i < kRows; ++i)
            c.execute(QStringLiteral("insert into korva_pcp.caixa values (%1, 'Caixa %1', %1.5)").arg(i));
        tx.commit();
    }
};

// This is set in main before any benchmark runs; each raw benchmark reads its sqlite3 handle
// through it.
Fixture *fixture = nullptr;

void rawSelect(benchmark::State &state)
{
    sqlite3_stmt *stmt = nullptr;
    // The statement is prepared once outside the loop, so only bind, step and reset are timed,
    // matching the Query kept open across iterations on the other side.
    sqlite3_prepare_v2(fixture->raw, "SELECT DESCRICAO, PESO FROM KORVA_PCP__CAIXA WHERE ID = :ID", -1, &stmt, nullptr);
    int key = 0;
    for (auto _ : state) {
        // Wrapping the key keeps every lookup inside the ids 0 to 9999 that the fixture inserted,
        // so each iteration finds one row; iteration 10000 binds 0 again.
        sqlite3_bind_int(stmt, 1, key++ % kRows);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            double weight = sqlite3_column_double(stmt, 1);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(weight);
        }
        // The statement must be reset before it can be stepped with the next binding.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void querySelect(benchmark::State &state)
{
    db::Query q;
    q.sql() = QStringList{QStringLiteral("select descricao, peso from korva_pcp.caixa where id = :id")};
    int key = 0;
    for (auto _ : state) {
        // The key cycles in the same way as the raw side, so both sides read the same rows in the
        // same order.
        q.param(QStringLiteral("id")).setAsInteger(key++ % kRows);
        q.open();
        QString name = q.field(0).asString();
        double weight = q.field(1).asFloat();
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(weight);
        q.close();
    }
}

void rawInsert(benchmark::State &state)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(fixture->raw, "INSERT INTO KORVA_PCP__CAIXA_NOVA (ID, DESCRICAO, PESO) VALUES (:ID, :D, :P)", -1,
                       &stmt, nullptr);
    int key = 0;
    for (auto _ : state) {
        const QByteArray text = QStringLiteral("Caixa %1").arg(key).toUtf8();
        sqlite3_bind_int(stmt, 1, key++);
        // SQLITE_TRANSIENT makes sqlite copy the text, since the QByteArray dies at the end of the
        // iteration.
        sqlite3_bind_text(stmt, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 3, 12.5);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void queryInsert(benchmark::State &state)
{
    db::Query q;
    q.sql() = QStringList{QStringLiteral("insert into korva_pcp.caixa_nova (id, descricao, peso) values (:id, :d, :p)")};
    int key = 0;
    for (auto _ : state) {
        // The keys are not wrapped, and caixa_nova has no primary key, so both insert benchmarks
        // can write the same ids without a constraint failure.
        q.param(QStringLiteral("id")).setAsInteger(key);
        q.param(QStringLiteral("d")).setAsString(QStringLiteral("Caixa %1").arg(key++));
        q.param(QStringLiteral("p")).setAsFloat(12.5);
        q.execSql();
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    benchmark::RegisterBenchmark("raw_select_by_key", rawSelect);
    benchmark::RegisterBenchmark("query_select_by_key", querySelect);
    // A fixed count makes each insert benchmark add exactly 2000 rows to caixa_nova.
    benchmark::RegisterBenchmark("raw_insert", rawInsert)->Iterations(2000);
    benchmark::RegisterBenchmark("query_insert", queryInsert)->Iterations(2000);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // This compares wall time per iteration, layer over raw, against the 1.3 target.
    reporter.printRatio("query_select_by_key", "raw_select_by_key", 1.3);
    reporter.printRatio("query_insert", "raw_insert", 1.3);
    return 0;
}
