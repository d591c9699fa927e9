#pragma once
// The tokens of a statement as SQLite's tokenizer reads the UTF-8 text it was given:
// blanks and comments dropped, string literals ('…' with '' inside) and quoted names
// ("…", `…`, […]) as single tokens, and text ending at the first NUL byte, as the engine's
// does. Used to compare the structure of two statements, not to validate SQL.

#include <QByteArray>
#include <QList>

namespace korva::fuzz {

struct SqliteToken {
    enum class Kind { Literal, QuotedName, Word, Other, Unterminated };
    Kind kind;
    QByteArray text;  // as written; for a literal, its value ('' read as ')
    friend bool operator==(const SqliteToken &, const SqliteToken &) = default;
};

QList<SqliteToken> sqliteTokens(const QByteArray &utf8);

}  // namespace korva::fuzz
