#pragma once
// The loopback protocol between the OPC client library (WTClient.so) and the tag server of
// the PLC simulator (korva-sim opc).
//
// TCP. The client sends one request line and reads one response line, strictly in turn.
// A line ends with LF; its fields are separated by TAB; inside a field a backslash escapes
// "\\" (backslash), "\t" (TAB), "\n" (LF) and "\r" (CR). Names and texts are 8-bit
// (Windows-1252), as the library's callers hand them over.
//
//   request                         response
//   HELLO <protocol> <server name>  OK <server name>
//   LIST                            OK <tag> <tag> ...          every tag, in the server's order
//   READ <tag>                      OK <kind> <value> <quality> <last change>
//   WRITE <tag> <kind> <value>      OK                          the server converts the value to
//                                                               the tag's own kind
//
// <protocol> is "1". <kind> is E (empty; the value field is empty), I (integer, decimal),
// R (real, '.' as decimal point) or S (text). <quality> is 192 (good) or 0 (bad).
// <last change> is the time the tag's value last changed, in milliseconds since 1970, UTC.
// Any request may instead get "ERR <message>" (UTF-8): a server name this server does not
// carry, a tag it does not have, a value the tag cannot take, an unknown request. A
// request line longer than 64 KiB ends the connection.

#include "tag_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::opc::protocol {

inline constexpr std::string_view version = "1";
inline constexpr int qualityGood = 192;
inline constexpr int qualityBad = 0;
inline constexpr std::size_t maxLine = 64 * 1024;

/// The fields joined into one line, escaped, ending with LF.
std::string encodeLine(const std::vector<std::string> &fields);
/// The fields of one line (given without its LF), unescaped.
std::vector<std::string> decodeLine(std::string_view line);

/// A value as the two fields <kind> <value>.
std::vector<std::string> valueFields(const TagValue &value);
/// The value two fields describe; nullopt when they make no sense.
std::optional<TagValue> valueFromFields(std::string_view kind, std::string_view value);

}  // namespace korva::opc::protocol
