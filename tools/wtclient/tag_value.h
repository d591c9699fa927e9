#pragma once
// opc::TagValue: the value of one PLC tag, as the line simulator's tag server keeps it and
// the OPC client library hands it out: nothing, an integer, a real or an 8-bit text.
// Plain C++ (the client library carries no Qt).

#include <cstdint>
#include <optional>
#include <string>

namespace korva::opc {

struct TagValue {
    enum class Kind { Empty, Integer, Real, Text };

    Kind kind = Kind::Empty;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;

    static TagValue ofInteger(std::int64_t value);
    static TagValue ofReal(double value);
    static TagValue ofText(std::string value);

    /// The value as text: decimal numbers ('.' as decimal point), "" when empty.
    std::string toText() const;
    /// The value as a tag of the given kind takes it when written: the text "1" becomes
    /// the integer 1; nullopt when it does not convert (the text "x" as an integer). Empty
    /// stays empty whatever the kind.
    std::optional<TagValue> convertedTo(Kind target) const;

    bool operator==(const TagValue &) const = default;
};

}  // namespace korva::opc
