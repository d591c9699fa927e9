/*
 * Builds JSON trees through the static factories and append/add, and renders them with
 * readableText. readableText recurses through write, with an indent that grows by two spaces per
 * level. String values, member names and numbers all pass through the helpers below, so escaping
 * and number format match everywhere. append and add reject a value of the wrong kind with
 * std::logic_error rather than changing its kind.
 */
#include "integration/json_value.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace korva::integration {

namespace {

const QLatin1String kBreak("\r\n");

void writeString(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// The shortest text that reads back as the same double, never in exponent form, always
// with '.' as decimal point; JSON has no NaN or infinity, so those are null.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    // Whole values below 1e15 in magnitude print as integers: 42.0 gives "42" and -3.0 gives "-3".
    // Within that bound the qint64 conversion is exact.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Fixed notation with the shortest round-trip digits avoids exponents, e.g. 2.5 gives "2.5"
    // and 1e-7 gives "0.0000001".
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

JsonValue JsonValue::boolean(bool v)
{
    JsonValue j;
    j.kind_ = Kind::Boolean;
    j.boolean_ = v;
    return j;
}

JsonValue JsonValue::integer(qint64 v)
{
    JsonValue j;
    j.kind_ = Kind::Integer;
    j.integer_ = v;
    return j;
}

JsonValue JsonValue::number(double v)
{
    JsonValue j;
    j.kind_ = Kind::Number;
    j.number_ = v;
    return j;
}

JsonValue JsonValue::string(const QString &v)
{
    JsonValue j;
    j.kind_ = Kind::String;
    j.string_ = v;
    return j;
}

JsonValue JsonValue::array()
{
    JsonValue j;
    j.kind_ = Kind::Array;
    return j;
}

JsonValue JsonValue::object()
{
    JsonValue j;
    j.kind_ = Kind::Object;
    return j;
}

JsonValue &JsonValue::append(JsonValue element)
{
    if (kind_ != Kind::Array)
        throw std::logic_error("JsonValue::append on a value that is not an array");
    elements_.push_back(std::move(element));
    return *this;
}

JsonValue &JsonValue::add(const QString &name, JsonValue value)
{
    if (kind_ != Kind::Object)
        throw std::logic_error("JsonValue::add on a value that is not an object");
    members_.emplace_back(name, std::move(value));
    return *this;
}

QString JsonValue::readableText() const
{
    QString out;
    write(out, 0);
    return out;
}

void JsonValue::write(QString &out, int indent) const
{
    // inner is the children's indent; the closing bracket goes back to indent itself.
    const QString inner(indent + 2, u' ');
    switch (kind_) {
    case Kind::Null: out += QLatin1String("null"); return;
    case Kind::Boolean: out += boolean_ ? QLatin1String("true") : QLatin1String("false"); return;
    case Kind::Integer: out += QString::number(integer_); return;
    case Kind::Number: out += numberText(number_); return;
    case Kind::String: writeString(out, string_); return;
    case Kind::Array:
        if (elements_.empty()) {
            out += QLatin1String("[]");
            return;
        }
        out += u'[';
        for (size_t i = 0; i < elements_.size(); ++i) {
            // The first child follows the bracket with a bare CR LF and later ones with ",\r\n",
            // so no trailing comma appears. For example, [1,2] at indent 0 gives "[\r\n  1,\r\n
            // 2\r\n]".
            out += i == 0 ? QString(kBreak) : QLatin1String(",") + kBreak;
            out += inner;
            elements_[i].write(out, indent + 2);
        }
        out += kBreak + QString(indent, u' ') + u']';
        return;
    case Kind::Object:
        if (members_.empty()) {
            out += QLatin1String("{}");
            return;
        }
        out += u'{';
        for (size_t i = 0; i < members_.size(); ++i) {
            out += i == 0 ? QString(kBreak) : QLatin1String(",") + kBreak;
            out += inner;
            // Member names are escaped exactly like string values.
            writeString(out, members_[i].first);
            out += u':';
            members_[i].second.write(out, indent + 2);
        }
        out += kBreak + QString(indent, u' ') + u'}';
        return;
    }
}

}  // namespace korva::integration
