/*
 * Creates new database files with a fixed mode and an optional group, and reports a file's
 * device/inode identity and link count through stat(). Creation is exclusive, so an existing file,
 * or one another process makes at the same moment, is left untouched. A new file that cannot get
 * its group or mode is deleted before the error is thrown. The group named by KORVA_DB_GROUP is
 * looked up before anything is created.
 */
#include "platform/db/database_file.h"

#include "platform/db/error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::db {

namespace {

constexpr const char *kGroupVariable = "KORVA_DB_GROUP";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<struct stat> fileStatus(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The group new files are given, or none for owner-only files.
std::optional<gid_t> configuredGroup()
{
    // An unset or all-blank variable means owner-only files.
    const QByteArray name = qgetenv(kGroupVariable).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    struct group entry {};
    struct group *found = nullptr;
    char buffer[4096];
    if (::getgrnam_r(name.constData(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        throw Error(QStringLiteral("The group '%1' named by %2 does not exist")
                        .arg(QString::fromLocal8Bit(name), QLatin1String(kGroupVariable)));
    return found->gr_gid;
}

}  // namespace

void DatabaseFile::createIfMissing(const QString &path)
{
    const std::optional<gid_t> group = configuredGroup();
    const QByteArray file = QFile::encodeName(path);
    // O_CREAT|O_EXCL fails with EEXIST when anything is already at the path, a symbolic link
    // included, so an existing file is never truncated or reopened here.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;  // there already, or made by another process just now: used as it is
        throw Error(QStringLiteral("Cannot create the database file %1: %2").arg(path, systemError(errno)));
    }
    // The mode is set explicitly: the process's umask neither widens nor narrows it.
    QString failure;
    // uid_t(-1) leaves the owner as it is. The mode is 0660 with a group and 0600 without one, and
    // a failed fchown skips fchmod.
    if (group && ::fchown(fd, uid_t(-1), *group) != 0)
        failure = QStringLiteral("Cannot give the database file %1 to the group '%2' named by %3: %4")
                      .arg(path, qEnvironmentVariable(kGroupVariable), QLatin1String(kGroupVariable), systemError(errno));
    else if (::fchmod(fd, group ? 0660 : 0600) != 0)
        failure = QStringLiteral("Cannot set the mode of the database file %1: %2").arg(path, systemError(errno));
    ::close(fd);
    if (!failure.isEmpty()) {
        ::unlink(file.constData());
        throw Error(failure);
    }
}

std::optional<DatabaseFile::Identity> DatabaseFile::identity(const QString &path)
{
    const auto status = fileStatus(path);
    if (!status)
        return std::nullopt;
    // Two paths that are hard links to one file give equal Identity values.
    return Identity{quint64(status->st_dev), quint64(status->st_ino)};
}

quint64 DatabaseFile::linkCount(const QString &path)
{
    const auto status = fileStatus(path);
    // A missing file gives 0. A file that stat() reaches has at least one name.
    return status ? quint64(status->st_nlink) : 0;
}

}  // namespace korva::db
