#pragma once
// The demo plant's integration API: the API "VELQUORAAPI" on a loopback address (nothing
// listens there unless someone starts a server playing it) with its three resources.

#include "platform/db/connection.h"

namespace korva::hostdb {

constexpr int kDemoIntegrationApi = 1;

/// Adds the demo API and its resources (inside the caller's transaction).
void fillDemoIntegration(db::Connection &connection);

}  // namespace korva::hostdb
