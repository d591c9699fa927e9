#include "printer_command.h"

#include "printer_sink.h"
#include "stop_signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace korva::sim {

namespace {

void say(FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

}  // namespace

int printerCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Impressora de etiquetas em rede (porta RAW, como a 9100 das impressoras Zebra): cada conexão é um "
                       "trabalho, gravado quando o remetente fecha a conexão, um arquivo por trabalho na pasta escolhida. "
                       "Mostra uma linha por trabalho recebido. Na estação, a porta da impressora é \"endereço:porta\" "
                       "deste simulador. SIGTERM ou SIGINT encerram. Saída: 0 encerrado, 1 porta ou pasta indisponível, "
                       "2 opção errada."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("endereco"), QStringLiteral("Endereço em que escuta (127.0.0.1)."),
                                     QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("porta"), QStringLiteral("Porta TCP (9100; 0: uma livre)."),
                                  QStringLiteral("porta"), QStringLiteral("9100"));
    const QCommandLineOption folder(QStringLiteral("pasta"),
                                    QStringLiteral("Pasta onde cada trabalho é gravado como job-0001.prn, job-0002.prn ... "
                                                   "(sem ela, os trabalhos só são contados)."),
                                    QStringLiteral("pasta"));
    parser.addOptions({address, port, folder});
    if (!parser.parse(arguments)) {
        say(stderr, QStringLiteral("korva-sim printer: %1").arg(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        say(stdout, parser.helpText().replace(QStringLiteral("[options]"), QStringLiteral("[opções]")));
        return 0;
    }
    PrinterSink::Options options;
    if (!options.address.setAddress(parser.value(address))) {
        say(stderr, QStringLiteral("korva-sim printer: endereço inválido \"%1\"").arg(parser.value(address)));
        return 2;
    }
    bool ok = false;
    const int number = parser.value(port).toInt(&ok);
    if (!ok || number < 0 || number > 65535) {
        say(stderr, QStringLiteral("korva-sim printer: porta inválida \"%1\"").arg(parser.value(port)));
        return 2;
    }
    options.port = quint16(number);
    options.folder = parser.value(folder);
    if (!options.folder.isEmpty() && !QDir().mkpath(options.folder)) {
        say(stderr, QStringLiteral("korva-sim printer: pasta \"%1\" não pôde ser criada").arg(options.folder));
        return 1;
    }

    PrinterSink sink(options);
    sink.setJobHandler([](const PrintJob &job) {
        if (!job.fileError.isEmpty())
            say(stderr, QStringLiteral("trabalho %1: não gravado: %2").arg(job.number).arg(job.fileError));
        say(stdout, QStringLiteral("trabalho %1: %2 bytes de %3%4")
                        .arg(job.number)
                        .arg(job.data.size())
                        .arg(job.peer, job.file.isEmpty() ? QString() : QStringLiteral(" -> ") + job.file));
    });
    if (!sink.start()) {
        say(stderr, QStringLiteral("korva-sim printer: porta %1 indisponível: %2").arg(number).arg(sink.errorString()));
        return 1;
    }
    say(stdout, QStringLiteral("impressora escutando em %1").arg(sink.portName()));
    StopSignals stop([] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    sink.stop();
    say(stdout, QStringLiteral("impressora encerrada: %1 trabalho(s)").arg(sink.jobCount()));
    return 0;
}

}  // namespace korva::sim
