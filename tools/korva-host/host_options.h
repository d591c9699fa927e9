#pragma once
// The command line of korva-host, checked whole before anything runs: a wrong option or
// value is refused with a message that names it, and nothing else is done.

#include <QString>
#include <QStringList>
#include <optional>

namespace korva::host {

/// The demo lines --sim can run: aplipack, torfresma, wr, opc, serial.
QStringList simulatedLines();

struct HostOptions {
    bool help = false;
    QString database;  // --db, empty: the default file
    bool demo = false;
    QString user = QStringLiteral("KORVA");
    int company = 1;
    int language = 1;
    bool modeless = false;
    std::optional<int> closeAfterMs;
    QString screenshots;
    QString sim;  // --sim: the demo line whose simulator runs with the station
    QString iniciar;  // --iniciar: the line the station is started on
    QStringList windows;

    /// Reads the arguments (without the program's name). False, with `error` naming the
    /// option or value, when they are wrong.
    static bool parse(const QStringList &arguments, HostOptions &options, QString &error);
    /// The file used without --db: plant.db, or demo-plant.db with --demo, in the user's
    /// data folder ($XDG_DATA_HOME/korva, normally ~/.local/share/korva).
    static QString defaultDatabase(bool demo);
    /// What --help prints.
    static QString helpText();

    /// The database file to open.
    QString databasePath() const;
};

}  // namespace korva::host
