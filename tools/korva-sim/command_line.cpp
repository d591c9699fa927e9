/*
 * Wraps QCommandLineParser for the korva-sim subcommands. A subcommand builds a CommandLine, adds
 * the option groups it needs and calls parse(). Inside guard() it then reads typed values and
 * hands them to a Simulator through applyPlay() and run(). The play options are built in the
 * constructor but take part in parsing only after addPlayOptions(). listed_ keeps the order in
 * which --help shows the options. The value readers throw UsageError, which guard() turns into
 * exit code 2 like script errors, while any other exception gives 1.
 */
#include "command_line.h"

#include "input_lines.h"
#include "random_boxes.h"
#include "stop_signals.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

namespace korva::sim {

namespace {

QCommandLineOption option(const QString &name, const QString &description, const QString &value = {},
                          const QString &byDefault = {})
{
    // Without a value name the option is a flag that takes no value.
    return value.isEmpty() ? QCommandLineOption(name, description) : QCommandLineOption(name, description, value, byDefault);
}

// The text broken into lines of at most `width` characters, each after `indent`.
QString wrapped(const QString &text, int width, const QString &indent)
{
    QString out, line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A line breaks only when it already holds a word, so a word longer than width still gets
        // a line of its own, whole.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += indent + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        out += indent + line + u'\n';
    return out;
}

void print(FILE *stream, const QString &text)
{
    // Text is written as UTF-8 and flushed at once, so each event line appears immediately even
    // when stdout is a pipe.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

}  // namespace

CommandLine::CommandLine(const QString &command, const QString &description)
    : command_(command),
      description_(description),
      script_(option(QStringLiteral("roteiro"), QStringLiteral("Roteiro de caixas a tocar (formato em korva-sim --help)."),
                     QStringLiteral("arquivo"))),
      random_(option(QStringLiteral("aleatorio"),
                     QStringLiteral("Fluxo aleatório de N caixas em vez de um roteiro (0: sem fim)."), QStringLiteral("N"))),
      pacing_(option(QStringLiteral("ritmo"),
                     QStringLiteral("Antes/depois de cada envio: resposta (espera a resposta da estação), entrada "
                                    "(espera uma linha na entrada padrão) ou livre."),
                     QStringLiteral("modo"))),
      interval_(option(QStringLiteral("intervalo"), QStringLiteral("Pausa depois de cada envio, em ms."), QStringLiteral("ms"),
                       QStringLiteral("0"))),
      exitAtEnd_(option(QStringLiteral("sair-no-fim"), QStringLiteral("Termina quando o roteiro acaba."))),
      products_(option(QStringLiteral("produtos"), QStringLiteral("Aleatório: códigos de produto separados por vírgula."),
                       QStringLiteral("lista"), QStringLiteral("12345"))),
      labels_(option(QStringLiteral("etiquetas"), QStringLiteral("Aleatório: pré-etiquetas usadas em ordem, de A a B."),
                     QStringLiteral("A-B"), QStringLiteral("1-9999999"))),
      pieces_(option(QStringLiteral("pecas"), QStringLiteral("Aleatório: peças por caixa, de A a B."), QStringLiteral("A-B"),
                     QStringLiteral("1-12"))),
      weight_(option(QStringLiteral("peso"), QStringLiteral("Aleatório: peso da caixa em kg, de A a B."), QStringLiteral("A-B"),
                     QStringLiteral("8-12"))),
      faults_(option(QStringLiteral("falhas"), QStringLiteral("Aleatório: porcentagem de falhas da linha entre as caixas."),
                     QStringLiteral("pct"), QStringLiteral("0"))),
      seed_(option(QStringLiteral("semente"), QStringLiteral("Aleatório: semente (a mesma semente repete o fluxo)."),
                   QStringLiteral("N"), QStringLiteral("1")))
{
    // Lets a single dash introduce a long name, so -ritmo works like --ritmo.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help goes through add() like every other option, so -h/--help heads the listing that parse()
    // prints.
    add({QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda."))});
}

void CommandLine::add(const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &o : options) {
        parser_.addOption(o);
        // listed_ is only for the help text, in the order the options were added.
        listed_.append(o);
    }
}

void CommandLine::addPlayOptions()
{
    add({script_, random_, products_, labels_, pieces_, weight_, faults_, seed_, pacing_, interval_, exitAtEnd_});
}

CommandLine::Listening CommandLine::addListenOptions(const QString &defaultPort, const QString &portDescription)
{
    // The address defaults to 127.0.0.1. Only the port's default and description differ between
    // subcommands.
    Listening l{option(QStringLiteral("endereco"), QStringLiteral("Endereço em que escuta."), QStringLiteral("ip"),
                       QStringLiteral("127.0.0.1")),
                option(QStringLiteral("porta"), portDescription, QStringLiteral("n"), defaultPort)};
    add({l.address, l.port});
    return l;
}

QCommandLineOption CommandLine::addTerminatorOption()
{
    const QCommandLineOption o = option(QStringLiteral("terminador"), QStringLiteral("Fim de cada texto: nenhum, cr, lf ou crlf."),
                                        QStringLiteral("fim"), QStringLiteral("crlf"));
    add({o});
    return o;
}

void CommandLine::complain(const QString &message) const
{
    print(stderr, QStringLiteral("korva-sim %1: %2\n").arg(command_, message));
}

std::optional<int> CommandLine::parse(const QStringList &arguments)
{
    // Unknown options, or options missing their value, fail here with exit code 2 before help is
    // considered.
    if (!parser_.parse(arguments)) {
        const QStringList unknown = parser_.unknownOptionNames();
        complain(unknown.isEmpty() ? QStringLiteral("opções inválidas (%1)").arg(parser_.errorText())
                                   : QStringLiteral("opção desconhecida: %1").arg(unknown.join(QLatin1String(", "))));
        complain(QStringLiteral("veja korva-sim %1 --help").arg(command_));
        return 2;
    }
    // Help is checked before positional arguments, so --help prints even when a stray argument is
    // present.
    if (parser_.isSet(QStringLiteral("help"))) {
        QString help = QStringLiteral("Uso: korva-sim %1 [opções]\n\n%2\nOpções:\n").arg(command_, wrapped(description_, 90, {}));
        for (const QCommandLineOption &o : std::as_const(listed_)) {
            QStringList names;
            for (const QString &n : o.names())
                names.append((n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n);
            QString head = names.join(QLatin1String(", "));
            if (!o.valueName().isEmpty())
                head += QStringLiteral(" <%1>").arg(o.valueName());
            QString text = o.description();
            // Options with no default, or an empty one, show no "Padrão". --intervalo, for
            // example, ends with "Padrão: 0.".
            if (!o.defaultValues().isEmpty() && !o.defaultValues().first().isEmpty())
                text += QStringLiteral(" Padrão: %1.").arg(o.defaultValues().first());
            help += QStringLiteral("  %1\n").arg(head) + wrapped(text, 84, QStringLiteral("      "));
        }
        help += QStringLiteral("\nFormato dos roteiros e dos eventos impressos: korva-sim --help\n");
        print(stdout, help);
        return 0;
    }
    if (!parser_.positionalArguments().isEmpty()) {
        complain(QStringLiteral("argumento inesperado: %1").arg(parser_.positionalArguments().first()));
        return 2;
    }
    // nullopt tells the caller to go on and build the simulator.
    return std::nullopt;
}

int CommandLine::integer(const QCommandLineOption &o, int min, int max) const
{
    bool ok = false;
    const int n = parser_.value(o).toInt(&ok);
    if (!ok || n < min || n > max)
        throw UsageError(QStringLiteral("--%1 deve ser um número de %2 a %3").arg(o.names().constLast()).arg(min).arg(max));
    return n;
}

quint16 CommandLine::port(const QCommandLineOption &o) const
{
    // 0 is allowed, and the listener then takes a free port.
    return quint16(integer(o, 0, 65535));
}

QHostAddress CommandLine::address(const QCommandLineOption &o) const
{
    const QString text = parser_.value(o).trimmed();
    // "localhost" is handled here because QHostAddress::setAddress() only parses numeric
    // addresses.
    if (text == QLatin1String("localhost"))
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress a;
    if (!a.setAddress(text))
        throw UsageError(QStringLiteral("--%1: endereço IP inválido \"%2\"").arg(o.names().constLast(), text));
    return a;
}

QByteArray CommandLine::escaped(const QCommandLineOption &o) const
{
    const auto text = unescapeControls(parser_.value(o));
    if (!text)
        throw UsageError(QStringLiteral("--%1: escape inválido em \"%2\"").arg(o.names().constLast(), parser_.value(o)));
    return text->toLatin1();
}

QByteArray CommandLine::terminator(const QCommandLineOption &o) const
{
    const QString name = parser_.value(o).toLower();
    if (name == QLatin1String("nenhum"))
        return {};
    if (name == QLatin1String("cr"))
        return "\r";
    if (name == QLatin1String("lf"))
        return "\n";
    if (name == QLatin1String("crlf"))
        return "\r\n";
    // Any other value, including an empty one, is rejected.
    throw UsageError(QStringLiteral("--%1 deve ser nenhum, cr, lf ou crlf").arg(o.names().constLast()));
}

QChar CommandLine::character(const QCommandLineOption &o) const
{
    const QString text = parser_.value(o);
    if (text.size() != 1)
        throw UsageError(QStringLiteral("--%1 deve ser um só caractere").arg(o.names().constLast()));
    return text[0];
}

std::pair<double, double> CommandLine::range(const QCommandLineOption &o, double min, double max) const
{
    // Matches two unsigned decimals separated by '-', with ',' or '.' as the decimal mark and
    // spaces allowed around them. A minus sign can therefore never be read as a negative bound.
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*-\\s*([0-9]+(?:[.,][0-9]+)?)\\s*$"));
    const auto m = shape.match(parser_.value(o));
    // -1 is only a placeholder when nothing matched, and that case is rejected just below.
    const double a = m.hasMatch() ? m.captured(1).replace(u',', u'.').toDouble() : -1;
    const double b = m.hasMatch() ? m.captured(2).replace(u',', u'.').toDouble() : -1;
    // "8-12" gives (8, 12). "12-8" fails because a > b, and so does any bound outside [min, max].
    if (!m.hasMatch() || a > b || a < min || b > max)
        throw UsageError(QStringLiteral("--%1 deve ser um intervalo A-B entre %2 e %3").arg(o.names().constLast()).arg(min).arg(max));
    return {a, b};
}

void CommandLine::applyPlay(Simulator &simulator, const QStringList &faults) const
{
    // Pacing changes only when --ritmo is given. Otherwise the simulator keeps its own default.
    if (parser_.isSet(pacing_)) {
        const auto pacing = pacingNamed(parser_.value(pacing_));
        if (!pacing)
            throw UsageError(QStringLiteral("--ritmo deve ser resposta, entrada ou livre"));
        simulator.setPacing(*pacing);
    }
    // The interval is applied every time. Its default is 0, and its cap of 86400000 ms is one day.
    simulator.setInterval(std::chrono::milliseconds(integer(interval_, 0, 86400000)));
    if (parser_.isSet(script_) && parser_.isSet(random_))
        throw UsageError(QStringLiteral("use --roteiro ou --aleatorio, não os dois"));
    if (parser_.isSet(script_)) {
        const QList<ScriptStep> steps = readScript(parser_.value(script_));
        // check() runs before setScript(), so a step the simulator does not accept fails as a
        // ScriptError with its line number before anything starts.
        simulator.check(steps);
        simulator.setScript(steps);
        return;
    }
    // With neither a script nor a random stream, the simulator runs without boxes.
    if (!parser_.isSet(random_))
        return;  // no boxes: the simulator only serves
    RandomBoxes::Options o;
    o.count = integer(random_, 0, 100000000);
    o.products = parser_.value(products_).split(u',', Qt::SkipEmptyParts);
    for (QString &p : o.products)
        p = p.trimmed();
    // The upper bound is ten digits, the record string's label width. The qint64 casts truncate,
    // so "1.7-5" gives labels 1 to 5.
    const auto [firstLabel, lastLabel] = range(labels_, 1, 9999999999.0);
    o.firstLabel = qint64(firstLabel);
    o.lastLabel = qint64(lastLabel);
    const auto [minPieces, maxPieces] = range(pieces_, 0, 99);
    o.minPieces = int(minPieces);
    o.maxPieces = int(maxPieces);
    std::tie(o.minWeight, o.maxWeight) = range(weight_, 0, 99999);
    o.faultPercent = integer(faults_, 0, 100);
    o.faults = faults;
    o.seed = quint32(integer(seed_, 0, std::numeric_limits<int>::max()));
    // SkipEmptyParts makes "--produtos ,," an empty list, which is refused here.
    if (o.products.isEmpty())
        throw UsageError(QStringLiteral("--produtos vazio"));
    try {
        // The stream's extreme boxes are checked once, up front, so an impossible combination of
        // options fails as a usage error before start() and not partway through the stream.
        simulator.check(RandomBoxes(o).extremes());
    } catch (const ScriptError &e) {
        throw UsageError(QStringLiteral("fluxo aleatório impossível: %1").arg(e.message()));
    }
    // The generator is shared so the lambda stays copyable while keeping the generator alive after
    // this function returns.
    auto boxes = std::make_shared<RandomBoxes>(o);
    simulator.setStepSource([boxes] { return boxes->next(); });
}

int CommandLine::run(Simulator &simulator) const
{
    // Each event in the journal becomes one line on stdout.
    QObject::connect(&simulator.journal(), &EventJournal::recorded, &simulator,
                     [](const SimEvent &e) { print(stdout, e.toLine() + u'\n'); });
    // A stop signal only quits the event loop, so simulator.stop() below still runs.
    StopSignals stop([] { QCoreApplication::quit(); });
    InputLines input;
    // A line reading "sair" in any case quits. Any other line, including an empty Enter, calls
    // proceed() once.
    QObject::connect(&input, &InputLines::line, &simulator, [&simulator](const QString &text) {
        if (text.compare(QLatin1String("sair"), Qt::CaseInsensitive) == 0)
            QCoreApplication::quit();
        else
            simulator.proceed();
    });
    QObject::connect(&input, &InputLines::closed, &simulator, [&simulator] { simulator.inputClosed(); });
    if (parser_.isSet(exitAtEnd_))
        QObject::connect(&simulator, &Simulator::scriptFinished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    try {
        // Failures while starting, such as a port already in use, are reported here with exit code
        // 1.
        simulator.start();
    } catch (const std::exception &e) {
        complain(QString::fromStdString(e.what()));
        return 1;
    }
    QCoreApplication::exec();
    // Runs after the loop ends for any reason: sair, a signal or the end of the script.
    simulator.stop();
    return 0;
}

int CommandLine::guard(const std::function<int()> &body) const
{
    try {
        return body();
    } catch (const UsageError &e) {
        complain(e.message());
        return 2;
    } catch (const ScriptError &e) {
        complain(e.line() > 0 ? QStringLiteral("roteiro, linha %1: %2").arg(e.line()).arg(e.message()) : e.message());
        return 2;
    } catch (const std::exception &e) {
        complain(QString::fromStdString(e.what()));
        return 1;
    }
}

QString scriptHelp()
{
    // Lists the commands parseScript() accepts, and the exit codes it gives match guard() and
    // run(): 0 for a normal end, 1 for a start failure, 2 for an invalid option or script.
    return QStringLiteral(
        "Roteiros (--roteiro): um passo por linha, tocados em ordem; # começa um comentário.\n"
        "  caixa produto=12345 etiqueta=123456 pecas=12 peso=10,250 [temperatura=R] [tipo=1]\n"
        "                       uma caixa, escrita como a linha a envia (etiqueta: a pré-etiqueta;\n"
        "                       na Aplipack, o id alfanumérico de até 7 caracteres)\n"
        "  texto <texto>        um texto enviado como está (escapes \\r \\n \\t \\\\ \\xHH)\n"
        "  falha <marca>        torfresma: ERRO1 a ERRO4; wr: NO READ; aplipack: NO LEIDO;\n"
        "                       serial: leitura-curta, leitura-longa, quadro-quebrado, quadro-curto,\n"
        "                       sem-peso; opc: tag-invalida\n"
        "  pausa <ms>           espera esse tempo (para quem assiste; testes não usam)\n"
        "  espera resposta      espera a resposta da estação ao último envio\n"
        "  espera entrada       espera uma linha na entrada padrão\n"
        "  ritmo resposta|entrada|livre   muda o ritmo dos envios seguintes\n"
        "  balanca <peso>       serial: a balança passa a mostrar esse peso (kg)\n"
        "  retira               opc: o CLP retira a caixa que mostra\n"
        "\n"
        "Ritmo: resposta (padrão de torfresma, wr e opc) envia a caixa seguinte só depois da\n"
        "resposta à anterior; entrada (padrão de aplipack e serial) envia cada caixa quando chega\n"
        "uma linha na entrada padrão (Enter); livre não espera. --intervalo soma uma pausa.\n"
        "\n"
        "Eventos, um por linha na saída padrão:\n"
        "  pronto: <onde>         conectado: <par>         desconectado: <par>\n"
        "  enviado N: <texto>     recebido N: <resposta>   estado: <tag ou balança>\n"
        "  aviso: <texto>         fim: <resumo>\n"
        "Na entrada padrão: uma linha libera um envio que espera entrada; \"sair\" encerra.\n"
        "SIGTERM e SIGINT encerram limpo. Saída: 0 normal, 1 falha ao abrir portas, 2 opção ou\n"
        "roteiro inválido.\n");
}

}  // namespace korva::sim
