/*
 * Creates a pseudo-terminal whose terminal side, at path_, is put in raw mode, so other code can
 * open it as a serial device while this object plays the device through the master. Reads go
 * through drain(), which empties the nonblocking master into pending_. Once reportEmptying() has
 * switched on packet mode, drain() also records flush notices, which takeEmptied() reports.
 */
#include "platform/io/pseudo_terminal.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace korva::io {

PseudoTerminal::PseudoTerminal()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal available");
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("pseudo-terminal without a name");
    path_ = QFile::decodeName(name);
    // The terminal side is opened here as well and held for the object's lifetime; raw mode is set
    // through this descriptor.
    keepOpen_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (keepOpen_ < 0 || ::tcgetattr(keepOpen_, &raw) != 0)
        throw std::runtime_error("pseudo-terminal cannot be set up");
    ::cfmakeraw(&raw);
    ::tcsetattr(keepOpen_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    if (keepOpen_ >= 0)
        ::close(keepOpen_);
    if (master_ >= 0)
        ::close(master_);
}

// Loops over partial writes and retries on EINTR; any other error, including a full buffer on the
// nonblocking master, gives false.
bool PseudoTerminal::write(const QByteArray &data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::write(master_, data.constData() + sent, size_t(data.size() - sent));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sent += n;
    }
    return true;
}

// Data already received returns at once. Otherwise the remaining time is recomputed on each pass,
// so wake-ups that bring no data do not stretch the total wait beyond timeout.
QByteArray PseudoTerminal::read(std::chrono::milliseconds timeout)
{
    drain();
    for (auto until = std::chrono::steady_clock::now() + timeout; pending_.isEmpty();) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{master_, POLLIN, 0};
        // A negative remainder, a poll time-out or a poll error ends the wait, and whatever is
        // pending, possibly nothing, is returned.
        if (left.count() < 0 || ::poll(&p, 1, int(left.count())) <= 0)
            break;
        drain();  // in packet mode an emptying alone wakes the poll as well
    }
    return std::exchange(pending_, {});
}

// Must be called before the reads it should affect: from then on each read carries a leading
// status byte, which drain() strips or interprets.
void PseudoTerminal::reportEmptying()
{
    int on = 1;
    if (::ioctl(master_, TIOCPKT, &on) != 0)
        throw std::runtime_error("pseudo-terminal without packet mode");
    packets_ = true;
}

bool PseudoTerminal::takeEmptied()
{
    // Draining first makes a flush notice that is already queued visible; the flag is cleared as
    // it is read.
    drain();
    return std::exchange(emptied_, false);
}

void PseudoTerminal::drain()
{
    char chunk[512];
    // Ends when read returns 0 or fails, which on the nonblocking master includes having nothing
    // left.
    for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            break;
        // In packet mode each read is one packet: TIOCPKT_DATA and the data, or a status.
        if (!packets_)
            pending_.append(chunk, n);
        else if (chunk[0] == TIOCPKT_DATA)
            pending_.append(chunk + 1, n - 1);
        else if (chunk[0] & TIOCPKT_FLUSHREAD)
            emptied_ = true;
    }
}

}  // namespace korva::io
