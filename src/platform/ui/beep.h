#pragma once
// The system beep of refused keys and failed range checks. Tests put their own handler in
// place to hear it; an empty handler restores the real beep.

#include <functional>

namespace korva::ui {

void beep();
/// Returns the handler it replaces.
std::function<void()> setBeepHandler(std::function<void()> handler);

}  // namespace korva::ui
