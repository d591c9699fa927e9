#include "labels/label_job.h"

namespace korva::labels {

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
    return state_->ended.wait(lock, stop, [this] { return state_->finished; });
}

bool LabelJob::waitFor(std::chrono::milliseconds bound, std::stop_token stop) const
{
    if (!state_)
        return true;
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, stop, bound, [this] { return state_->finished; });
}

void LabelJob::Terminate() const
{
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
