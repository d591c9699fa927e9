#pragma once
// What the demo registry adds to the library: the cut list TF_Corte in the window registry.

namespace korva {

void registerDemoContents();

}  // namespace korva
