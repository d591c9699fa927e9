#include "simulated_line.h"

#include "hostdb/demo_automation.h"
#include "hostdb/demo_production.h"
#include "simulator_process.h"
#include "station_pilot.h"

#include <QDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace korva::host {

namespace {

using namespace std::chrono_literals;

struct LinhaSimulada {
    const char *kind;
    const char *line;
    QStringList arguments;  // the subcommand and its device options
    int intervalo = 700;    // ms between boxes
};

QList<LinhaSimulada> linhas(const QString &mapa)
{
    return {
        {"aplipack", hostdb::kDemoLinhaAplipack, {QStringLiteral("aplipack"), QStringLiteral("--porta"), QStringLiteral("4001"),
                                                  QStringLiteral("--ritmo"), QStringLiteral("livre")}},
        {"torfresma", hostdb::kDemoLinhaTorfresma, {QStringLiteral("torfresma"), QStringLiteral("--porta"), QStringLiteral("4002")}},
        {"wr", hostdb::kDemoLinhaWR, {QStringLiteral("wr"), QStringLiteral("--porta"), QStringLiteral("4003")}},
        {"opc", hostdb::kDemoLinhaAsuan, {QStringLiteral("opc"), QStringLiteral("--porta"), QStringLiteral("4850")}},
        // Station ESTAC01's reader (COM2, CR after each text) and scale (COM1: STX, "E" when
        // stable, the weight at 3 in 7 characters with its point, CR).
        {"serial", hostdb::kDemoLinhaSerial,
         {QStringLiteral("serial"), QStringLiteral("--mapa-portas"), mapa, QStringLiteral("--nome-leitor"), QStringLiteral("COM2"),
          QStringLiteral("--nome-balanca"), QStringLiteral("COM1"), QStringLiteral("--inicio"), QStringLiteral("2"),
          QStringLiteral("--fim"), QStringLiteral("13"), QStringLiteral("--posicao-estab"), QStringLiteral("1"),
          QStringLiteral("--estavel"), QStringLiteral("E"), QStringLiteral("--posicao-peso"), QStringLiteral("3"),
          QStringLiteral("--tamanho-peso"), QStringLiteral("7"), QStringLiteral("--decimais"), QStringLiteral("3"),
          QStringLiteral("--ponto-decimal"), QStringLiteral("--ritmo"), QStringLiteral("livre")},
         // The station weighs each box for the line's whole weighing window (3 s), then
         // registers it and prints its label: a box every 5 s leaves it that time, as a line
         // does. A reader text that comes sooner replaces the one waiting, and a box that
         // comes while the last is still weighed puts its weight on the scale too early.
         5000},
    };
}

void say(const QString &text)
{
    std::printf("korva-host: %s\n", qPrintable(text));
    std::fflush(stdout);
}

}  // namespace

SimulatedLine::SimulatedLine(const QString &kind, const QString &folder, db::Connection &plant, QObject *parent)
    : QObject(parent)
{
    const QString mapa = QDir(folder_.path()).filePath(QStringLiteral("ports.ini"));
    QStringList arguments;
    int intervalo = 0;
    for (const LinhaSimulada &l : linhas(mapa)) {
        if (kind == QLatin1String(l.kind)) {
            line_ = QString::fromUtf8(l.line);
            arguments = l.arguments;
            intervalo = l.intervalo;
        }
    }
    if (line_.isEmpty())
        throw std::runtime_error("linha simulada desconhecida: " + kind.toStdString());
    // The demo's devices and PLC belong to station ESTAC01.
    if (qEnvironmentVariableIsEmpty("ClientName"))
        qputenv("ClientName", "ESTAC01");
    if (kind == QLatin1String("serial"))
        qputenv("KORVA_PORT_MAP", QFile::encodeName(mapa));

    // The boxes of the day the demo programmed: contrafilé (product 12345, boxes of 20 kg
    // for the home market) on the line's pre-labels not used yet.
    const hostdb::PreEtiquetasLivres livres = hostdb::preEtiquetasLivresDoDia(plant, line_);
    if (livres.primeira == 0)
        throw std::runtime_error("todas as pré-etiquetas do dia da linha já foram usadas: crie a planta de novo");
    arguments << QStringLiteral("--aleatorio") << QStringLiteral("0") << QStringLiteral("--produtos") << QStringLiteral("12345")
              << QStringLiteral("--peso") << QStringLiteral("19-22") << QStringLiteral("--etiquetas")
              << QStringLiteral("%1-%2").arg(livres.primeira).arg(livres.ultima) << QStringLiteral("--intervalo")
              << QString::number(intervalo);
    const QString korvaSim = QDir(folder).filePath(QStringLiteral("korva-sim"));
    // The station's label printer (127.0.0.1:9100 in the demo): each label is kept in a
    // file of the simulator's folder.
    try {
        printer_ = iniciar(korvaSim,
                           {QStringLiteral("printer"), QStringLiteral("--porta"), QStringLiteral("9100"), QStringLiteral("--pasta"),
                            QDir(folder_.path()).filePath(QStringLiteral("etiquetas"))},
                           QStringLiteral("impressora"));
    } catch (const std::exception &e) {
        // A printer already on that port (a real one, another demo) takes the labels instead.
        say(QString::fromStdString(e.what()) + QStringLiteral(" — as etiquetas vão para quem já atende em 127.0.0.1:9100"));
    }
    process_ = iniciar(korvaSim, arguments, QStringLiteral("simulador"));
    say(QStringLiteral("simulador da linha \"%1\" pronto").arg(line_));
    pilot_ = std::make_unique<StationPilot>(line_);
}

SimulatedLine::~SimulatedLine()
{
    pilot_.reset();
    for (auto *p : {&process_, &printer_}) {
        if (*p) {
            (*p)->stop();
            p->reset();
        }
    }
    say(QStringLiteral("simulador parado"));
}

std::unique_ptr<sim::SimulatorProcess> SimulatedLine::iniciar(const QString &programa, const QStringList &argumentos,
                                                              const QString &nome)
{
    auto processo = std::make_unique<sim::SimulatorProcess>(programa, argumentos);
    connect(&processo->journal(), &sim::EventJournal::recorded, this,
            [nome](const sim::SimEvent &e) { say(nome + QStringLiteral(": ") + e.toLine()); });
    const QString pronto = processo->waitReady(30s);
    if (pronto.isEmpty())
        throw std::runtime_error(("o " + nome + " não ficou pronto: " + processo->errorOutput()).toStdString());
    say(QStringLiteral("%1 pronto (%2)").arg(nome, pronto));
    return processo;
}

}  // namespace korva::host
