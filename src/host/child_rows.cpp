/*
 * Helpers over db::Query for child lists. gravaJa writes cached updates inside a transaction it
 * either joins or begins, and settles the cache only when the transaction is its own. reabre keeps
 * the cursor on the same key across a reopen.
 */
#include "host/child_rows.h"

#include "host/database_helpers.h"
#include "platform/db/database.h"

namespace korva::child_rows {

void prepara(db::Query &q, db::UpdateSql &updates, const QStringList &sql)
{
    q.sql() = sql;
    q.setCachedUpdates(true);
    q.setUpdateObject(&updates);
}

void gravaJa(db::Query &q)
{
    db::Transaction tx(db::Database::byAlias(q.databaseName()).connection(), db::Transaction::Mode::JoinOrBegin);
    try {
        q.applyUpdates();
        tx.commit();
    } catch (...) {
        // The rollback and the cancel are each limited to this write's own transaction; a joined
        // one is left to its owner.
        try {
            tx.rollback();
            if (!tx.joined())
                q.cancelUpdates();
        } catch (...) {
            // The write's own failure is the one to report.
        }
        throw;
    }
    if (!tx.joined())
        q.commitUpdates();
}

db::Value proximaChave(const QString &sequence)
{
    return db::Value::int64(std::int64_t(ProximoSequencial(sequence)));
}

bool editando(const db::Query &q)
{
    return q.state() == db::DatasetState::Edit || q.state() == db::DatasetState::Insert;
}

void grava(db::Query &q, const QString &column, const db::Value &value)
{
    // A record already in Insert or Edit state is written as it is.
    if (q.state() == db::DatasetState::Browse)
        q.edit();
    q.field(column).setValue(value);
}

QString literalNumero(const db::Value &value)
{
    if (value.isNull() || !value.isNumber())
        return QStringLiteral("NULL");
    return QString::number(value.toInt64());
}

void reabre(db::Query &q, const QString &keyColumn)
{
    // A key is taken only from an open, non-empty list, and a null key skips locate.
    const db::Value key = q.isActive() && !q.isEmpty() ? q.field(keyColumn).value() : db::Value();
    q.close();
    q.open();
    if (!key.isNull())
        q.locate(keyColumn, key);
}

}  // namespace korva::child_rows
