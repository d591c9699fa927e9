// The waiting station: a station started on each kind of line, its simulator connected
// and sending nothing, waits for boxes for a minute (KORVA_BENCH_ESPERA_S seconds when set);
// the process's processor time over that minute, as a share of one core, must stay under
// 1 %. The simulators run as child processes, so the time is the station's alone (window,
// device events, reading thread; for the PLC line the identifier tag read every 50 ms).
//
// Reaction: a controller sends a record string to a waiting station and the reading thread
// has it. The station's time from the text's write to the reading thread's hands (boxes 20 ms
// apart, after the previous box's screen steps, as on a line), against the same
// text's time to a plain socket's readyRead in this process (the least any reader on the
// user-interface thread must take): target under a millisecond, and the ratio is printed.
#include "automation/TThreadLeitura.h"
#include "automation/U_ProducaoAutomatizada.h"
#include "hostdb/demo_automation.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "platform/core/user_notice.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "ratio_reporter.h"
#include "simulator_process.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <ctime>
#include <memory>
#include <vector>

using namespace korva;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int waitSeconds()
{
    const int s = qEnvironmentVariableIntValue("KORVA_BENCH_ESPERA_S");
    return s > 0 ? s : 60;
}

void exec(const QString &sql)
{
    db::Query q;
    q.sql() = QStringList{sql};
    q.execSql();
}

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

quint16 portOf(const QString &ready)
{
    return quint16(ready.section(u':', -1).section(u' ', 0, 0).toUInt());
}

// The demo plant bound as the station's database, station ESTAC01.
struct Plant {
    QTemporaryDir folder;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;

    Plant()
    {
        qputenv("TMPDIR", QFile::encodeName(folder.path()));
        qputenv("ClientName", "ESTAC01");
        qputenv("KORVA_PORT_MAP", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("ports.ini"))));
        data.bind(hostdb::createDemoPlant(QDir(folder.path()).filePath(QStringLiteral("plant.db"))));
        ui::TranslationDispatcher::setMain(&dispatcher);
        setNoticeHandler([](const UserNotice &n, std::stop_token) { std::printf("aviso: %s\n", qPrintable(n.text)); });
        automation::TThreadLeitura::setPastaBibliotecaOpc(QFileInfo(QStringLiteral(WTCLIENT_LIBRARY)).absolutePath());
    }
    int lineId(const char *description)
    {
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select id_linha_producao from korva_pcp.linha_producao where descricao = :d")};
        q.param(QStringLiteral("d")).setAsString(QString::fromUtf8(description));
        q.open();
        return q.field(0).asInteger();
    }
};

Plant &plant()
{
    static Plant p;
    return p;
}

std::unique_ptr<TF_ProducaoAutomatizada> startStation(const char *line)
{
    auto window = std::make_unique<TF_ProducaoAutomatizada>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::printf("a janela da estação não apareceu\n");
    window->escolherLinha(window->DBLookupComboBox1->findText(QString::fromUtf8(line)));
    window->btnInicio->click();
    return window;
}

// The simulator of the line, sending nothing, and the station connected to it.
struct IdleLine {
    std::unique_ptr<sim::SimulatorProcess> simulator;
    std::unique_ptr<TF_ProducaoAutomatizada> station;
};

