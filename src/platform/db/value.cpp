/*
 * Holds one dynamically typed value as a ValueKind tag plus a variant storage. All integer kinds
 * and Boolean sit in std::int64_t, with Boolean as 0 or 1. Currency sits there too, as its scaled
 * integer. Single, Double and DateTime use double; AnsiString and Bytes use QByteArray; the other
 * two string kinds use QString. Each conversion switches on the tag and reads the matching
 * alternative, so a tag and alternative that disagree make std::get throw. Text is the common
 * ground: string kinds are parsed from toText, and unlike kinds fall back to comparing text.
 */
#include "platform/db/value.h"

#include "platform/db/error.h"

#include <cmath>

namespace korva::db {

Currency Currency::fromDouble(double v)
{
    // Rounds to the nearest ten-thousandth, halves away from zero: 1.23456 scales to 12345.6 and
    // is stored as 12346.
    return Currency{std::int64_t(std::llround(v * 10000.0))};
}

// Boolean is left out on purpose, although it shares the int64 storage; callers that accept it
// test it separately.
bool Value::isInteger() const
{
    switch (kind_) {
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
        return true;
    default:
        return false;
    }
}

bool Value::isNumber() const
{
    return isInteger() || kind_ == ValueKind::Single || kind_ == ValueKind::Double ||
           kind_ == ValueKind::Currency;
}

bool Value::isText() const
{
    return kind_ == ValueKind::AnsiString || kind_ == ValueKind::UnicodeString ||
           kind_ == ValueKind::WideString;
}

QString Value::toText() const
{
    return toText(FormatSettings::current());
}

QString Value::toText(const FormatSettings &settings) const
{
    switch (kind_) {
    case ValueKind::Null:
        return {};
    case ValueKind::Boolean:
        // Any nonzero stored integer reads as True.
        return std::get<std::int64_t>(storage_) ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Currency: {
        // Rebuilds the Currency from its scaled integer, so the text shows the value divided by
        // 10000.
        return formatFloat(Currency{std::get<std::int64_t>(storage_)}.toDouble(), settings);
    }
    case ValueKind::Single:
        // A single keeps about 7 significant digits; show those, not the float's binary tail.
        return formatFloat(QString::number(std::get<double>(storage_), 'g', 7).toDouble(), settings);
    case ValueKind::Double:
        return formatFloat(std::get<double>(storage_), settings);
    case ValueKind::DateTime:
        return dateTimeToText(std::get<double>(storage_), settings);
    case ValueKind::AnsiString:
    case ValueKind::Bytes:
        // Latin-1 maps each byte to one character, so any byte sequence converts without loss or
        // failure.
        return QString::fromLatin1(std::get<QByteArray>(storage_));
    case ValueKind::UnicodeString:
    case ValueKind::WideString:
        return std::get<QString>(storage_);
    default:
        // Reached by the integer kinds, which all store int64; Boolean and Null return earlier.
        return QString::number(std::get<std::int64_t>(storage_));
    }
}

double Value::toDouble() const
{
    switch (kind_) {
    case ValueKind::Null:
        return 0.0;
    case ValueKind::Currency:
        return Currency{std::get<std::int64_t>(storage_)}.toDouble();
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::DateTime:
        return std::get<double>(storage_);
    case ValueKind::AnsiString:
    case ValueKind::UnicodeString:
    case ValueKind::WideString: {
        // String kinds go through their own text, so an AnsiString and a UnicodeString holding the
        // same characters parse alike.
        const QString text = toText();
        double v = 0;
        if (!parseFloat(text, v))
            throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return v;
    }
    // Bytes never reaches parseFloat, even when it holds digits.
    case ValueKind::Bytes:
        throw Error(QStringLiteral("Binary data cannot be read as a number"));
    default:
        return double(std::get<std::int64_t>(storage_));
    }
}

std::int64_t Value::toInt64() const
{
    if (isInteger() || kind_ == ValueKind::Boolean)
        return std::get<std::int64_t>(storage_);
    if (isText()) {
        // An integer parse is tried first, which keeps the exact value of a large integer such as
        // 9007199254740993 that a double cannot hold. Text like "2.5" falls through to parseFloat
        // and llround gives 3.
        const QString text = toText().trimmed();
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (ok)
            return v;
        double d = 0;
        if (!parseFloat(text, d))
            throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return std::int64_t(std::llround(d));
    }
    return std::int64_t(std::llround(toDouble()));
}

bool Value::toBool() const
{
    if (isText()) {
        const QString t = toText().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t.isEmpty())
            return false;
    }
    return toDouble() != 0.0;
}

DayCount Value::toDateTime() const
{
    if (isText()) {
        const QString text = toText();
        if (auto d = parseDateTime(text))
            return *d;
        throw Error(QStringLiteral("'%1' is not a valid date").arg(text));
    }
    return toDouble();
}

QByteArray Value::toBytes() const
{
    switch (kind_) {
    case ValueKind::Null:
        return {};
    case ValueKind::AnsiString:
    case ValueKind::Bytes:
        return std::get<QByteArray>(storage_);
    default:
        // Not the reverse of toText for bytes: here text is encoded as UTF-8, while toText reads
        // bytes as Latin-1.
        return toText().toUtf8();
    }
}

bool operator==(const Value &a, const Value &b)
{
    // Null equals only Null, never 0 or "".
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Exact int64 comparison, so Boolean true equals Int32 1.
    if ((a.isInteger() || a.kind_ == ValueKind::Boolean) && (b.isInteger() || b.kind_ == ValueKind::Boolean))
        return std::get<std::int64_t>(a.storage_) == std::get<std::int64_t>(b.storage_);
    // Mixed numeric kinds compare as doubles: Currency 1.5, stored as 15000, equals Double 1.5.
    if ((a.isNumber() || a.kind_ == ValueKind::DateTime) && (b.isNumber() || b.kind_ == ValueKind::DateTime))
        return a.toDouble() == b.toDouble();
    if (a.kind_ == ValueKind::Bytes || b.kind_ == ValueKind::Bytes)
        return a.toBytes() == b.toBytes();
    // Last resort for text against anything else: Int32 1 equals the string "1", because both
    // render as "1".
    return a.toText() == b.toText();
}

const char *kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Null: return "Null";
    case ValueKind::Int8: return "Int8";
    case ValueKind::Int16: return "Int16";
    case ValueKind::Int32: return "Int32";
    case ValueKind::Int64: return "Int64";
    case ValueKind::UInt8: return "UInt8";
    case ValueKind::UInt16: return "UInt16";
    case ValueKind::UInt32: return "UInt32";
    case ValueKind::Boolean: return "Boolean";
    case ValueKind::Single: return "Single";
    case ValueKind::Double: return "Double";
    case ValueKind::Currency: return "Currency";
    case ValueKind::DateTime: return "DateTime";
    case ValueKind::AnsiString: return "AnsiString";
    case ValueKind::UnicodeString: return "UnicodeString";
    case ValueKind::WideString: return "WideString";
    case ValueKind::Bytes: return "Bytes";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

}  // namespace korva::db
