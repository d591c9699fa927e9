#pragma once
// Demo rows of the framework's demo registry (KORVA_PCP.CORTE): the cuts of the demo
// plant, and the restrictions of the demo users in its program.

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// The program name the demo registry's windows run under.
inline constexpr const char *kDemoCutProgram = "F_CORTE";

void fillFrameworkDemo(db::Connection &connection);

}  // namespace korva::hostdb
