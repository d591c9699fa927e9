/*
 * Translates configured port names into device paths. An absolute path is used as is; otherwise an
 * INI [ports] entry is tried, then the COMn/LPTn numbering, then /dev/ plus the name. The mapping
 * file comes from a process-wide guarded setting, else an environment variable, else the standard
 * configuration folders.
 */
#include "platform/io/port_name_mapping.h"

#include "platform/core/guarded_value.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace korva::io {

namespace {
GuardedValue<QString> &chosenFile()
{
    // Function-local static, so every thread shares one setting.
    static GuardedValue<QString> file;
    return file;
}

QString mappedDevice(const QString &portName)
{
    const QString file = PortNameMapping::mappingFile();
    if (file.isEmpty())
        return {};
    // The file is read again on each lookup, so edits to it apply to the next port opened.
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ports"));
    for (const QString &key : ini.childKeys()) {
        // Keys match regardless of case, so "com3" finds COM3; the first matching key wins.
        if (key.compare(portName, Qt::CaseInsensitive) == 0)
            return ini.value(key).toString().trimmed();
    }
    return {};
}
}  // namespace

QString PortNameMapping::devicePath(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    if (name.startsWith(u'/'))
        return name;
    if (const QString mapped = mappedDevice(name); !mapped.isEmpty())
        return mapped;
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = numbered.match(name); m.hasMatch()) {
        // Numbers are zero-based on Linux: COM3 gives /dev/ttyS2 and LPT1 gives /dev/lp0. COM0
        // fails the check and becomes /dev/COM0.
        const int n = m.captured(2).toInt();
        if (n >= 1) {
            const bool serial = m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0;
            return (serial ? QStringLiteral("/dev/ttyS%1") : QStringLiteral("/dev/lp%1")).arg(n - 1);
        }
    }
    // Other names are taken as device names, e.g. ttyUSB0 gives /dev/ttyUSB0.
    return QStringLiteral("/dev/") + name;
}

QString PortNameMapping::mappingFile()
{
    // An explicitly set file takes precedence over $KORVA_PORT_MAP.
    if (const QString chosen = chosenFile().get(); !chosen.isEmpty())
        return chosen;
    if (const QString env = qEnvironmentVariable("KORVA_PORT_MAP"); !env.isEmpty())
        return env;
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("korva/ports.ini"));
}

void PortNameMapping::setMappingFile(const QString &path)
{
    chosenFile().replace(path);
}

}  // namespace korva::io
