#pragma once
// The host's database packages, re-created for the bundled SQLite database as functions
// registered on every connection of the process (with the per-session temporary tables):
//   KORVA.PKG_KORVA            GET_EMPRESA, SET_EMPRESA, SET_USUARIO, SET_PROGRAMA,
//                              GET_PROGRAMA, GET_NO_INSERT, GET_NO_UPDATE, GET_NO_DELETE
//   KORVA.SET_NLS_PARAMETERS
//   KORVA.PKG_ERRO             MENSAGEM_ERRO
//   KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL  GRAVA_INCONSISTENCIA, ZERA_INCONSISTENCIA
//   KORVA_VEN.PKG_LAYOUT_EXP   SETAR_DATA_UTILIZACAO
//   KORVA_PCP.PKG_PARAMETRO_BALANCA_ITEM  SETAR_PORTA_SERIAL_BALANCA
//   KORVA.SO_NUMERO            the digits of a text
//   KORVA_MAT.PKG_INTEGRACAO_LOG  INSERIR_LOG (writes a log row; a resolved call resolves
//                              the earlier pending rows of the same call)
//   USER                       the session's user
//   DBMS_SESSION.SET_ROLE      enables an application role, checking its password

#include <QString>

struct sqlite3;

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// Registers the packages on one connection and creates its session tables. Throws
/// db::Error on failure.
void registerHostPackages(sqlite3 *handle);

/// Sets the password with which sessions enable an application role (stored as a slow
/// salted hash, RolePassword). Throws db::Error for an unknown role, and for an empty
/// password or one holding a double quote, which no session could use.
void setRolePassword(db::Connection &connection, const QString &role, const QString &password);

/// Makes every connection the process opens from now on get the packages (idempotent).
void installHostPackages();

}  // namespace korva::hostdb
