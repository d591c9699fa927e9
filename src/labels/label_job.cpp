/*
 * Keeps a process-wide list of weak references to run states so that stopAll can reach every live
 * run, and answers each handle query from the shared State under its mutex. Waiting uses the
 * state's condition variable together with a stop token, so a waiter wakes either when the run
 * ends or when its own stop is requested. A handle without state reports an ended run with no
 * labels and no failure.
 */
#include "labels/label_job.h"

#include <algorithm>

namespace korva::labels {

namespace {

struct Runs {
    std::mutex mutex;
    // Weak references let a run's state be released once the run and every handle have dropped it;
    // track prunes dead entries.
    std::vector<std::weak_ptr<LabelJob::State>> states;
};

Runs &runs()
{
    static Runs r;
    return r;
}

}  // namespace

void LabelJob::track(const std::shared_ptr<State> &state)
{
    std::lock_guard lock(runs().mutex);
    // Pruning on every add keeps ended runs from piling up. processoTerminado takes each state's
    // mutex while the registry mutex is held, so no code may lock them in the opposite order.
    std::erase_if(runs().states, [](const std::weak_ptr<State> &s) { return s.expired() || LabelJob(s.lock()).processoTerminado(); });
    runs().states.push_back(state);
}

bool LabelJob::stopAll(std::chrono::milliseconds bound)
{
    std::vector<std::shared_ptr<State>> running;
    {
        std::lock_guard lock(runs().mutex);
        for (const std::weak_ptr<State> &s : runs().states) {
            if (auto state = s.lock())
                running.push_back(std::move(state));
        }
        // The list is emptied under the lock and the runs are handled outside it, so a run tracked
        // meanwhile is not stopped by this call.
        runs().states.clear();
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool allEnded = true;
    for (const auto &state : running) {
        const LabelJob job(state);
        job.Terminate();
        // All runs share one deadline, and each wait gets only what remains, clamped at zero. For
        // example, with a 30 s bound and a first run taking 25 s, the second gets 5 s.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The wait is evaluated before && so every run is still asked and waited on after an
        // earlier one timed out.
        allEnded = job.waitFor(std::max(left, std::chrono::milliseconds(0))) && allEnded;
    }
    return allEnded;
}

bool LabelJob::processoTerminado() const
{
    if (!state_)
        return true;
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

bool LabelJob::wait(std::stop_token stop) const
{
    if (!state_)
        return true;
    std::unique_lock lock(state_->mutex);
    // The stop_token overload returns the predicate's value, so false means stop was requested
    // before finished was set.
    return state_->ended.wait(lock, stop, [this] { return state_->finished; });
}

bool LabelJob::waitFor(std::chrono::milliseconds bound, std::stop_token stop) const
{
    if (!state_)
        return true;
    std::unique_lock lock(state_->mutex);
    // False on timeout or stop, true once finished is set.
    return state_->ended.wait_for(lock, stop, bound, [this] { return state_->finished; });
}

void LabelJob::Terminate() const
{
    // Only requests the stop; the run must check its token itself, and this call does not wait for
    // the run.
    if (state_)
        state_->stop.request_stop();
}

int LabelJob::etiquetasImpressas() const
{
    if (!state_)
        return 0;
    std::lock_guard lock(state_->mutex);
    return state_->printed;
}

QString LabelJob::falha() const
{
    if (!state_)
        return {};
    std::lock_guard lock(state_->mutex);
    return state_->failure;
}

}  // namespace korva::labels
