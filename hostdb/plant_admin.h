#pragma once
// What an administrator adds to a plant database made with `korva-hostdb create`, so that
// the host can open sessions on it: companies and users.

#include <QString>

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// Adds a company (KORVA_FIS.EMPRESA). Throws db::Error, in Portuguese, for a code outside
/// 1 to 999999, an empty name, or a code already taken.
void addCompany(db::Connection &connection, int code, const QString &name);

/// Adds an active user (KORVA.USUARIO, kept in upper case as the database keeps user
/// names). No restriction is recorded for the user, so every program allows everything:
/// restrictions are rows of KORVA.PERMISSAO_PROGRAMA. Throws db::Error, in Portuguese, for
/// a name that is not a database user name, an empty full name, or a user already there.
void addUser(db::Connection &connection, const QString &user, const QString &fullName);

}  // namespace korva::hostdb
