// korva-hostdb: creates plant databases of the bundled host database.
//   korva-hostdb create <file>   the host's schema, no data
//   korva-hostdb demo <file>     the demo plant (replaces the file)
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "platform/db/error.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("create") && args[1] != QLatin1String("demo"))) {
        std::fprintf(stderr, "usage: korva-hostdb create|demo <database file>\n");
        return 2;
    }
    const QString path = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        if (args[1] == QLatin1String("demo"))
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
