/*
 * Opens a printer port named by a station and writes raw bytes to it through one of two channels.
 * resolve turns the name into a network, device or file target. The constructor builds a
 * NetworkChannel (TCP socket) or a FileChannel (file descriptor) for that target, and write and
 * close forward to it. Every wait is bounded by kStepMs, and each failure becomes a
 * PrinterPort::Error tagged with its step. close takes the channel out of the object before
 * closing it, so the destructor closes only a port that close() never reached.
 */
#include "labels/printer_port.h"

#include "platform/io/port_name_mapping.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace korva::labels {

namespace {

// Bound of each step: a printer that takes longer is taken as not answering.
constexpr int kStepMs = 15000;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

struct PrinterPort::Channel {
    virtual ~Channel() = default;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void close() = 0;
};

namespace {

class NetworkChannel : public PrinterPort::Channel {
public:
    NetworkChannel(const QString &host, quint16 port)
    {
        socket_.connectToHost(host, port);
        if (!socket_.waitForConnected(kStepMs))
            throw PrinterPort::Error(PrinterPort::Step::Open, socket_.errorString());
    }
    void write(const QByteArray &bytes) override
    {
        if (socket_.write(bytes) != bytes.size())
            throw PrinterPort::Error(PrinterPort::Step::Write, socket_.errorString());
        // write only queues data in the socket. The loop waits until the queue is empty, and each
        // wait has its own bound.
        while (socket_.bytesToWrite() > 0) {
            if (!socket_.waitForBytesWritten(kStepMs))
                throw PrinterPort::Error(PrinterPort::Step::Write, socket_.errorString());
        }
    }
    void close() override
    {
        socket_.disconnectFromHost();
        // The disconnect may finish at once; the wait is needed only while the socket is still
        // closing.
        if (socket_.state() != QAbstractSocket::UnconnectedState && !socket_.waitForDisconnected(kStepMs))
            throw PrinterPort::Error(PrinterPort::Step::Close, socket_.errorString());
    }

private:
    QTcpSocket socket_;
};

// A device or a file, written with a bound on each wait: a device that takes no more data
// (a parallel printer out of paper) fails the write instead of blocking the thread.
class FileChannel : public PrinterPort::Channel {
public:
    FileChannel(const QString &path, bool device)
    {
        // A device is opened non-blocking and never created, so a printer that takes no data makes
        // write wait in poll instead of blocking. A file is created or truncated.
        const int flags = device ? (O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
        fd_ = ::open(QFile::encodeName(path).constData(), flags, 0666);
        if (fd_ < 0)
            throw PrinterPort::Error(PrinterPort::Step::Open, path + QStringLiteral(": ") + systemError(errno));
    }
    ~FileChannel() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void write(const QByteArray &bytes) override
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            // write may accept only part of the buffer; done advances until every byte has gone
            // out.
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n >= 0) {
                done += n;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd_, POLLOUT, 0};
                const int ready = ::poll(&p, 1, kStepMs);
                // A 0 from poll means no room appeared within kStepMs. An EINTR from write or poll
                // just repeats the loop.
                if (ready == 0)
                    throw PrinterPort::Error(PrinterPort::Step::Write, QStringLiteral("the device takes no more data"));
                if (ready < 0 && errno != EINTR)
                    throw PrinterPort::Error(PrinterPort::Step::Write, systemError(errno));
            } else if (errno != EINTR) {
                throw PrinterPort::Error(PrinterPort::Step::Write, systemError(errno));
            }
        }
    }
    void close() override
    {
        // fd_ is cleared before ::close, so the destructor never closes the descriptor again, even
        // when close reports an error.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw PrinterPort::Error(PrinterPort::Step::Close, systemError(errno));
    }

private:
    int fd_ = -1;
};

}  // namespace

PrinterPort::Target PrinterPort::resolve(const QString &portName)
{
    Target target;
    const QString name = portName.trimmed();
    // host:port, where the host is a name, an IPv4 address or a bracketed IPv6 address. Example:
    // "[::1]:9100" gives host "::1" and port 9100.
    static const QRegularExpression network(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9.-]*):(\\d{1,5})$"));
    if (const auto m = network.match(name); m.hasMatch()) {
        const int port = m.captured(2).toInt();
        // A port outside 1..65535, such as "lp:70000", makes the name no network target, and it
        // goes on to the checks below.
        if (port >= 1 && port <= 65535) {
            target.kind = Target::Kind::Network;
            target.host = m.captured(1);
            if (target.host.startsWith(u'['))
                target.host = target.host.mid(1, target.host.size() - 2);
            target.port = quint16(port);
            return target;
        }
    }
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)\\d+$"), QRegularExpression::CaseInsensitiveOption);
    const QString device = io::PortNameMapping::devicePath(name);
    const bool plainName = !name.contains(u'/');
    // mapped is true when the mapping turns a name without '/' into anything other than "/dev/"
    // followed by the name.
    const bool mapped = plainName && device != QStringLiteral("/dev/") + name;
    // The name is a device when it is COMn or LPTn in any case, when the mapping changes it, when
    // it starts with /dev/, or when a plain name exists at its mapped path. Example: "lpt1" is a
    // device even if nothing exists there.
    if (numbered.match(name).hasMatch() || mapped || name.startsWith(QLatin1String("/dev/"))
        || (plainName && QFileInfo::exists(device))) {
        target.kind = Target::Kind::Device;
        target.path = device;
        return target;
    }
    // Any other name is a file, including a relative path outside /dev such as "out/label.prn".
    target.path = name;
    return target;
}

PrinterPort::PrinterPort(const QString &portName)
{
    const Target target = resolve(portName);
    if (target.kind == Target::Kind::Network)
        channel_ = std::make_unique<NetworkChannel>(target.host, target.port);
    else
        channel_ = std::make_unique<FileChannel>(target.path, target.kind == Target::Kind::Device);
}

PrinterPort::~PrinterPort()
{
    // channel_ is empty after close(), so only a port that was never closed is closed here. Its
    // errors are dropped because a destructor must not throw.
    if (channel_) {
        try {
            channel_->close();
        } catch (const Error &) {
        }
    }
}

void PrinterPort::write(const QByteArray &bytes)
{
    // Only for an open port: close() releases the channel.
    channel_->write(bytes);
}

void PrinterPort::close()
{
    // The channel is moved out first, so the destructor does not close it again even when close
    // throws. The channel is destroyed when this method returns or throws.
    auto channel = std::move(channel_);
    channel->close();
}

}  // namespace korva::labels
