#pragma once
// Oracle-style sequences for the SQLite backend. The counters live in a file of their own
// beside the database ("<database>-sequences"), written by a connection of their own in
// autocommit, so a number taken inside a transaction stays taken when that transaction
// rolls back, and two stations on one database never get the same number.

#include <QString>
#include <memory>
#include <mutex>

struct sqlite3;

namespace korva::db {

class SequenceStore {
public:
    /// The store of the database at `databasePath`, shared by every connection of this
    /// process to that file. An empty path or ":memory:" gives a private in-memory store.
    static std::shared_ptr<SequenceStore> forDatabase(const QString &databasePath);
    ~SequenceStore();

    /// The next number of the sequence. Throws db::Error when it does not exist.
    qint64 next(const QString &name);
    /// Throws db::Error when the name is taken.
    void create(const QString &name, qint64 start, qint64 increment);
    void drop(const QString &name);

    /// Registers NEXTVAL(name), CREATE_SEQUENCE(name, start, increment) and
    /// DROP_SEQUENCE(name) on a connection, each keeping the store alive while registered.
    static void registerFunctions(sqlite3 *handle, const std::shared_ptr<SequenceStore> &store);

private:
    explicit SequenceStore(sqlite3 *db) : db_(db) {}
    void exec(const char *sql);
    std::mutex mutex_;
    sqlite3 *db_;
};

}  // namespace korva::db
