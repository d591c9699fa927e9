/*
 * Runs the rounds of KillTest on a demo plant of its own. prepararPlanta points the Torfresma line
 * at a free local port and the station's printer at a PrinterSink, then loads pre-labels. Each
 * round starts a korva-sim controller and a korva-host station, waits for the first reply, kills
 * the station with SIGKILL after a random pause, and stops both. The next round's controller
 * starts from the pre-label of the last box sent, so that box arrives again. After the last round,
 * three counts over the database plus the printer's job count fill the Result.
 */
#include "kill_test.h"

#include "event_journal.h"
#include "hostdb/demo_automation.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "platform/db/bind_map.h"
#include "platform/db/connection.h"
#include "printer_sink.h"
#include "simulator_process.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>

namespace korva::tools {

namespace {

using namespace std::chrono_literals;

// The line the station runs on, and how many pre-labels it gets: more than the boxes of a
// long run, so that every box sent is a new one unless it is the one sent again.
const QString kLinha = QString::fromUtf8(hostdb::kDemoLinhaTorfresma);
// Pre-label ids are id * 100000 + n. For line id 3 they run from 300001 to 305000.
constexpr int kPreEtiquetas = 5000;
// The mensagem_erro of a success row in producao_automatica. The final counts match this text
// literally.
const QString kSucesso = QStringLiteral("Gerado Lote Entrada");

void say(const QString &text)
{
    std::printf("korva-killtest: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// Port 0 lets the system pick a port. The server closes on return, leaving the number for
// korva-sim to listen on.
quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Waits while the simulator's events go on being read.
void pausa(int ms)
{
    // Uses a local event loop rather than a sleep, so queued signals, such as the simulator's
    // events, keep being handled during the pause.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 contar(db::Connection &c, const QString &sql)
{
    // Expects a query returning one row with one integer column, such as select count(*).
    return c.select(sql).rows.front().front().toInt64();
}

struct Planta {
    qint64 primeira = 0;
    qint64 ultima = 0;
};

// The demo plant with the line's port, the station's printer, pre-labels enough for the
// run and an order that does not close during it.
Planta prepararPlanta(const QString &arquivo, quint16 porta, const QString &impressora)
{
    // All the changes below run in one transaction, committed only after the last pre-label is
    // inserted.
    std::unique_ptr<db::Connection> c = hostdb::createDemoPlant(arquivo);
    db::Transaction tx(*c);
    const db::BindMap linha{{QStringLiteral("DESCRICAO"), db::Value(kLinha)}};
    const qint64 id =
        c->select(QStringLiteral("select id_linha_producao from korva_pcp.linha_producao where descricao = :descricao"), linha)
            .rows.front()
            .front()
            .toInt64();
    const db::BindMap chaves{{QStringLiteral("LINHA"), db::Value::int64(id)},
                             {QStringLiteral("PORTA"), db::Value::int32(porta)},
                             {QStringLiteral("IMPRESSORA"), db::Value(impressora)}};
    // One bind map serves all three updates, and each statement uses only the names it needs.
    c->execute(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = :porta where id_linha_producao = :linha"),
               chaves);
    c->execute(QStringLiteral("update korva_pcp.parametro_balanca set porta_impressora_1 = :impressora where estacao = 'ESTAC01'"),
               chaves);
    c->execute(QStringLiteral("update korva_pcp.item_tabela_pcp set quantidade_produzir = 1000000 "
                              "where id_tabela_pcp = :linha * 1000 + 1"),
               chaves);
    for (int n = 1; n <= kPreEtiquetas; ++n) {
        // Inserts only ids not yet present, so pre-labels the demo plant already holds are left
        // unchanged.
        c->execute(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, sequencial_produto) "
                                  "select :id, :linha, 101 from dual "
                                  "where not exists (select 1 from korva_pcp.pre_etiqueta where id_pre_etiqueta = :id)"),
                   db::BindMap{{QStringLiteral("ID"), db::Value::int64(id * 100000 + n)}, {QStringLiteral("LINHA"), db::Value::int64(id)}});
    }
    tx.commit();
    // The first and last pre-label ids, the range the controller is told to send from.
    return {id * 100000 + 1, id * 100000 + kPreEtiquetas};
}

}  // namespace

KillTest::Result KillTest::run()
{
    Result r;
    QTemporaryDir temporaria;
    // A temporary folder is removed when temporaria leaves scope at the end of run, while a given
    // folder is kept.
    const QString pasta = options_.folder.isEmpty() ? temporaria.path() : options_.folder;
    if (!QDir().mkpath(pasta)) {
        r.failure = QStringLiteral("não foi possível criar a pasta %1").arg(pasta);
        return r;
    }
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("plant.db"));
    const QString korvaSim = QDir(options_.binFolder).filePath(QStringLiteral("korva-sim"));
    const QString korvaHost = QDir(options_.binFolder).filePath(QStringLiteral("korva-host"));

