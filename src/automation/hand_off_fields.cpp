#include "automation/hand_off_fields.h"

namespace korva::automation {

bool HandOffFields::pausar(std::stop_token parar, std::chrono::milliseconds tempo)
{
    std::mutex local;
    std::condition_variable_any nunca;
    std::unique_lock lock(local);
    // Nothing notifies this condition: it only ends by the time or by the stop.
    return !nunca.wait_for(lock, parar, tempo, [&] { return parar.stop_requested(); });
}

}  // namespace korva::automation
