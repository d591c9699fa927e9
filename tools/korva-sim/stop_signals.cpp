/*
 * Handles SIGTERM and SIGINT by writing one byte into a socket pair whose write end is
 * non-blocking. A QSocketNotifier on the read end takes the byte on the event loop's thread and
 * calls the stored callback there. The destructor restores default signal handling before it
 * closes both ends.
 */
#include "stop_signals.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::sim {

namespace {

int wakePipe[2] = {-1, -1};

void onSignal(int)
{
    // The handler saves and restores errno so the interrupted code never sees the write's errno.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop))
{
    // If the pair cannot be created, no handler is installed and onStop never runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakePipe) != 0)
        return;
    ::fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        // Each byte read matches one signal, so the callback runs once per signal received.
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(wakePipe[0], &byte, 1);
        onStop_();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The notifier is dropped while its descriptor is still open.
    notifier_.reset();
    for (int &fd : wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

}  // namespace korva::sim
