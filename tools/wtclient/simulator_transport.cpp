/*
 * Talks to the simulator's tag server over one non-blocking TCP socket: open() connects and
 * greets, exchange() sends one line and waits for one reply line, and request() wraps exchange()
 * with reconnection. Failures are sorted by exception type. LinkLost earns one retry on a new
 * connection. Silence drops the connection without retrying. A plain OpcError, such as a server
 * refusal, keeps the connection. received_ holds the bytes read beyond the current reply line and
 * is emptied whenever the socket closes.
 */
#include "simulator_transport.h"

#include "tag_protocol.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::opc {

namespace {

// The connection cannot be used any more.
class LinkTrouble : public OpcError {
public:
    using OpcError::OpcError;
};

// The connection broke: worth one new connection (the server may have been restarted).
class LinkLost : public LinkTrouble {
public:
    using LinkTrouble::LinkTrouble;
};

// The server stayed silent: its late answer must not be taken for the next one's, so the
// connection is dropped, but a hung server is not asked again at once.
class Silence : public LinkTrouble {
public:
    using LinkTrouble::LinkTrouble;
};

using Clock = std::chrono::steady_clock;

// Returns 0 once the deadline has passed, so poll returns at once instead of waiting.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until the socket is ready for `events`; false when the deadline passed.
bool ready(int socket, short events, Clock::time_point deadline)
{
    // After EINTR the poll is retried with whatever time is left before the same deadline.
    for (;;) {
        pollfd p{socket, events, 0};
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

int connectTo(const addrinfo &address, Clock::time_point deadline)
{
    // The socket is non-blocking from the start, so connect and every later send and recv can be
    // bounded by poll.
    const int s = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (s < 0)
        return -1;
    if (::connect(s, address.ai_addr, address.ai_addrlen) == 0)
        return s;
    int error = errno;
    // A connect still in progress is complete once the socket is writable; SO_ERROR then tells
    // whether it succeeded.
    if (error == EINPROGRESS && ready(s, POLLOUT, deadline)) {
        socklen_t size = sizeof error;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return s;
    }
    ::close(s);
    return -1;
}

}  // namespace

SimulatorTransport::SimulatorTransport(std::string host, std::string port, std::string serverName)
    : host_(std::move(host)), port_(std::move(port)), serverName_(std::move(serverName))
{
    // The constructor connects and greets at once, so a transport that exists has passed HELLO, or
    // construction threw.
    open();
}

SimulatorTransport::~SimulatorTransport()
{
    close();
}

std::string SimulatorTransport::place() const
{
    return host_ + ":" + port_;
}

void SimulatorTransport::open()
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0 || !found)
        throw OpcError("endereço do servidor de tags inválido: " + place());
    // One deadline covers all the addresses together, so the whole attempt takes at most
    // `patience`.
    const auto deadline = Clock::now() + patience;
    for (addrinfo *a = found; a && socket_ < 0; a = a->ai_next)
        socket_ = connectTo(*a, deadline);
    ::freeaddrinfo(found);
    if (socket_ < 0)
        throw OpcError("servidor de tags não atende em " + place());
    // Any failure of the greeting, including Silence or LinkLost, is rethrown as a plain OpcError,
    // which request() does not catch, so no retry follows.
    try {
        exchange({"HELLO", std::string(protocol::version), serverName_});
    } catch (const OpcError &e) {
        close();
        throw OpcError(e.what());  // not worth another attempt
    }
}

void SimulatorTransport::close()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    // Leftover bytes from the old connection must not be read as a reply on the next one.
    received_.clear();
}

std::vector<std::string> SimulatorTransport::exchange(const std::vector<std::string> &fields)
{
    // One deadline bounds sending and receiving together.
    const auto deadline = Clock::now() + patience;
    const std::string line = protocol::encodeLine(fields);
    for (std::size_t sent = 0; sent < line.size();) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!ready(socket_, POLLOUT, deadline))
                throw Silence("o servidor de tags não recebe pedidos (" + place() + ")");
        } else {
            throw LinkLost("conexão com o servidor de tags perdida (" + place() + ")");
        }
    }
    std::size_t end;
    while ((end = received_.find('\n')) == std::string::npos) {
        // Buffered bytes beyond maxLine without an LF cannot form a valid reply, so the link
        // counts as lost.
        if (received_.size() > protocol::maxLine)
            throw LinkLost("resposta longa demais do servidor de tags (" + place() + ")");
        if (!ready(socket_, POLLIN, deadline))
            throw Silence("o servidor de tags não respondeu a tempo (" + place() + ")");
        char chunk[4096];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n > 0)
            received_.append(chunk, std::size_t(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            throw LinkLost("conexão com o servidor de tags perdida (" + place() + ")");
    }
    std::vector<std::string> reply = protocol::decodeLine(std::string_view(received_).substr(0, end));
    // Only the reply line and its LF are removed; any bytes after it stay buffered.
    received_.erase(0, end + 1);
    if (reply.front() == "OK") {
        reply.erase(reply.begin());
        return reply;
    }
    // A refusal throws a plain OpcError: the connection stays open and request() does not retry.
    if (reply.front() == "ERR")
        throw OpcError(reply.size() > 1 ? reply[1] : "o servidor de tags recusou o pedido");
    throw LinkLost("resposta incompreensível do servidor de tags (" + place() + ")");
}

std::vector<std::string> SimulatorTransport::request(const std::vector<std::string> &fields)
{
    // A request that had to open its own connection is not retried when that new connection also
    // breaks.
    const bool fresh = socket_ < 0;
    if (fresh)
        open();
    try {
        return exchange(fields);
    } catch (const Silence &) {
        close();
        throw;
    } catch (const LinkLost &) {
        // An established connection that breaks gets one reconnect and one more try, for a server
        // that may have been restarted.
        close();
        if (fresh)
            throw;
    }
    open();  // once more on a new connection
    try {
        return exchange(fields);
    } catch (const LinkTrouble &) {
        close();
        throw;
    }
}

std::vector<std::string> SimulatorTransport::tagNames()
{
    return request({"LIST"});
}

TagReading SimulatorTransport::read(const std::string &tag)
{
    const std::vector<std::string> r = request({"READ", tag});
    std::optional<TagValue> value;
    // Fewer than four fields leaves value empty and throws below, so r[2] and r[3] are read only
    // when they exist.
    if (r.size() >= 4)
        value = protocol::valueFromFields(r[0], r[1]);
    if (!value)
        throw OpcError("leitura incompreensível da tag " + tag);
    TagReading reading;
    reading.value = *value;
    reading.quality = std::atoi(r[2].c_str());
    reading.changedMs = std::atoll(r[3].c_str());
    return reading;
}

void SimulatorTransport::write(const std::string &tag, const TagValue &value)
{
    std::vector<std::string> fields{"WRITE", tag};
    for (std::string &f : protocol::valueFields(value))
        fields.push_back(std::move(f));
    request(fields);
}

}  // namespace korva::opc
