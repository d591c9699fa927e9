#pragma once
// A loopback port nobody listens on: a device or server that is switched off. The port stays
// bound (without listening) until the test program ends, so a connection to it is refused
// and no other program running meanwhile can be given it, as a port merely closed again can.

#include <QtGlobal>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace korva::test {

inline quint16 deadPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("no loopback port to reserve");
    return ntohs(address.sin_port);  // the descriptor is left open on purpose
}

}  // namespace korva::test
