#pragma once
// The production line registry's part of the library: its windows, by class name.

namespace korva {

void registerLinesContents();

}  // namespace korva
