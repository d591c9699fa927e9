/*
 * Holds the languages read from a translation file and answers text lookups for the components. A
 * static QPointer names the main localizer, and changed tells the components to look their texts
 * up again after a load, a language switch or an activation.
 */
#include "host/component_localizer.h"

#include <QFileInfo>
#include <QSettings>

namespace korva {

namespace {
// A QPointer, so main() returns null once the localizer is destroyed.
QPointer<ComponentLocalizer> &mainLocalizer()
{
    static QPointer<ComponentLocalizer> localizer;
    return localizer;
}
}  // namespace

ComponentLocalizer::ComponentLocalizer(QObject *parent) : QObject(parent)
{
}

ComponentLocalizer *ComponentLocalizer::main()
{
    return mainLocalizer().data();
}

void ComponentLocalizer::setMain(ComponentLocalizer *localizer)
{
    mainLocalizer() = localizer;
}

bool ComponentLocalizer::loadFromFile(const QString &path)
{
    if (!QFileInfo(path).isReadable())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    std::vector<Language> read;
    // Groups are read as Idioma0, Idioma1, … until the first missing number; with Idioma0 and
    // Idioma2, only Idioma0 is read.
    for (int i = 0;; ++i) {
        const QString group = QStringLiteral("Idioma%1").arg(i);
        if (!ini.childGroups().contains(group))
            break;
        ini.beginGroup(group);
        Language language;
        for (const QString &key : ini.childKeys()) {
            if (key == QLatin1String("Nome"))
                language.name = ini.value(key).toString();
            else
                language.texts.insert(key, ini.value(key).toString());
        }
        ini.endGroup();
        read.push_back(std::move(language));
    }
    // The held languages are replaced only after a full read; a file that cannot be read leaves
    // them as they were.
    languages_ = std::move(read);
    emit changed();
    return true;
}

QStringList ComponentLocalizer::languages() const
{
    QStringList names;
    for (const Language &l : languages_)
        names << l.name;
    return names;
}

void ComponentLocalizer::setLanguageIndex(int index)
{
    // The index is not checked here; text() falls back when it is out of range.
    language_ = index;
    emit changed();
}

void ComponentLocalizer::setActive(bool active)
{
    active_ = active;
    emit changed();
}

QString ComponentLocalizer::text(const QString &id, const QString &fallback) const
{
    // With two languages, index 2 or -1 returns the fallback.
    if (!active_ || language_ < 0 || size_t(language_) >= languages_.size())
        return fallback;
    return languages_[size_t(language_)].texts.value(id, fallback);
}

}  // namespace korva
