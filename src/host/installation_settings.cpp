#include "host/installation_settings.h"

#include "platform/core/failure_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace korva {

QString InstallationSettings::filePath()
{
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
    s.errorSound = ini.value(QStringLiteral("Mensagens/SomErro"), s.errorSound).toString();
    return s;
}

QString InstallationSettings::secret(const QString &key)
{
    const QString path = filePath();
    const QSettings ini(path, QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("Conexao/") + key).toString();
    if (value.isEmpty())
        return {};
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    if (QFileInfo(path).permissions() & others) {
        throw Failure(QStringLiteral("O arquivo %1 guarda senhas e pode ser lido por outros usuários: "
                                     "deixe-o legível somente pelo dono (chmod 600).")
                          .arg(path));
    }
    return value;
}

}  // namespace korva
