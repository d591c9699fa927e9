/*
 * Reads the three restrictions in one query on DUAL. NVL turns a null restriction into 0, and only
 * the value 1 sets a flag, so any other value allows the action.
 */
#include "framework/user_permissions.h"

#include "platform/db/query.h"

namespace korva {

UserPermissions UserPermissions::read()
{
    db::Query q(QStringLiteral("Data_Base"));
    q.sql() = QStringList{QStringLiteral(
        "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL")};
    q.open();
    UserPermissions p;
    p.noInsert = q.field(QStringLiteral("NO_INSERT")).asInteger() == 1;
    p.noUpdate = q.field(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    p.noDelete = q.field(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return p;
}

}  // namespace korva
