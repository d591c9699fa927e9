/*
 * Keeps a simulator on a QThread of its own and reaches it through onThread, which queues a call
 * to an anchor object on that thread and blocks until it has run. The constructor builds and
 * starts the simulator there, the destructor stops and destroys it there, and the anchor is
 * deleted as the thread finishes.
 */
#include "simulator_thread.h"

#include <exception>

namespace korva::sim {

SimulatorThread::SimulatorThread(const Factory &factory)
{
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, anchor_, &QObject::deleteLater);
    thread_.start();
    // An exception from the factory or start() is carried out of the thread and rethrown after the
    // thread has ended, so a failed constructor leaves no thread running.
    std::exception_ptr failure;
    onThread([&] {
        try {
            simulator_ = factory();
            journal_ = &simulator_->journal();
            simulator_->start();
        } catch (...) {
            failure = std::current_exception();
            simulator_.reset();
        }
    });
    if (failure) {
        thread_.quit();
        thread_.wait();
        std::rethrow_exception(failure);
    }
}

SimulatorThread::~SimulatorThread()
{
    onThread([this] {
        simulator_->stop();
        simulator_.reset();
    });
    thread_.quit();
    thread_.wait();
}

void SimulatorThread::onThread(const std::function<void()> &call)
{
    // Blocks the caller until the call has run, so it must not be called from the simulator's own
    // thread.
    QMetaObject::invokeMethod(anchor_, call, Qt::BlockingQueuedConnection);
}

void SimulatorThread::proceed()
{
    onThread([this] { simulator_->proceed(); });
}

}  // namespace korva::sim
