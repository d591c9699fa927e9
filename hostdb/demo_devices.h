#pragma once
// The demo plant's weighing stations: scale models, the stations' device parameters and
// their scale items, as korva-sim's devices speak.

#include "platform/db/connection.h"

namespace korva::hostdb {

/// Adds the demo stations to a database that holds the host schema (inside the caller's
/// transaction). Station "ESTAC01" weighs on a serial scale (COM1) and reads pre-labels on
/// COM2; it also has a network scale as a second item. Station "ESTAC02" weighs on a
/// network scale only.
void fillDemoDevices(db::Connection &connection);

}  // namespace korva::hostdb