IdleLine idle(const QString &kind)
{
    Plant &p = plant();
    IdleLine l;
    const QString sim = QStringLiteral(KORVA_SIM_EXE);
    if (kind == QLatin1String("aplipack")) {
        l.simulator = std::make_unique<sim::SimulatorProcess>(sim, QStringList{kind, QStringLiteral("--porta"), QStringLiteral("0")});
        const quint16 port = portOf(l.simulator->waitReady(30s));
        exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
                 .arg(port)
                 .arg(p.lineId(hostdb::kDemoLinhaAplipack)));
        l.station = startStation(hostdb::kDemoLinhaAplipack);
    } else if (kind == QLatin1String("torfresma") || kind == QLatin1String("wr")) {
        const char *line = kind == QLatin1String("wr") ? hostdb::kDemoLinhaWR : hostdb::kDemoLinhaTorfresma;
        const quint16 port = freePort();
        exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
                 .arg(port)
                 .arg(p.lineId(line)));
        l.station = startStation(line);
        l.simulator = std::make_unique<sim::SimulatorProcess>(sim, QStringList{kind, QStringLiteral("--porta"), QString::number(port)});
        l.simulator->waitReady(30s);
    } else if (kind == QLatin1String("opc")) {
        l.simulator = std::make_unique<sim::SimulatorProcess>(sim, QStringList{kind, QStringLiteral("--porta"), QStringLiteral("0")});
        const quint16 port = portOf(l.simulator->waitReady(30s));
        exec(QStringLiteral("update korva_pcp.parametro_balanca set plc_tag_server = '127.0.0.1:%1' where estacao = 'ESTAC01'").arg(port));
        l.station = startStation(hostdb::kDemoLinhaAsuan);
    } else {
        l.simulator = std::make_unique<sim::SimulatorProcess>(
            sim, QStringList{kind, QStringLiteral("--mapa-portas"), QString::fromLocal8Bit(qgetenv("KORVA_PORT_MAP")),
                             QStringLiteral("--nome-leitor"), QStringLiteral("COM2"), QStringLiteral("--nome-balanca"),
                             QStringLiteral("COM1"), QStringLiteral("--inicio"), QStringLiteral("2"), QStringLiteral("--fim"),
                             QStringLiteral("13"), QStringLiteral("--posicao-peso"), QStringLiteral("3"),
                             QStringLiteral("--tamanho-peso"), QStringLiteral("7"), QStringLiteral("--ponto-decimal")});
        l.simulator->waitReady(30s);
        l.station = startStation(hostdb::kDemoLinhaSerial);
    }
    // Settled: connected, the first screen steps done.
    QTest::qWait(1000);
    return l;
}

void BM_EstacaoAguardando(benchmark::State &state, const char *kind)
{
    for (auto _ : state) {
        IdleLine l = idle(QString::fromLatin1(kind));
        if (!l.station->ThreadLeitura()) {
            state.SkipWithError("a estação não iniciou");
            break;
        }
        const double cpu0 = processCpuSeconds();
        const auto t0 = Clock::now();
        // An event loop that sleeps until the time is over (QTest::qWait wakes every 10 ms).
        QEventLoop loop;
        QTimer::singleShot(waitSeconds() * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = processCpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["cpu_pct_de_um_nucleo"] = 100.0 * cpu / wall;
        std::printf("%-10s CPU %.3f s em %.1f s: %.3f %% de um núcleo (alvo < 1 %%) %s\n", kind, cpu, wall, 100.0 * cpu / wall,
                    100.0 * cpu / wall < 1.0 ? "ok" : "ACIMA DO ALVO");
    }
}

// --- reaction ----------------------------------------------------------------------------------

std::vector<double> reactionsUs;
std::vector<double> handOffUs;
std::vector<double> baselineUs;
std::vector<double> threadBaselineUs;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double p99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

void BM_ReacaoEstacao(benchmark::State &state)
{
    Plant &p = plant();
    const quint16 port = freePort();
    exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
             .arg(port)
             .arg(p.lineId(hostdb::kDemoLinhaTorfresma)));
    auto station = startStation(hostdb::kDemoLinhaTorfresma);
    std::atomic<Clock::rep> arrived{0};
    QEventLoop waiting;
    QObject::connect(station->ThreadLeitura(), &automation::TThreadLeitura::registroLido, station->ThreadLeitura(),
                     [&arrived, &waiting](const QString &) {
                         arrived = Clock::now().time_since_epoch().count();
                         QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
                     },
                     Qt::DirectConnection);
    QTcpSocket controller;
    controller.connectToHost(QHostAddress::LocalHost, port);
    controller.waitForConnected(30000);
    QTest::qWait(200);
    // The station's own socket of this controller: when its text arrived at the station.
    std::atomic<Clock::rep> received{0};
    for (QTcpSocket *s : station->findChildren<QTcpSocket *>()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [&received] { received = Clock::now().time_since_epoch().count(); });
    }
    int box = 0;
    for (auto _ : state) {
        ++box;
        arrived = 0;
        const QByteArray text = QStringLiteral("0000123450000%1R1012%10250g\r\n").arg(100000 + box, 6).toLatin1();
        const auto sent = Clock::now();
        controller.write(text);
        controller.flush();
        // The user-interface thread sleeps in its event loop, as a waiting station's does.
        while (arrived == 0)
            waiting.exec();
        const double us = double(arrived - sent.time_since_epoch().count()) / 1000.0;
        reactionsUs.push_back(us);
        if (received != 0)
            handOffUs.push_back(double(arrived - received) / 1000.0);
        state.SetIterationTime(us / 1e6);
        // The reply closes the box before the next one is sent.
        if (!QTest::qWaitFor([&] { return controller.bytesAvailable() > 0; }, 30000)) {
            state.SkipWithError("a estação não respondeu");
            break;
        }
        controller.readAll();
        // A line sends a box every few seconds: the station finishes the box's screen steps
        // (the list read again) and waits, as it does between two boxes.
        QTest::qWait(20);
    }
    station.reset();
}

