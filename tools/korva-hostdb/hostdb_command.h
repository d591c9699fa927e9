#pragma once
// The command line of korva-hostdb: one command, its database file and its arguments,
// checked before anything is opened; each mistake is named in the error.

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::tools {

struct HostdbCommand {
    enum class Kind { Help, Create, Demo, AddCompany, AddUser, RolePassword };

    Kind kind = Kind::Help;
    QString path;        // the database file, absolute
    bool force = false;  // create, demo: replace an existing file
    int company = 0;     // add-company
    QString user;        // add-user
    QString name;        // add-company: the company's name; add-user: the user's full name
    QList<int> companies;  // add-user: the companies the user may work for (none: every one)

    /// Reads the arguments (without the program's name). False, with `error` set, when they
    /// are wrong.
    static bool parse(const QStringList &arguments, HostdbCommand &command, QString &error);
    /// What --help prints.
    static QString helpText();
};

}  // namespace korva::tools
