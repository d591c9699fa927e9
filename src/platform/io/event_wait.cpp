/*
 * Waits by running a private QEventLoop until a condition, checked by check() on each wakeOn
 * signal, holds; a single-shot timer and a stop callback quit the same loop. pauseFor blocks on a
 * condition variable instead, with no event loop.
 */
#include "platform/io/event_wait.h"

#include <QTimer>
#include <condition_variable>
#include <mutex>

namespace korva::io {

void EventWait::check()
{
    // condition_ is empty outside until(), so signals arriving then are ignored.
    if (!satisfied_ && condition_ && condition_()) {
        satisfied_ = true;
        loop_.quit();
    }
}

bool EventWait::until(std::function<bool()> condition, std::chrono::milliseconds timeout)
{
    condition_ = std::move(condition);
    satisfied_ = false;
    if (condition_())
        return true;
    if (stop_.stop_requested())
        return false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
    timer.start(timeout);
    // Runs on the thread that asks to stop: only a queued call may touch the loop.
    std::stop_callback onStop(stop_, [this] { QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection); });
    loop_.exec();
    // Cleared so that later signals do not run a condition whose captures may be gone.
    condition_ = {};
    return satisfied_;
}

bool pauseFor(std::chrono::milliseconds time, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only the time-out or a stop request ends the wait.
    wake.wait_for(lock, stop, time, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace korva::io
