#include "platform/io/pseudo_terminal.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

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

QByteArray PseudoTerminal::read(std::chrono::milliseconds timeout)
{
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, int(timeout.count())) <= 0)
        return {};
    QByteArray got;
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            break;
        got.append(chunk, n);
    }
    return got;
}

}  // namespace korva::io
