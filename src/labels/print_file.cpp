/*
 * Creates a label's print file in a per-user folder under the temporary folder, writes its lines
 * and deletes it when the object is destroyed. Each construction first calls folder(), which makes
 * or checks the folder, then opens a name that must not exist yet, falling back to names with the
 * date and time. writeLine sends each line as ANSI bytes ending in CR LF. close flushes so that a
 * write error is reported, and the destructor closes and removes the file whether or not close was
 * called.
 */
#include "labels/print_file.h"

#include "platform/core/ansi_text.h"
#include "platform/core/date_time.h"
#include "platform/core/failure_handler.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::labels {

namespace {

// Renamings tried after the first name before giving up.
constexpr int kRenamings = 11;

// A box number as part of a file name: nothing in it may lead to another folder.
QString fileNamePart(const QString &numeroCaixa)
{
    QString part = numeroCaixa;
    for (QChar &c : part) {
        // Slashes, backslashes and control characters become '_', so box "A/1" gives the file
        // etiqueta_A_1 inside the label folder.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    }
    return part;
}

}  // namespace

QString PrintFile::folder()
{
    // The folder name carries the numeric user id, so each account gets a folder of its own.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("KORVA-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted; the checks below decide whether an existing entry may be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw Failure(QStringLiteral("Pasta de impressão %1 não pôde ser criada: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    struct stat info {};
    // lstat does not follow links, so a link standing in for the folder fails S_ISDIR. The folder
    // must also belong to this user and be writable by neither group nor others.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw Failure(QStringLiteral("Pasta de impressão %1 não é uma pasta particular do usuário.").arg(path));
    return path;
}

PrintFile::PrintFile(const QString &numeroCaixa)
{
    const QString base = QDir(folder()).filePath(QStringLiteral("etiqueta_") + fileNamePart(numeroCaixa));
    file_.setFileName(base);
    // NewOnly makes open fail when the name exists. A failure with the file still absent is a real
    // error; otherwise timestamped names are tried.
    for (int renamed = 0; !file_.open(QIODevice::WriteOnly | QIODevice::NewOnly); ++renamed) {
        if (!file_.exists())
            throw Failure(QStringLiteral("Arquivo de impressão %1 não pôde ser criado: %2").arg(file_.fileName(), file_.errorString()));
        // The base name plus 11 renamings make 12 attempts; the twelfth failure ends in Abort.
        if (renamed == kRenamings)
            throw Abort();
        file_.setFileName(base + formatDateTime(QStringLiteral("ddmmyy_hh_nn_ss"), localNow()));
    }
}

PrintFile::~PrintFile()
{
    file_.close();
    // The file is removed even after a successful close().
    file_.remove();
}

void PrintFile::writeLine(const QString &line)
{
    // A short write counts as a failure.
    const QByteArray bytes = toAnsi(line) + QByteArrayLiteral("\r\n");
    if (file_.write(bytes) != bytes.size())
        throw Failure(QStringLiteral("Arquivo de impressão %1: %2").arg(file_.fileName(), file_.errorString()));
}

void PrintFile::close()
{
    // QFile::close reports no error, so flush runs first to surface any failed write.
    if (!file_.flush())
        throw Failure(QStringLiteral("Arquivo de impressão %1: %2").arg(file_.fileName(), file_.errorString()));
    file_.close();
}

}  // namespace korva::labels
