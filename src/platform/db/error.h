#pragma once
// db::Error: every failure of the data-access layer. Database failures carry the engine's
// own message and codes and the statement as the engine ran it; misuse of a dataset and
// untranslatable SQL carry a plain message naming the cause.

#include <QString>
#include <stdexcept>

namespace korva::db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int code = 0, int extendedCode = 0, QString sql = {});

    /// The message as the user or the log reads it.
    QString message() const { return message_; }
    /// The engine's result code (0 when the failure is not the engine's).
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    /// The statement that failed, as run (empty when not a statement failure).
    QString sql() const { return sql_; }

private:
    QString message_;
    int code_;
    int extendedCode_;
    QString sql_;
};

/// SQL the dialect translator cannot turn into the backend's dialect.
class TranslationError : public Error {
public:
    using Error::Error;
};

}  // namespace korva::db
