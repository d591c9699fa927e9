#pragma once
// What labelling adds to the library: the standard message window as the window of every
// label run's messages.

namespace korva {

void registerLabelsContents();

}  // namespace korva
