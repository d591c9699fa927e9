#pragma once
// The demo plant: a database with a few companies, users, permissions and the messages the
// error dialog shows, for the demo and for commissioning a station without the plant's data.

#include "platform/db/connection.h"

#include <QString>
#include <memory>

namespace korva::hostdb {

/// Creates the demo plant in a new file (an existing file at that path is replaced, with
/// its sequence file). Returns a connection to it.
std::unique_ptr<db::Connection> createDemoPlant(const QString &path);

/// Adds the demo plant's data to a database that holds the host schema.
void fillDemoPlant(db::Connection &connection);

/// A small company logo (a bitmap picture), as the host stores logos.
QByteArray demoLogo(int company);

}  // namespace korva::hostdb
