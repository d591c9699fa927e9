#pragma once
// What automated production adds to the library: the station window TF_ProducaoAutomatizada.

namespace korva {

void registerAutomationContents();

}  // namespace korva
