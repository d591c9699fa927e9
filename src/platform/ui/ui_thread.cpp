/*
 * Runs a step on the application's thread by queuing a closure on the application object, then
 * blocking the caller on a condition variable until the closure reports Done or the stop token
 * ends the wait. The caller and the closure share one Call through a shared pointer, and its mutex
 * guards every state change: Queued to Running to Done, or Queued to Abandoned when the caller
 * stops waiting first.
 */
#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace korva::ui {

namespace {
struct Call {
    enum class State { Queued, Running, Done, Abandoned };
    std::mutex mutex;
    std::condition_variable_any finished;
    State state = State::Queued;
    std::function<void()> work;
    std::exception_ptr failure;
};
}  // namespace

bool runOnUiThread(std::function<void()> work, std::stop_token stop)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    // Shared with the queued step: it may outlive this caller when a stop ends the wait.
    QMetaObject::invokeMethod(
        app,
        [call] {
            {
                std::lock_guard lock(call->mutex);
                // A caller that gave up before the step started marked it Abandoned, so the step
                // returns here without running its work.
                if (call->state == Call::State::Abandoned)
                    return;
                call->state = Call::State::Running;
            }
            try {
                call->work();
            } catch (...) {
                // The failure is kept rather than thrown, so it cannot escape into the event loop;
                // the waiting caller rethrows it.
                call->failure = std::current_exception();
            }
            {
                std::lock_guard lock(call->mutex);
                call->state = Call::State::Done;
            }
            call->finished.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(call->mutex);
    // The stop-token wait returns false when a stop is requested before the predicate holds.
    if (!call->finished.wait(lock, stop, [&] { return call->state == Call::State::Done; })) {
        // Only a step still Queued is abandoned; one already Running keeps going, and its Call
        // stays alive through the closure's copy of the pointer.
        if (call->state == Call::State::Queued)
            call->state = Call::State::Abandoned;
        return false;
    }
    if (call->failure)
        std::rethrow_exception(call->failure);
    return true;
}

}  // namespace korva::ui
