#pragma once
// The bundled host database: creates a plant database file with the host's objects, and
// opens it with the host's packages in place.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace korva::hostdb {

/// The schema scripts, in the order they are run.
QStringList schemaScripts();

/// Creates the host's objects in a new, empty database file and returns a connection to
/// it. Throws db::Error when the file already holds a schema or cannot be written.
std::unique_ptr<db::Connection> createHostDatabase(const QString &path);

/// Opens an existing plant database with the host's packages installed. Throws db::Error
/// (in Portuguese, naming the file) when the file is missing, is not a database, or does
/// not hold the host's objects.
std::unique_ptr<db::Connection> openHostDatabase(const QString &path);

/// A stamp of the schema scripts of this build, which every database it creates keeps: a
/// file with another stamp was created by a build whose tables differ.
qint32 schemaStamp();

/// Whether a plant database was created with this build's schema scripts.
bool hasCurrentSchema(db::Connection &connection);

/// Marks a plant database as the demo plant (disposable: made again when out of date).
void markDemoPlant(db::Connection &connection);
bool isDemoPlant(db::Connection &connection);

/// Removes a plant database file with the files the engine and the sequences keep beside
/// it. Throws db::Error naming a file that cannot be removed.
void removeHostDatabase(const QString &path);

}  // namespace korva::hostdb
