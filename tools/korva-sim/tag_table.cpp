/*
 * Keeps the tags in insertion order and finds them by linear search on the exact name. Values set
 * by the simulated PLC are stored as given. A client's write is first converted to the tag's kind.
 * changedMs moves only when a stored value actually differs.
 */
#include "tag_table.h"

#include "platform/core/ansi_text.h"

#include <QDateTime>

namespace korva::sim {

void TagTable::add(const QString &name, opc::TagValue::Kind kind, const opc::TagValue &initial)
{
    // Duplicate names are not rejected; lookups find only the first tag with a given name.
    tags_.append(Tag{name, kind, initial, QDateTime::currentMSecsSinceEpoch()});
}

QStringList TagTable::names() const
{
    QStringList out;
    for (const Tag &t : tags_)
        out.append(t.name);
    return out;
}

TagTable::Tag *TagTable::tag(const QString &name)
{
    for (Tag &t : tags_) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

std::optional<TagTable::Tag> TagTable::find(const QString &name) const
{
    for (const Tag &t : tags_) {
        if (t.name == name)
            return t;
    }
    return std::nullopt;
}

opc::TagValue TagTable::value(const QString &name) const
{
    const auto t = find(name);
    // An unknown name yields a default TagValue rather than an error.
    return t ? t->value : opc::TagValue();
}

void TagTable::set(const QString &name, const opc::TagValue &value)
{
    // Setting an equal value is a no-op, so changedMs keeps the time of the last real change.
    if (Tag *t = tag(name); t && !(t->value == value)) {
        t->value = value;
        t->changedMs = QDateTime::currentMSecsSinceEpoch();
    }
}

QString TagTable::write(const QString &name, const opc::TagValue &value)
{
    Tag *t = tag(name);
    if (!t)
        return QStringLiteral("tag desconhecida: %1").arg(name);
    // The value is converted to the tag's declared kind; for example, the text "1" becomes an
    // integer for an integer tag.
    const auto converted = value.convertedTo(t->kind);
    if (!converted)
        return QStringLiteral("valor \"%1\" não serve para a tag %2").arg(fromAnsi(QByteArray::fromStdString(value.toText())), name);
    set(name, *converted);
    // The converted value is announced even when it equals the stored one and set() changed
    // nothing.
    emit clientWrote(name, *converted);
    return {};
}

}  // namespace korva::sim
