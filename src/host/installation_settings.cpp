/*
 * Reads the installation's INI file from KORVA_PRODUCAO_INI or from next to the executable. load
 * returns the plain settings. secret returns one [Conexao] value, but before returning a non-empty
 * one it checks that the file is closed to group and others and that its folder is not
 * world-writable without the sticky bit, and throws Failure otherwise.
 */
#include "host/installation_settings.h"

#include "platform/core/failure_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>

namespace korva {

namespace {

// In a folder that everyone may write, anyone may put a file of their own in place of the
// settings; the sticky bit (as on /tmp) keeps others from removing or renaming it.
bool writableByEveryone(const QString &folder)
{
    // A folder that stat cannot read counts as not writable by everyone.
    struct stat status {};
    // Worked example: mode 0777 has S_IWOTH without S_ISVTX, so this gives true. Mode 1777, as on
    // /tmp, has the sticky bit and gives false.
    return ::stat(QFile::encodeName(folder).constData(), &status) == 0 && (status.st_mode & S_IWOTH)
        && !(status.st_mode & S_ISVTX);
}

}  // namespace

QString InstallationSettings::filePath()
{
    // A non-empty KORVA_PRODUCAO_INI always wins over the file next to the executable.
    const QString chosen = qEnvironmentVariable("KORVA_PRODUCAO_INI");
    if (!chosen.isEmpty())
        return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvaproducao.ini"));
}

InstallationSettings InstallationSettings::load()
{
    InstallationSettings s;
    const QSettings ini(filePath(), QSettings::IniFormat);
    s.serverName = ini.value(QStringLiteral("Conexao/ServerName")).toString();
    s.userName = ini.value(QStringLiteral("Conexao/UserName")).toString();
    // Passing the member as the default keeps the built-in sound path when the INI has no SomErro.
    s.errorSound = ini.value(QStringLiteral("Mensagens/SomErro"), s.errorSound).toString();
    return s;
}

QString InstallationSettings::secret(const QString &key)
{
    const QString path = filePath();
    const QSettings ini(path, QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("Conexao/") + key).toString();
    // An unset or empty secret returns before any permission check, so a loose file only fails
    // once it actually holds a secret.
    if (value.isEmpty())
        return {};
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    // Any group or other read or write bit fails the check. For example, mode 640 has ReadGroup
    // and throws, while 600 passes.
    if (QFileInfo(path).permissions() & others) {
        throw Failure(QStringLiteral("O arquivo %1 guarda senhas e pode ser lido por outros usuários: "
                                     "deixe-o legível somente pelo dono (chmod 600).")
                          .arg(path));
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (writableByEveryone(folder)) {
        throw Failure(QStringLiteral("O arquivo %1 guarda senhas, mas a pasta %2 pode ser alterada por qualquer usuário: "
                                     "tire a escrita dos outros (chmod o-w) ou guarde o arquivo noutra pasta.")
                          .arg(path, folder));
    }
    return value;
}

}  // namespace korva
