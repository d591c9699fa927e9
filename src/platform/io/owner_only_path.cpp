/*
 * Checks and creates filesystem entries through lstat and mkdir, so a symbolic link is judged
 * itself rather than by its target; untrustedPathReason returns Portuguese reasons for the user.
 */
#include "platform/io/owner_only_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::io {

namespace {

// A path without the trailing separator: "dir/" would make lstat follow a link.
QByteArray entryName(const QString &path)
{
    return QFile::encodeName(QDir::cleanPath(path));
}

}  // namespace

unsigned currentOwner()
{
    return unsigned(::geteuid());
}

QString untrustedPathReason(const QString &path, PathKind kind, unsigned owner)
{
    struct stat st {};
    // A missing entry is not distrusted; any other lstat failure is reported with the system error
    // text.
    if (::lstat(entryName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return QStringLiteral("não foi possível verificar (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The checks run in a fixed order and the first failure is returned, so a link is reported as
    // a link whoever owns it.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico");
    if (kind == PathKind::Folder && !S_ISDIR(st.st_mode))
        return QStringLiteral("não é uma pasta");
    if (kind == PathKind::File && !S_ISREG(st.st_mode))
        return QStringLiteral("não é um arquivo comum");
    if (unsigned(st.st_uid) != owner)
        return QStringLiteral("pertence a outro usuário (uid %1)").arg(st.st_uid);
    // The mode is shown as four octal digits, e.g. "0775".
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("outros usuários têm permissão de escrita (permissões %1)")
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

bool createOwnerOnlyFolder(const QString &folder)
{
    const QByteArray name = entryName(folder);
    struct stat st {};
    // Any existing entry counts as done, whatever its kind or owner; nothing about it is checked
    // here.
    if (::lstat(name.constData(), &st) == 0)
        return true;
    const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
    if (!QDir().mkpath(parent))
        return false;
    // Made owner-only from the start: there is no moment in which others may write in it.
    return ::mkdir(name.constData(), 0700) == 0 || errno == EEXIST;
}

}  // namespace korva::io
