#pragma once
// Demo rows of the processes, work stations, inputs accounting and indicators of the
// production lines: the plant's production steps, more work stations, products the
// stations can be restricted to, material families and groups, and indicators; and, for
// the first active deboning line of each company, its processes with their stations, its
// inputs accounts and its indicators with coloured items.

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// Adds the rows inside the caller's transaction. The line children go to lines already
/// in the database (none are created here).
void fillProcessesDemo(db::Connection &connection);
/// The children of one line: processes with stations and products, inputs accounts
/// (where the company has the accounts), indicators with items.
void fillProcessesDemoLine(db::Connection &connection, int idLinha);

}  // namespace korva::hostdb
