#pragma once
// What the form framework adds to the library: the accounting inconsistencies window in
// the window registry, and the shared lookup dialog among the start-up objects.

namespace korva {

void registerFrameworkContents();

}  // namespace korva
