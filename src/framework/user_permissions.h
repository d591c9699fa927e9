#pragma once
// What the host lets the session's user do in the current program: the three
// restrictions of KORVA.PKG_KORVA (1 = not allowed), read once per showing of a window.

namespace korva {

struct UserPermissions {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    /// Reads the restrictions on "Data_Base". Throws db::Error when the database fails.
    static UserPermissions read();
};

}  // namespace korva
