#pragma once
// labels::LabelJob: the creator's handle on one label run. The run's thread releases
// itself when it ends; this handle shares the run's completion state, so the creator may
// keep it, wait on it and read it for as long as it likes, never touching a released
// thread. Waiting sleeps until the run ends (no polling) and also wakes when the waiter
// is asked to stop.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

namespace korva::labels {

class LabelJob {
public:
    /// The state the run and its creator share.
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable_any ended;
        bool finished = false;
        int printed = 0;       // labels printed so far
        QString failure;       // what ended the run early, empty when nothing did
        std::stop_source stop; // the creator's request to stop
    };

    LabelJob() = default;
    explicit LabelJob(std::shared_ptr<State> state) : state_(std::move(state)) {}

    /// False for a handle that names no run.
    bool isValid() const { return bool(state_); }
    /// The run has ended (also after a stop request was honoured or a failure ended it).
    bool processoTerminado() const;
    /// Sleeps until the run has ended; false when `stop` was requested first.
    bool wait(std::stop_token stop = {}) const;
    /// As wait(), giving up after `bound` as well.
    bool waitFor(std::chrono::milliseconds bound, std::stop_token stop = {}) const;
    /// Asks the run to stop before its next label (the thread's Terminate).
    void Terminate() const;
    /// Labels of the run printed so far.
    int etiquetasImpressas() const;
    /// The failure that ended the run before its last label, empty when none did.
    QString falha() const;

    /// Adds a starting run to the runs of the process.
    static void track(const std::shared_ptr<State> &state);
    /// Asks every run of the process to stop and waits until all have ended (the library's
    /// exit, a test's end); false when `bound` passed first.
    static bool stopAll(std::chrono::milliseconds bound);

private:
    std::shared_ptr<State> state_;
};

}  // namespace korva::labels
