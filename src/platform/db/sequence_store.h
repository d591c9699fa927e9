#pragma once
// Oracle-style sequences for the SQLite backend. The counters live in a file of their own
// beside the database ("<database>-sequences"), written by a connection of their own in
// autocommit, so a number taken inside a transaction stays taken when that transaction
// rolls back, and two stations on one database never get the same number.
//
// A database reached through another name (a hard link) keeps its sequences: the store
// belongs to the database file's identity (device and inode), and its file is found beside
// the name it was made for. Sequences must never start again, so a database with several
// names whose sequence file is beside none of the names in its folder is refused.

#include <QString>
#include <memory>
#include <mutex>

struct sqlite3;

namespace korva::db {

class SequenceStore {
public:
    /// The store of the database at `databasePath`, shared by every connection of this
    /// process to that file. An empty path or ":memory:" gives a private in-memory store.
    /// Throws db::Error when the sequence file cannot be found or opened.
    static std::shared_ptr<SequenceStore> forDatabase(const QString &databasePath);
    ~SequenceStore();

    /// The file the counters are kept in (empty for a private in-memory store).
    QString file() const { return file_; }

    /// The next number of the sequence. Throws db::Error when it does not exist.
    qint64 next(const QString &name);
    /// Throws db::Error when the name is taken.
    void create(const QString &name, qint64 start, qint64 increment);
    void drop(const QString &name);

    /// Registers NEXTVAL(name), CREATE_SEQUENCE(name, start, increment) and
    /// DROP_SEQUENCE(name) on a connection, each keeping the store alive while registered.
    static void registerFunctions(sqlite3 *handle, const std::shared_ptr<SequenceStore> &store);

private:
    SequenceStore(sqlite3 *db, QString file) : db_(db), file_(std::move(file)) {}
    std::mutex mutex_;
    sqlite3 *db_;
    QString file_;
};

}  // namespace korva::db
