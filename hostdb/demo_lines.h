#pragma once
// Demo rows of the production line registry: the companies the demo users work for, cost
// objects, warehouses and their addresses, movement types, a chart of accounts per company
// with accounting histories, lot parameters, origins, shifts, employees with database
// users, label layouts, and lines of every process type in both companies.

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// The program name the line registry's windows run under.
inline constexpr const char *kLinesProgram = "F_LINHAPRODUCAO";

void fillLinesDemo(db::Connection &connection);

}  // namespace korva::hostdb