    // The sink serves every round, so labels counts jobs from all the stations together.
    sim::PrinterSink impressora;
    if (!impressora.start()) {
        r.failure = QStringLiteral("impressora simulada: ") + impressora.errorString();
        return r;
    }
    const quint16 porta = portaLivre();
    Planta planta;
    try {
        planta = prepararPlanta(arquivo, porta, impressora.portName());
    } catch (const std::exception &e) {
        r.failure = QStringLiteral("planta de teste: ") + QString::fromUtf8(e.what());
        return r;
    }
    say(QStringLiteral("planta em %1; estação na linha \"%2\" (porta %3), etiquetas em %4")
            .arg(arquivo, kLinha)
            .arg(porta)
            .arg(impressora.portName()));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // offscreen lets korva-host open its windows without a display. ClientName selects station
    // ESTAC01, whose printer port prepararPlanta set.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("ESTAC01"));
    const QString registroEstacao = QDir(pasta).filePath(QStringLiteral("station.log"));

    std::mt19937 aleatorio(options_.seed);
    // Every other kill falls within the first 40 ms of the next box (sent right after the
    // reply): its checks and its writes; the others anywhere up to the longest delay.
    std::uniform_int_distribution<int> atrasoLongo(0, options_.maxDelayMs);
    // When maxDelayMs is 40 or less, both ranges are the same.
    std::uniform_int_distribution<int> atrasoCurto(0, std::min(40, options_.maxDelayMs));
    // Starts at the first pre-label and, after each kill, moves to the one last sent.
    qint64 proxima = planta.primeira;
    // The rounds stop at the first failure, but the counts below still run.
    for (int rodada = 1; rodada <= options_.kills && r.failure.isEmpty(); ++rodada) {
        // The controller sends again the box the station was killed on, then new ones.
        sim::SimulatorProcess controlador(korvaSim, {QStringLiteral("torfresma"), QStringLiteral("--porta"), QString::number(porta),
                                                     QStringLiteral("--reconexao"), QStringLiteral("10"), QStringLiteral("--aleatorio"),
                                                     QStringLiteral("0"), QStringLiteral("--produtos"), QStringLiteral("12345"),
                                                     QStringLiteral("--peso"), QStringLiteral("19-22"), QStringLiteral("--etiquetas"),
                                                     QStringLiteral("%1-%2").arg(proxima).arg(planta.ultima),
                                                     QStringLiteral("--semente"), QString::number(rodada)});
        // Waits up to 30 s for korva-sim to report ready; an empty answer means it did not.
        if (controlador.waitReady(30s).isEmpty()) {
            r.failure = QStringLiteral("o korva-sim não ficou pronto: ") + controlador.errorOutput();
            break;
        }
        QProcess estacao;
        estacao.setProcessEnvironment(ambiente);
        estacao.setProcessChannelMode(QProcess::MergedChannels);
        // The output of every round's station is appended to one file, which failure messages
        // name.
        estacao.setStandardOutputFile(registroEstacao, QIODevice::Append);
        // --close-after with a day in ms keeps the station from closing by itself within a round.
        // --iniciar has it choose the line and start.
        estacao.start(korvaHost, {QStringLiteral("--db"), arquivo, QStringLiteral("--iniciar"), kLinha, QStringLiteral("--close-after"),
                                  QStringLiteral("86400000"), QStringLiteral("producao")});
        if (!estacao.waitForStarted(30000)) {
            r.failure = QStringLiteral("o korva-host não iniciou: ") + estacao.errorString();
            break;
        }
        // The kill comes at a random moment after the station answered its first box.
        if (!controlador.journal().waitFor(sim::SimEvent::Kind::Received, 1, 60s)) {
            r.failure = QStringLiteral("a estação não respondeu à primeira caixa em 60 s (veja %1)").arg(registroEstacao);
        } else {
            // Even rounds use the short delay and odd rounds the long one. The seeded generator
            // makes the sequence of delays repeat for the same seed.
            const int ms = rodada % 2 == 0 ? atrasoCurto(aleatorio) : atrasoLongo(aleatorio);
            pausa(ms);
            // A station that exited before the kill ends the run as a failure.
            if (estacao.state() == QProcess::NotRunning) {
                r.failure = QStringLiteral("a estação terminou sozinha na rodada %1 (veja %2)").arg(rodada).arg(registroEstacao);
            } else {
                ::kill(pid_t(estacao.processId()), SIGKILL);
                ++r.kills;
                const QStringList enviados = controlador.journal().texts(sim::SimEvent::Kind::Sent);
                say(QStringLiteral("morte %1: %2 ms após a primeira resposta; %3 caixa(s) enviada(s), %4 resposta(s)")
                        .arg(rodada)
                        .arg(ms)
                        .arg(enviados.size())
                        .arg(controlador.journal().count(sim::SimEvent::Kind::Received)));
                // Reads characters 9 to 18 of the last text sent as a pre-label number. If that is
                // positive, the next round's controller starts there, so the box in flight at the
                // kill is sent again.
                if (!enviados.isEmpty() && enviados.last().mid(9, 10).toLongLong() > 0)
                    proxima = enviados.last().mid(9, 10).toLongLong();
            }
        }
        // Also reached after a failure, so a station still running is killed and waited for before
        // the controller stops.
        if (estacao.state() != QProcess::NotRunning) {
            estacao.kill();
            estacao.waitForFinished(30000);
        }
        controlador.stop();
    }

