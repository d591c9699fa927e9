/*
 * Turns a database value into display text. NULL gives empty text and a BLOB gives a marker. A
 * Float or Integer with a positive scale gets exactly that many decimals and the current decimal
 * separator; any other value goes through Value::toText.
 */
#include "platform/db/display_text.h"

#include "platform/core/format_settings.h"

#include <algorithm>

namespace korva::db {

QString displayText(const Value &value, FieldType type, int scale)
{
    if (value.isNull())
        return {};
    if (type == FieldType::Blob)
        return QStringLiteral("(BLOB)");
    const bool number = type == FieldType::Float || type == FieldType::Integer;
    if (!number || scale <= 0)
        return value.toText();
    // Fixed notation with decimals capped at 15, e.g. 2.5 with scale 3 gives "2.500" before the
    // separator is swapped in.
    QString text = QString::number(value.toDouble(), 'f', std::min(scale, 15));
    if (text.startsWith(u'-') && std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);  // no "-0,000" for a value that rounds to zero
    text.replace(u'.', FormatSettings::current().decimalSeparator);
    return text;
}

}  // namespace korva::db
