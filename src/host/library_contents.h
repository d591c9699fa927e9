#pragma once
// The assembly of libkorvaproducao.so: the subsystems above this one register their
// window classes (WindowRegistry::add) and start-up objects (addStartupObject) in
// registerLibraryContents(), which the shared library defines and its entry points call
// once, before start-up.

namespace korva {

void registerLibraryContents();

}  // namespace korva
