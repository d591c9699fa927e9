#pragma once
// The assembly of libkorvaproducao.so: the subsystems register their window classes
// (WindowRegistry::add) and start-up objects (addStartupObject) in
// registerLibraryContents(), which the entry points call once, before start-up.

namespace korva {

void registerLibraryContents();

}  // namespace korva
