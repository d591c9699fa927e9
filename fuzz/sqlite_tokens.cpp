/*
 * Splits UTF-8 statement text into tokens in one left-to-right scan. Blanks and comments only move
 * the cursor, quotes and brackets are read to their closing character, runs of word bytes become
 * one word, and any other byte is a token of its own. Callers compare two statements token by
 * token, so only the sequence of kinds and texts matters.
 */
#include "sqlite_tokens.h"

namespace korva::fuzz {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Letters, digits, '_', '$' and every byte of a multi-byte character continue a word.
bool isWordChar(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '$' || b >= 0x80;
}

}  // namespace

QList<SqliteToken> sqliteTokens(const QByteArray &utf8)
{
    // The engine stops reading at a NUL byte.
    const qsizetype n = utf8.indexOf('\0') < 0 ? utf8.size() : utf8.indexOf('\0');
    const char *z = utf8.constData();
    QList<SqliteToken> tokens;
    qsizetype i = 0;
    while (i < n) {
        const char c = z[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && z[i + 1] == '-') {
            // A line comment stops before its newline, which the next pass drops as a blank.
            while (i < n && z[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && z[i + 1] == '*') {
            i += 2;
            while (i < n && !(z[i] == '*' && i + 1 < n && z[i + 1] == '/'))
                ++i;
            // An unclosed block comment takes in the rest of the text, and the clamp keeps i at n.
            i = qMin(i + 2, n);
        } else if (c == '\'' || c == '"' || c == '`') {
            QByteArray value;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (z[j] == c) {
                    // A doubled quote stands for one quote character, so 'it''s' yields the value
                    // it's and the scan goes on.
                    if (j + 1 < n && z[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += z[j++];
            }
            const auto kind = !closed ? SqliteToken::Kind::Unterminated
                              : c == '\'' ? SqliteToken::Kind::Literal
                                          : SqliteToken::Kind::QuotedName;
            // Literals keep only their value, so two spellings of the same value compare equal.
            // Quoted names keep their quotes as written, so "a" and `a` differ.
            tokens.append({kind, c == '\'' ? value : QByteArray(z + i, j - i)});
            i = j;
        } else if (c == '[') {
            qsizetype j = i + 1;
            while (j < n && z[j] != ']')
                ++j;
            const bool closed = j < n;
            j = qMin(j + 1, n);
            tokens.append({closed ? SqliteToken::Kind::QuotedName : SqliteToken::Kind::Unterminated, QByteArray(z + i, j - i)});
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(z[j]))
                ++j;
            tokens.append({SqliteToken::Kind::Word, QByteArray(z + i, j - i).toUpper()});
            i = j;
        } else {
            tokens.append({SqliteToken::Kind::Other, QByteArray(1, c)});
            ++i;
        }
    }
    return tokens;
}

}  // namespace korva::fuzz
