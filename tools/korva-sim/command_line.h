#pragma once
// sim::CommandLine: what every korva-sim subcommand shares on its command line: --help,
// the options that say what to play (a script or a random stream, pacing, interval), the
// checks of option values, and the run itself (events printed one a line on standard
// output, lines on standard input nudging steps that wait for input, "sair" or SIGTERM /
// SIGINT stopping cleanly). Exit codes: 0 stopped or done, 1 a device or port could not be
// opened, 2 a wrong option or script.

#include "simulator.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHostAddress>
#include <functional>
#include <optional>
#include <stdexcept>

namespace korva::sim {

/// A wrong option value.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

class CommandLine {
public:
    /// `command` is the subcommand ("aplipack"); `description` heads its --help.
    CommandLine(const QString &command, const QString &description);

    /// Adds options of the subcommand (listed in its --help in this order).
    void add(const QList<QCommandLineOption> &options);
    /// --roteiro, --aleatorio and their companions, --ritmo, --intervalo, --sair-no-fim.
    void addPlayOptions();
    /// --endereco and --porta of a simulator that listens (127.0.0.1 unless told).
    struct Listening {
        QCommandLineOption address, port;
    };
    Listening addListenOptions(const QString &defaultPort, const QString &portDescription);
    /// --terminador: what ends each text.
    QCommandLineOption addTerminatorOption();

    /// Parses the arguments (the first one names the program). nullopt: go on; otherwise
    /// the exit code (--help shown: 0; an error printed: 2).
    std::optional<int> parse(const QStringList &arguments);

    bool isSet(const QCommandLineOption &option) const { return parser_.isSet(option); }
    QString value(const QCommandLineOption &option) const { return parser_.value(option); }
    int integer(const QCommandLineOption &option, int min, int max) const;
    quint16 port(const QCommandLineOption &option) const;
    QHostAddress address(const QCommandLineOption &option) const;
    /// A text with \r \n \t \\ \xHH escapes, 8-bit.
    QByteArray escaped(const QCommandLineOption &option) const;
    /// nenhum | cr | lf | crlf.
    QByteArray terminator(const QCommandLineOption &option) const;
    QChar character(const QCommandLineOption &option) const;

    /// Gives the simulator what to play: the script, checked against it, or the random
    /// stream drawing the given fault marks. Throws UsageError or ScriptError.
    void applyPlay(Simulator &simulator, const QStringList &faults) const;
    /// Runs a configured simulator until it is stopped; returns the exit code.
    int run(Simulator &simulator) const;
    /// Runs `body`, turning its failures into messages and exit codes.
    int guard(const std::function<int()> &body) const;

private:
    void complain(const QString &message) const;
    std::pair<double, double> range(const QCommandLineOption &option, double min, double max) const;

    QString command_;
    QString description_;
    QCommandLineParser parser_;
    QList<QCommandLineOption> listed_;
    QCommandLineOption script_, random_, pacing_, interval_, exitAtEnd_, products_, labels_, pieces_, weight_, faults_, seed_;
};

/// The script format and the events, as the top-level --help and the README tell them.
QString scriptHelp();

}  // namespace korva::sim
