#pragma once
// The session context of the bundled host database: who works (user), for which company,
// in which program, in which language. Oracle keeps it per session; a bundled database
// serves one host process, so here it is kept per process and every connection of the
// process (the host's own, and those the library opens for its threads) sees it.

#include <QString>

namespace korva::hostdb {

struct HostSession {
    QString user = QStringLiteral("KORVA");
    int company = 1;
    QString program;
    int language = 1;
    bool nlsParametersSet = false;
    QString role;  // the application role the session enabled, empty when none

    static HostSession current();
    static void set(const HostSession &session);
    static void setCompany(int company);
    static void setUser(const QString &user);
    static void setProgram(const QString &program);
    static void markNlsParametersSet();
    static void setRole(const QString &role);
    /// Back to the defaults (user KORVA, company 1, no program).
    static void reset();
};

}  // namespace korva::hostdb
