#pragma once
// opc::TagTransport: how the OPC client library reaches the tags of one server. The entry
// points of WTClient.so keep handles and groups themselves and ask a transport only for
// the server's tag list, reads and writes. One transport per connection; the library
// serializes the calls. Failures throw OpcError with a text for the operator.
//
// openTransport() chooses the transport from the server name (see korva/wtclient.h): the
// line simulator's tag server now; an OPC UA bridge is the next one behind this interface.

#include "tag_value.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::opc {

class OpcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TagReading {
    TagValue value;
    int quality = 0;
    std::int64_t changedMs = 0;  // last change, milliseconds since 1970, UTC
};

class TagTransport {
public:
    virtual ~TagTransport() = default;

    /// Every tag of the server, in the server's order.
    virtual std::vector<std::string> tagNames() = 0;
    /// Reads a tag now; throws OpcError for a tag the server does not have.
    virtual TagReading read(const std::string &tag) = 0;
    /// Writes a tag; throws OpcError when the server refuses the value.
    virtual void write(const std::string &tag, const TagValue &value) = 0;
};

/// Connects to the server a name designates. Throws OpcError.
std::unique_ptr<TagTransport> openTransport(const std::string &serverName);

}  // namespace korva::opc