// A connected pair of sockets on the loopback: the controller's and the reader's.
struct Loopback {
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket *peer = nullptr;
    Loopback()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        client.waitForConnected(30000);
        server.waitForNewConnection(30000);
        peer = server.nextPendingConnection();
    }
};

// Sends one text and sleeps in the event loop until the reader has it: the microseconds.
double oneText(QTcpSocket &client, QEventLoop &waiting, const std::atomic<Clock::rep> &arrived)
{
    const auto sent = Clock::now();
    client.write("0000123450000123456R1012%10250g\r\n");
    client.flush();
    while (arrived == 0)
        waiting.exec();
    return double(arrived - sent.time_since_epoch().count()) / 1000.0;
}

void BM_ReacaoSocketPuro(benchmark::State &state)
{
    Loopback pair;
    std::atomic<Clock::rep> arrived{0};
    QEventLoop waiting;
    QObject::connect(pair.peer, &QTcpSocket::readyRead, [&] {
        pair.peer->readAll();
        arrived = Clock::now().time_since_epoch().count();
        waiting.quit();
    });
    for (auto _ : state) {
        arrived = 0;
        const double us = oneText(pair.client, waiting, arrived);
        baselineUs.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
}

// The least a reading thread can take: the socket's text handed, under a lock, to a thread
// that sleeps on a condition, as the station's hand-off fields do.
void BM_ReacaoSocketEThread(benchmark::State &state)
{
    Loopback pair;
    std::mutex lock;
    std::condition_variable_any changed;
    QByteArray handed;
    std::atomic<Clock::rep> arrived{0};
    QEventLoop waiting;
    std::jthread reader([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::unique_lock l(lock);
            if (changed.wait(l, stop, [&] { return !handed.isEmpty(); })) {
                handed.clear();
                arrived = Clock::now().time_since_epoch().count();
                QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
            }
        }
    });
    QObject::connect(pair.peer, &QTcpSocket::readyRead, [&] {
        {
            std::lock_guard l(lock);
            handed = pair.peer->readAll();
        }
        changed.notify_all();
    });
    for (auto _ : state) {
        arrived = 0;
        const double us = oneText(pair.client, waiting, arrived);
        threadBaselineUs.push_back(us);
        state.SetIterationTime(us / 1e6);
        QTest::qWait(20);  // the same spacing as the station's boxes: the thread sleeps between texts
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_EstacaoAguardando, aplipack, "aplipack")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EstacaoAguardando, torfresma, "torfresma")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EstacaoAguardando, wr, "wr")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EstacaoAguardando, opc, "opc")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EstacaoAguardando, serial, "serial")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReacaoSocketPuro)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReacaoSocketEThread)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReacaoEstacao)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    hostdb::HostSession::reset();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reactionsUs.empty()) {
        std::printf("reação da estação: mediana %.0f us, p99 %.0f us (alvo: mediana < 1000 us) %s\n", median(reactionsUs), p99(reactionsUs),
                    median(reactionsUs) < 1000 ? "ok" : "ACIMA DO ALVO");
        std::printf("da chegada à estação até a thread de leitura: mediana %.0f us, p99 %.0f us\n", median(handOffUs),
                    p99(handOffUs));
        std::printf("socket puro:       mediana %.0f us, p99 %.0f us\n", median(baselineUs), p99(baselineUs));
        std::printf("socket e thread:   mediana %.0f us, p99 %.0f us\n", median(threadBaselineUs), p99(threadBaselineUs));
        if (!threadBaselineUs.empty())
            std::printf("razão das medianas, estação / socket e thread: %.2fx\n", median(reactionsUs) / median(threadBaselineUs));
    }
    benchmark::Shutdown();
    return 0;
}
