#pragma once
// The host's session handle (KorvaSession of korva/host.h) turned into the connection the
// library binds "Data_Base" to. A handle of another kind or size is refused, as a database
// engine refuses a handle of another session.

#include "korva/host.h"
#include "platform/db/connection.h"

#include <memory>

namespace korva {

/// A connection working on the host's session. Throws korva::Failure for a missing,
/// foreign or malformed handle.
std::unique_ptr<db::Connection> connectionForSession(const KorvaSession *session);

}  // namespace korva
