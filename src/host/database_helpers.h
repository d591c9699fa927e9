#pragma once
// The database helper routines every subsystem calls for small, recurring questions: the
// server's clock, sequence values, the current company, its name and logo, single-value
// lookups, installation settings, key lists for long IN clauses, the workstation's name,
// unsaved changes of a record, layout use and the hexadecimal texts of label layouts.
//
// Each database routine runs one query of its own on "Data_Base" (or on the database name
// it is given) and frees it at the end, also on failure. Database failures leave as
// db::Error unless a routine says otherwise.

#include "platform/core/date_time.h"
#include "platform/db/value.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace korva {

namespace db {
class Query;
}

/// The server's date and time (SYSDATE).
DayCount DataHoraServidor();

/// The next value of a sequence (name optionally schema-qualified; blanks around it are
/// ignored). Every failure becomes db::Error "Sequence <name> não existe!".
double ProximoSequencial(const QString &name);

/// The code of the company the session works for, as a 32-bit integer.
db::Value EmpresaAtual();

/// The company's name in upper case (letters a to z only); "<Todas>" for a code of 0 or
/// below, without asking the database; empty for an unknown company.
QString NomeEmpresa(double code);

/// The current company's logo; a null image when it has none or it cannot be read (never
/// fails).
QImage LogotipoEmpresa();

/// The database user of the session.
QString UsuarioBanco();

/// The first column of the first row of "SELECT column FROM table WHERE keyColumn = :1"
/// (plus "AND (condition)" when a condition is given), or Null. The key is bound as text.
/// Table, columns and condition are written by the calling code, never by a user.
db::Value BuscaValor(const QString &table, const QString &column, const QString &keyColumn, const QString &condition,
                     const db::Value &key);

/// A column of the installation settings table KORVA.CONFIG_KORVA, or Null when it has no row.
db::Value ValorConfiguracao(const QString &name);

/// Empties the key list `key` of KORVA.CLAUSULA_IN.
void LimpaClausulaIn(int key);
/// Adds a value to the key list `key`, in the column of its kind (NUMERO, DATA or CARACTER).
/// Throws db::Error "Tipo de dado inválido!" for any other kind (Null, Boolean, 64-bit ...).
void InsereClausulaIn(int key, const db::Value &value);

/// True when the query's current record holds changes: a blob written, a field of an edited
/// record that differs from its value as read, a non-null field of a record being inserted.
/// False for an absent or closed query, or one without a current record.
bool RegistroAlterado(db::Query *query);

/// The name under which the workstation is known, in upper case: the terminal client's name
/// ("ClientName") when it is a real one, else the computer's name.
QString NomeEstacao();
/// The computer's name as the system reads it (at most 15 characters).
QString computerName();

/// Records that a label layout was used, on the given database name (threads pass their own).
void RegistraUsoLayout(const QString &databaseName, double layoutId);

/// Whether the line in the query's current row uses the integration API.
bool UtilizaIntegracaoApi(db::Query &line);
/// The integration operation mode of the line in the query's current row.
int ModoOperacaoIntegracao(db::Query &line);

/// Text stored as hexadecimal UTF-16LE ("4100420043" gives "AB"): an odd last digit and an
/// odd last byte are dropped; decoding stops at the first pair that is not hexadecimal.
QString HexParaTexto(const QByteArray &hex);

/// Upper case of the letters a to z only, as the system's upper-case routine works (accented
/// letters stay as they are).
QString upperAscii(const QString &text);

}  // namespace korva
