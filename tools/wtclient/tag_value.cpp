/*
 * Builds tag values and converts them between kinds. The three factories set the kind and the one
 * field that goes with it. toText renders any kind as text. convertedTo turns a value into the
 * kind of the tag it is written to: text targets go through toText, and text sources go through
 * the strict whole-string parsers in the anonymous namespace, so a partly numeric text never
 * becomes a number.
 */
#include "tag_value.h"

#include <charconv>
#include <cmath>

namespace korva::opc {

namespace {

// Accepts only a whole string that is a decimal integer: "12" gives 12, while "12x", "" and a
// number outside the int64 range all give nullopt.
std::optional<std::int64_t> integerOf(const std::string &text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Works like integerOf but also rejects non-finite results: "inf" and "nan" parse but fail
// isfinite, and "1e999" is reported as out of range.
std::optional<double> realOf(const std::string &text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

TagValue TagValue::ofInteger(std::int64_t value)
{
    TagValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}

TagValue TagValue::ofReal(double value)
{
    TagValue v;
    v.kind = Kind::Real;
    v.real = value;
    return v;
}

TagValue TagValue::ofText(std::string value)
{
    TagValue v;
    v.kind = Kind::Text;
    v.text = std::move(value);
    return v;
}

std::string TagValue::toText() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Integer:
        return std::to_string(integer);
    case Kind::Real: {
        char buffer[64];
        // to_chars with no format gives the shortest text that reads back to the same double, for
        // example 0.1 becomes "0.1"; 64 bytes is ample for that.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, real);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    case Kind::Text:
        return text;
    }
    return {};
}

std::optional<TagValue> TagValue::convertedTo(Kind target) const
{
    if (kind == Kind::Empty || kind == target)
        return *this;
    switch (target) {
    case Kind::Empty:
        return TagValue();
    case Kind::Text:
        return ofText(toText());
    case Kind::Integer:
        if (kind == Kind::Real)
            return std::nearbyint(real) == real ? std::optional(ofInteger(std::int64_t(real))) : std::nullopt;
        // Only a Text value reaches this point, because Empty and Integer returned earlier.
        if (auto v = integerOf(text))
            return ofInteger(*v);
        return std::nullopt;
    case Kind::Real:
        if (kind == Kind::Integer)
            return ofReal(double(integer));
        if (auto v = realOf(text))
            return ofReal(*v);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace korva::opc
