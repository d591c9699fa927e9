#pragma once
// The files of a bundled database on disk. New files (the database, and the sequence file
// beside it) are created readable by their owner only (0600), or by the owner and a group
// (0660, owned by that group) when the environment variable KORVA_DB_GROUP names one; the
// engine gives its -wal and -shm files the mode of the database file. A file that already
// exists is used as it is. Files are told apart by identity (device and inode), which is
// the same through every path and hard link that reaches a file.

#include <QString>
#include <optional>

namespace korva::db {

class DatabaseFile {
public:
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };

    /// Creates an empty file at `path` with the mode new database files get, unless one is
    /// there already. Throws db::Error when it cannot, or when KORVA_DB_GROUP names a group
    /// that does not exist or that this user may not give files to.
    static void createIfMissing(const QString &path);

    /// The device and inode of the file at `path`; none when there is no such file.
    static std::optional<Identity> identity(const QString &path);
    /// How many names (hard links) the file at `path` has; 0 when there is no such file.
    static quint64 linkCount(const QString &path);
};

}  // namespace korva::db
