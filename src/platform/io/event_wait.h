#pragma once
// Waiting without spinning. EventWait runs the calling thread's event loop (so that the
// thread's ports and sockets keep being served) until a condition holds, a time-out passes
// or a stop is requested; the condition is checked at the start and whenever one of the
// signals given to wakeOn() fires. pauseFor() sleeps for a fixed time and wakes at once on
// a stop request. EventWait needs a thread that runs Qt events: the main thread or one
// started by QThread.
//
//   io::EventWait wait(stop);
//   wait.wakeOn(&port, &io::SerialPort::dataReceived);
//   bool got = wait.until([&] { return port.bytesAvailable() > 0; }, 124ms);

#include <QEventLoop>
#include <QObject>
#include <chrono>
#include <functional>
#include <stop_token>

namespace korva::io {

class EventWait {
public:
    explicit EventWait(std::stop_token stop = {}) : stop_(std::move(stop)) {}
    EventWait(const EventWait &) = delete;
    EventWait &operator=(const EventWait &) = delete;

    /// Checks the condition again whenever the sender emits the signal.
    template <typename Sender, typename Signal>
    void wakeOn(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &loop_, [this] { check(); });
    }

    /// True when the condition held within the time; false on time-out or stop.
    bool until(std::function<bool()> condition, std::chrono::milliseconds timeout);

private:
    void check();

    std::stop_token stop_;
    QEventLoop loop_;
    std::function<bool()> condition_;
    bool satisfied_ = false;
};

/// Sleeps for the given time; false when a stop request cut it short.
bool pauseFor(std::chrono::milliseconds time, std::stop_token stop = {});

}  // namespace korva::io
