/*
 * Applies three-language translations to windows. A TranslationTable maps object name and property
 * pairs, custom keys with setter callbacks, and string ids to one text per language, and apply()
 * writes the chosen language into a window. The dispatcher keeps each registered window with its
 * table, applies the active language on registration and reapplies every table when the language
 * changes. Tables are held by pointer, so each must outlive its window's registration.
 */
#include "platform/ui/translation_dispatcher.h"

#include <QWidget>
#include <algorithm>

namespace korva::ui {

void TranslationTable::add(const QString &objectName, const char *property, const QString &portuguese,
                           const QString &spanish, const QString &english)
{
    // One entry per object name and property: adding again replaces the texts, which lets merge()
    // override earlier entries. Custom entries are never matched here.
    for (Entry &e : entries_) {
        if (!e.custom && e.objectName == objectName && e.property == property) {
            e.texts = {portuguese, spanish, english};
            return;
        }
    }
    entries_.push_back({objectName, QByteArray(property), {portuguese, spanish, english}, {}});
}

void TranslationTable::addCustom(const QString &key, const QString &portuguese, const QString &spanish,
                                 const QString &english, std::function<void(QWidget *, const QString &)> apply)
{
    for (Entry &e : entries_) {
        // Custom entries are keyed by name alone, and both the texts and the setter are replaced.
        if (e.custom && e.objectName == key) {
            e.texts = {portuguese, spanish, english};
            e.custom = std::move(apply);
            return;
        }
    }
    entries_.push_back({key, {}, {portuguese, spanish, english}, std::move(apply)});
}

void TranslationTable::addString(const QString &id, const QString &portuguese, const QString &spanish,
                                 const QString &english)
{
    strings_.insert(id, {portuguese, spanish, english});
}

void TranslationTable::merge(const TranslationTable &other)
{
    // Entries and strings from other win over this table's entries with the same key.
    for (const Entry &e : other.entries_) {
        if (e.custom)
            addCustom(e.objectName, e.texts[0], e.texts[1], e.texts[2], e.custom);
        else
            add(e.objectName, e.property.constData(), e.texts[0], e.texts[1], e.texts[2]);
    }
    for (auto it = other.strings_.begin(); it != other.strings_.end(); ++it)
        strings_.insert(it.key(), it.value());
}

QString TranslationTable::pick(const QStringList &texts, int language)
{
    // Languages are 1-based in languageNames() order: 3 picks index 2, English. 0, negatives and
    // values above kLanguageCount fall back to Portuguese. A list too short for the index yields
    // an empty text.
    const int index = language >= 1 && language <= kLanguageCount ? language - 1 : 0;
    return texts.value(index);
}

QString TranslationTable::string(const QString &id, int language) const
{
    auto it = strings_.constFind(id);
    // An unknown id comes back as itself.
    return it == strings_.constEnd() ? id : pick(*it, language);
}

void TranslationTable::apply(QWidget *window, int language) const
{
    for (const Entry &e : entries_) {
        const QString text = pick(e.texts, language);
        if (e.custom) {
            e.custom(window, text);
            continue;
        }
        // An empty name or the window's own name targets the window; otherwise the first
        // descendant with that name, searched recursively. A name not found is skipped.
        QObject *target = e.objectName.isEmpty() || e.objectName == window->objectName()
                              ? window
                              : window->findChild<QObject *>(e.objectName);
        if (target)
            target->setProperty(e.property.constData(), text);
    }
}

namespace {
QPointer<TranslationDispatcher> &mainDispatcher()
{
    static QPointer<TranslationDispatcher> dispatcher;
    return dispatcher;
}
}  // namespace

TranslationDispatcher::TranslationDispatcher(QObject *parent) : QObject(parent)
{
}

TranslationDispatcher::~TranslationDispatcher()
{
    if (mainDispatcher() == this)
        mainDispatcher() = nullptr;
}

TranslationDispatcher *TranslationDispatcher::main()
{
    return mainDispatcher();
}

void TranslationDispatcher::setMain(TranslationDispatcher *dispatcher)
{
    mainDispatcher() = dispatcher;
}

QStringList TranslationDispatcher::languageNames()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void TranslationDispatcher::setActiveLanguage(int language)
{
    active_ = language;
    // Windows destroyed since registration are pruned before reapplying.
    std::erase_if(windows_, [](const Registered &r) { return r.window.isNull(); });
    for (const Registered &r : windows_)
        r.table->apply(r.window, active_);
    emit languageChanged(active_);
}

void TranslationDispatcher::registerWindow(QWidget *window, const TranslationTable *table)
{
    // Registering a window again replaces its table instead of adding a second entry, and the text
    // shows at once in the active language.
    unregisterWindow(window);
    windows_.push_back({window, table});
    table->apply(window, active_);
}

void TranslationDispatcher::unregisterWindow(QWidget *window)
{
    std::erase_if(windows_, [window](const Registered &r) { return r.window.isNull() || r.window == window; });
}

QString TranslationDispatcher::string(QWidget *window, const QString &id) const
{
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](const Registered &r) { return r.window == window; });
    // A window never registered gets the id back.
    return it == windows_.end() ? id : it->table->string(id, active_);
}

}  // namespace korva::ui
