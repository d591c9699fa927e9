/*
 * Encodes and decodes the protocol's lines: fields joined by TAB, with backslash escapes for
 * backslash, TAB, LF and CR. It also converts a TagValue to and from the two fields <kind>
 * <value>.
 */
#include "tag_protocol.h"

namespace korva::opc::protocol {

std::string encodeLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        // Example: the fields {"A", "x<TAB>y"} become A, TAB, x, backslash, t, y, LF, so a TAB
        // inside a field never splits it.
        for (const char c : fields[i]) {
            switch (c) {
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            default: line += c;
            }
        }
    }
    line += '\n';
    return line;
}

std::vector<std::string> decodeLine(std::string_view line)
{
    // Starting with one empty field means an empty line decodes to a single empty field, never to
    // none.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            // An unknown escape keeps just the character after the backslash; for example, "\x"
            // becomes "x".
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> valueFields(const TagValue &value)
{
    switch (value.kind) {
    case TagValue::Kind::Empty: return {"E", ""};
    case TagValue::Kind::Integer: return {"I", value.toText()};
    case TagValue::Kind::Real: return {"R", value.toText()};
    case TagValue::Kind::Text: return {"S", value.text};
    }
    return {"E", ""};
}

std::optional<TagValue> valueFromFields(std::string_view kind, std::string_view value)
{
    // Integers and reals travel as text and are parsed back by converting to the kind; a failed
    // conversion passes on its empty optional.
    const TagValue text = TagValue::ofText(std::string(value));
    if (kind == "E")
        return TagValue();
    if (kind == "S")
        return text;
    if (kind == "I")
        return text.convertedTo(TagValue::Kind::Integer);
    if (kind == "R")
        return text.convertedTo(TagValue::Kind::Real);
    // An unknown kind letter yields nullopt.
    return std::nullopt;
}

}  // namespace korva::opc::protocol
