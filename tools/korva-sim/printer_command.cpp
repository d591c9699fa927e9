/*
 * Runs the printer command: it parses the listen and folder options, creates the folder when one
 * is given, then starts a PrinterSink and prints one event line on stdout for each job that ends.
 * Inside cli.guard, each failure is thrown as std::runtime_error. The event loop runs until a stop
 * signal quits it. The sink is then stopped and the number of jobs that ended is printed.
 */
#include "printer_command.h"

#include "command_line.h"
#include "printer_sink.h"
#include "sim_event.h"
#include "stop_signals.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace korva::sim {

namespace {

// Each event becomes one UTF-8 line, flushed at once, so a process reading the pipe sees each
// event as it happens rather than when the buffer fills.
void say(FILE *stream, const SimEvent &event)
{
    std::fputs((event.toLine() + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

}  // namespace

int printerCommand(const QStringList &arguments)
{
    CommandLine cli(QStringLiteral("printer"),
                    QStringLiteral("Impressora de etiquetas em rede (porta RAW, como a 9100 das impressoras Zebra): cada "
                                   "conexão é um trabalho, guardado quando o remetente fecha a conexão, um arquivo por "
                                   "trabalho na pasta escolhida (job-0001.prn, job-0002.prn ...). Mostra uma linha "
                                   "\"recebido\" por trabalho. Na estação, a porta da impressora é \"endereço:porta\" deste "
                                   "simulador; uma fila RAW do CUPS chega a ele por socket://endereço:porta. Saída: 0 "
                                   "encerrado, 1 porta ou pasta indisponível, 2 opção errada."));
    const auto listening = cli.addListenOptions(QStringLiteral("9100"), QStringLiteral("Porta TCP (0: uma livre)."));
    const QCommandLineOption folder(QStringLiteral("pasta"),
                                    QStringLiteral("Pasta onde cada trabalho é gravado (sem ela, os trabalhos só são contados)."),
                                    QStringLiteral("pasta"));
    cli.add({folder});
    // parse gives an exit code when the command must end here; otherwise it gives nothing and the
    // run goes on.
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        PrinterSink::Options options;
        options.address = cli.address(listening.address);
        options.port = cli.port(listening.port);
        options.folder = cli.value(folder);
        // mkpath also creates missing parent folders, and it succeeds when the folder already
        // exists.
        if (!options.folder.isEmpty() && !QDir().mkpath(options.folder))
            throw std::runtime_error(QStringLiteral("pasta \"%1\" não pôde ser criada").arg(options.folder).toStdString());

        PrinterSink sink(options);
        sink.setJobHandler([](const PrintJob &job) {
            if (!job.fileError.isEmpty())
                say(stdout, {SimEvent::Kind::Warning, 0, QStringLiteral("trabalho %1 não gravado: %2").arg(job.number).arg(job.fileError)});
            say(stdout, {SimEvent::Kind::Received, job.number,
                         QStringLiteral("%1 bytes de %2%3")
                             .arg(job.data.size())
                             .arg(job.peer, job.file.isEmpty() ? QString() : QStringLiteral(" -> ") + job.file)});
        });
        // Stop signals are taken before "ready" is said: whoever reads it may stop the sink at once.
        StopSignals stop([] { QCoreApplication::quit(); });
        if (!sink.start())
            throw std::runtime_error(QStringLiteral("porta %1 indisponível: %2").arg(options.port).arg(sink.errorString()).toStdString());
        say(stdout, {SimEvent::Kind::Ready, 0, QStringLiteral("impressora %1").arg(sink.portName())});
        // This blocks until the stop signal handler calls quit().
        QCoreApplication::exec();
        // The sink is stopped before counting, so the count is final; connections still open at
        // this point are dropped and are not counted.
        sink.stop();
        say(stdout, {SimEvent::Kind::Finished, 0, QStringLiteral("%1 trabalho(s)").arg(sink.jobCount())});
        return 0;
    });
}

}  // namespace korva::sim
