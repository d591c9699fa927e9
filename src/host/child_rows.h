#pragma once
// Small steps the windows' child lists share (a line's processes, stations, indicators and
// users, a line's contingency periods): a list query with cached updates, rows written to
// the database at once, keys from sequences and fields written by lookups. No widgets.

#include "platform/db/query.h"

namespace korva::child_rows {

/// Makes `q` a list of child rows: its SQL, cached updates through `updates`.
void prepara(db::Query &q, db::UpdateSql &updates, const QStringList &sql);
/// Writes the cached changes of `q` now, in a transaction of their own or as a part of
/// the caller's, and passes a failure on. In a transaction of their own the changes are
/// settled in the cache when it commits and discarded when it fails. As a part of the
/// caller's transaction they stay cached until the caller settles them (q.commitUpdates())
/// after its own commit: when the whole rolls back, for this write or a later step, they
/// are still there to be written again by the caller's next attempt.
void gravaJa(db::Query &q);
/// The next value of a sequence, as a key.
db::Value proximaChave(const QString &sequence);
/// Whether the dataset is inserting or editing.
bool editando(const db::Query &q);
/// Writes a column of the current record, putting it into edit state first when it browses.
void grava(db::Query &q, const QString &column, const db::Value &value);
/// A number written into a statement's text: its digits, or NULL.
QString literalNumero(const db::Value &value);
/// Closes and opens the list again with its parameters, keeping the current key when it
/// is still there.
void reabre(db::Query &q, const QString &keyColumn);

}  // namespace korva::child_rows
