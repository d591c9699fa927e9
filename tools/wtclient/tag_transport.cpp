#include "tag_transport.h"

#include "simulator_transport.h"

#include <cstdlib>
#include <optional>

namespace korva::opc {

namespace {

struct Address {
    std::string host, port;
};

// "host:port" (an IPv6 host in brackets); nullopt for anything else.
std::optional<Address> addressIn(const std::string &text)
{
    // The last colon separates the port, so a bracketed IPv6 host keeps its own colons:
    // "[::1]:4850" gives host "::1" and port "4850".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return std::nullopt;
    std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    // The port must be one to five digits between 1 and 65535; "0" and "65536" are rejected.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos || std::atoi(port.c_str()) < 1
        || std::atoi(port.c_str()) > 65535)
        return std::nullopt;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos)
        return std::nullopt;
    return Address{host, port};
}

std::string trimmed(const std::string &text)
{
    // Leading and trailing spaces, tabs, CRs and LFs are cut; a text made only of them becomes
    // empty.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::unique_ptr<TagTransport> openTransport(const std::string &serverName)
{
    const std::string name = trimmed(serverName);
    if (name.empty())
        throw OpcError("nome do servidor OPC vazio");
    if (name.rfind("opc.tcp://", 0) == 0)
        throw OpcError("servidor OPC UA " + name + ": esta biblioteca ainda não fala OPC UA");
    // A name that is itself an address is used both as the place to connect and as the greeting
    // name, which the server always accepts.
    if (const auto address = addressIn(name))
        return std::make_unique<SimulatorTransport>(address->host, address->port, name);
    // For any other name the address comes from the environment, and the original name is still
    // sent in the greeting.
    const char *configured = std::getenv("KORVA_OPC_SERVER");
    if (!configured || !*configured)
        throw OpcError("servidor OPC \"" + name + "\" desconhecido: defina KORVA_OPC_SERVER=host:porta");
    const auto address = addressIn(trimmed(configured));
    if (!address)
        throw OpcError(std::string("KORVA_OPC_SERVER inválido: \"") + configured + "\" (use host:porta)");
    return std::make_unique<SimulatorTransport>(address->host, address->port, name);
}

}  // namespace korva::opc
