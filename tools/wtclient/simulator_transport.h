#pragma once
// opc::SimulatorTransport: the tags of the line simulator's tag server (korva-sim opc),
// over the loopback protocol of tag_protocol.h on a plain TCP socket. A request that finds
// its connection broken is tried once more on a new one (the server may have been
// restarted). Every wait for the server is bounded by `patience`; a server that stays
// silent that long loses its connection (a late answer must not pass for the next one).

#include "tag_transport.h"

#include <chrono>
#include <string>

namespace korva::opc {

class SimulatorTransport : public TagTransport {
public:
    /// Connects to host:port and greets the server under `serverName` (the server refuses a
    /// name it does not carry; an address as name is always accepted). Throws OpcError.
    SimulatorTransport(std::string host, std::string port, std::string serverName);
    ~SimulatorTransport() override;
    SimulatorTransport(const SimulatorTransport &) = delete;
    SimulatorTransport &operator=(const SimulatorTransport &) = delete;

    std::vector<std::string> tagNames() override;
    TagReading read(const std::string &tag) override;
    void write(const std::string &tag, const TagValue &value) override;

    static constexpr std::chrono::milliseconds patience{3000};

private:
    void open();
    void close();
    std::vector<std::string> request(const std::vector<std::string> &fields);
    std::vector<std::string> exchange(const std::vector<std::string> &fields);
    std::string place() const;

    std::string host_, port_, serverName_;
    int socket_ = -1;
    std::string received_;
};

}  // namespace korva::opc