    // Runs even after a failure, so the result shows whatever reached the database.
    try {
        std::unique_ptr<db::Connection> c = hostdb::openHostDatabase(arquivo);
        r.boxes = contar(*c, QStringLiteral("select count(*) from korva_pcp.lote_entrada"));
        // Counts pre-labels with more than one success row tied to a box. Together with
        // withoutSuccess, it must be 0 for sound() to hold.
        r.doubled = contar(*c, QStringLiteral("select count(*) from (select id_pre_etiqueta from korva_pcp.producao_automatica "
                                              "where id_lote_entrada is not null and mensagem_erro = '%1' "
                                              "group by id_pre_etiqueta having count(*) > 1) x")
                                   .arg(kSucesso));
        r.withoutSuccess = contar(*c, QStringLiteral("select count(*) from korva_pcp.lote_entrada le where not exists "
                                                     "(select 1 from korva_pcp.producao_automatica p "
                                                     "  where p.id_lote_entrada = le.id_lote_entrada and p.mensagem_erro = '%1')")
                                          .arg(kSucesso));
    } catch (const std::exception &e) {
        r.failure = QStringLiteral("contagem no banco: ") + QString::fromUtf8(e.what());
    }
    // Taken before the sink stops, so the count covers every round.
    r.labels = impressora.jobCount();
    impressora.stop();
    return r;
}

}  // namespace korva::tools
