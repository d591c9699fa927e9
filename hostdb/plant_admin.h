#pragma once
// What an administrator adds to a plant database made with `korva-hostdb create`, so that
// the host can open sessions on it: companies and users.

#include <QList>
#include <QString>

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// Adds a company (KORVA_FIS.EMPRESA). Throws db::Error, in Portuguese, for a code outside
/// 1 to 999999, an empty name, or a code already taken.
void addCompany(db::Connection &connection, int code, const QString &name);

/// Adds an active user (KORVA.USUARIO, kept in upper case as the database keeps user
/// names) who may work for `companies` (KORVA.USUARIO_EMPRESA), or for every company of the
/// database when the list is empty. No restriction is recorded, so every program allows
/// everything: restrictions are rows of KORVA.PERMISSAO_PROGRAMA. Throws db::Error, in
/// Portuguese, for a name that is not a database user name, an empty full name, a user
/// already there or a company that is not; nothing is added then.
void addUser(db::Connection &connection, const QString &user, const QString &fullName, const QList<int> &companies = {});

}  // namespace korva::hostdb
