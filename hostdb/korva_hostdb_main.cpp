// korva-hostdb: creates plant databases of the bundled host database.
//   korva-hostdb create <file>   the host's schema, no data
//   korva-hostdb demo <file>     the demo plant (replaces the file)
//   korva-hostdb role-password <file>   sets the password of the role KORVA_USER, read
//                                       from the first line of standard input
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_packages.h"
#include "platform/db/error.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList commands = {QStringLiteral("create"), QStringLiteral("demo"), QStringLiteral("role-password")};
    if (args.size() != 3 || !commands.contains(args[1])) {
        std::fprintf(stderr, "usage: korva-hostdb create|demo|role-password <database file>\n");
        return 2;
    }
    const QString path = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        if (args[1] == QLatin1String("role-password")) {
            // Read from standard input, never from the command line, where others could see it.
            QTextStream in(stdin);
            const QString password = in.readLine();
            if (password.isEmpty()) {
                std::fprintf(stderr, "korva-hostdb: no password on standard input\n");
                return 2;
            }
            korva::hostdb::setRolePassword(*korva::hostdb::openHostDatabase(path), QStringLiteral("KORVA_USER"), password);
        } else if (args[1] == QLatin1String("demo"))
            korva::hostdb::createDemoPlant(path);
        else
            korva::hostdb::createHostDatabase(path);
    } catch (const korva::db::Error &e) {
        std::fprintf(stderr, "korva-hostdb: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
