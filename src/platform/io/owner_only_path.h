#pragma once
// Folders and files that decide what a station does (which port its scale is on) must be
// its user's alone: another local user who can write them can point the scale at a device
// of theirs. These checks read the entry itself (a symbolic link is not followed), so what
// is checked is what gets used.

#include <QString>

namespace korva::io {

enum class PathKind { Folder, File };

/// The owner id of the files this process creates.
unsigned currentOwner();

/// Why `path` cannot be trusted as `owner`'s own, in words for the user (Portuguese), or an
/// empty text when it can: it must be a folder (or a regular file), not a symbolic link,
/// owned by `owner`, and writable by nobody but its owner. A path that does not exist gives
/// an empty text: there is nothing to distrust yet.
QString untrustedPathReason(const QString &path, PathKind kind, unsigned owner);

/// Creates `folder` with access for its owner only when it does not exist (its missing
/// parents are created as usual). False when it could not be created.
bool createOwnerOnlyFolder(const QString &folder);

}  // namespace korva::io
