/*
 * Translates Oracle SQL text into a list of SQLite statements, and lists the bind names a
 * statement uses. The tokenizer splits the text into tokens that cover it exactly. The Translator
 * then sorts the statement by its first words: an anonymous block, COMMIT or ROLLBACK, CREATE,
 * DROP SEQUENCE, or DML and queries. It rebuilds the statement token by token in rewrite, which
 * upper-cases names, flattens host-schema names, turns || into CONCAT, adds NULLS placement to
 * ORDER BY items and wraps text literals met by DATE columns in TO_DATE. Column types come from
 * the caller's lookup and are cached per FROM item for one translation. Anything that cannot be
 * mapped throws TranslationError through fail, so a caller gets complete statements or an
 * exception.
 */
#include "platform/db/dialect_translator.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <iterator>
#include <string_view>
#include <initializer_list>
#include <optional>
#include <vector>

namespace korva::db {

namespace {

// Word is an unquoted name or keyword, Quoted a name in double quotes or brackets, String a
// single-quoted or q-quoted literal, Bind a colon followed by a name, and Op any other one- or
// two-character symbol; Space and Comment are the only kinds the translator treats as not
// significant.
enum class Kind : quint8 { Space, Comment, Word, Quoted, String, Number, Bind, Op };

// A token is only a span, pos and len in UTF-16 units, of the scanned text; its text is read back
// from that view, so the source string must outlive the tokens.
struct Token {
    Kind kind;
    qsizetype pos;
    qsizetype len;
};

// ASCII whitespace is tested directly; above 127 Qt's Unicode space test decides, so a no-break
// space also separates tokens.
bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'
        || (c > 127 && QChar::isSpace(c));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Names start with an ASCII letter, an underscore or a non-ASCII letter; digits, $ and # may only
// follow, through isIdentChar.
bool isIdentStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'
        || (c > 127 && QChar::isLetter(c));
}

bool isIdentChar(char16_t c)
{
    return isIdentStart(c) || isDigit(c) || c == u'$' || c == u'#';
}

// Every refusal in this file goes through here, so a caller sees either the full list of
// statements or a TranslationError.
[[noreturn]] void fail(const QString &message)
{
    throw TranslationError(message);
}

// ASCII letters are shifted by 32 ('a' 97 to 'A' 65), other ASCII is copied, and only non-ASCII
// goes through QChar::toUpper; one unit in gives one unit out, so the output grows by exactly
// text.size().
void appendUpper(QString &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            out += QChar(char16_t(u - 32));
        else if (u < 128)
            out += c;
        else
            out += c.toUpper();
    }
}

// The reserve matches appendUpper's one-for-one output.
QString upper(QStringView text)
{
    QString s;
    s.reserve(text.size());
    appendUpper(s, text);
    return s;
}

// Drops trailing whitespace from what has been written, so a construct removed at this point (FOR
// UPDATE, FROM DUAL, CHAR) leaves no blank before what follows.
void chopSpaces(QString &out)
{
    qsizetype n = out.size();
    while (n > 0 && isSpace(out.at(n - 1).unicode()))
        --n;
    out.truncate(n);
}

// Splits the text into tokens that cover it completely, so that copying every token's text
// gives back the input. A lenient scan (for bind names) takes an unterminated literal or
// comment to the end of the text instead of failing.
std::vector<Token> tokenize(QStringView s, bool strict)
{
    // A rough guess of one token per three characters keeps reallocations rare.
    std::vector<Token> toks;
    toks.reserve(size_t(s.size() / 3 + 4));
    const qsizetype n = s.size();
    // at() reads past the end as 0, which matches no test below, so a lookahead of one or two
    // characters needs no bounds check.
    auto at = [&](qsizetype k) -> char16_t { return k < n ? s[k].unicode() : char16_t(0); };
    // In strict mode an unterminated construct throws; in lenient mode the branch then takes the
    // rest of the text as that token.
    auto unterminated = [&](const char *what) {
        if (strict)
            fail(QStringLiteral("unterminated %1 in SQL").arg(QLatin1String(what)));
    };

    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        const char16_t c = s[i].unicode();
        Kind kind = Kind::Op;
        if (isSpace(c)) {
            do
                ++i;
            while (i < n && isSpace(s[i].unicode()));
            kind = Kind::Space;
        } else if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            kind = Kind::Comment;
        } else if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = s.indexOf(QStringView(u"*/"), i + 2);
            if (end < 0) {
                unterminated("comment");
                i = n;
            } else {
                i = end + 2;
            }
            kind = Kind::Comment;
        } else if ((c == u'q' || c == u'Q') && at(i + 1) == u'\'') {
            // Oracle's alternative quoting q'[...]': SQLite has no such literal.
            if (strict)
                fail(QStringLiteral("Oracle q-quoted string literals are not supported"));
            // The character after q' opens the literal; a bracket closes with its partner and any
            // other character closes with itself, so q'!x!' ends at !'.
            char16_t close = at(i + 2);
            switch (close) {
            case u'[': close = u']'; break;
            case u'(': close = u')'; break;
            case u'{': close = u'}'; break;
            case u'<': close = u'>'; break;
            default: break;
            }
            // Skips q, the quote and the delimiter; the scan stops at the closing delimiter
            // followed by a quote, and qMin keeps an unterminated literal inside the text.
            i += 3;
            while (i < n && !(s[i] == QChar(close) && at(i + 1) == u'\''))
                ++i;
            i = qMin(n, i + 2);
            kind = Kind::String;
        } else if (c == u'\'') {
            // A doubled quote inside a literal is an escaped quote, so 'it''s' is one String token
            // of 7 characters.
            ++i;
            for (;;) {
                if (i >= n) {
                    unterminated("string literal");
                    break;
                }
                if (s[i] == u'\'') {
                    if (at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = Kind::String;
        } else if (c == u'"' || c == u'[') {
            // A name in double quotes, or in brackets as SQLite also reads names: whatever
            // it holds (a parenthesis, a semicolon) is part of the name.
            const qsizetype end = s.indexOf(c == u'"' ? u'"' : u']', i + 1);
            // Nothing is unescaped inside a quoted name: the first closing character ends it.
            if (end < 0) {
                unterminated("quoted identifier");
                i = n;
            } else {
                i = end + 1;
            }
            kind = Kind::Quoted;
        } else if (isDigit(c)
                   || (c == u'.' && isDigit(at(i + 1))
                       && (toks.empty() || (toks.back().kind != Kind::Word && toks.back().kind != Kind::Quoted)))) {
            // Also entered for .5 unless the token just before is a Word or Quoted name, where the
            // dot joins name parts; for .5 this first loop reads nothing and the fraction branch
            // takes the dot and the 5.
            while (isDigit(at(i)))
                ++i;
            if (at(i) == u'.' && at(i + 1) != u'.') {  // "1..5" is a PL/SQL range
                ++i;
                while (isDigit(at(i)))
                    ++i;
            }
            // An exponent is taken only with a digit after e or after its sign: 1e5 and 2.5E-3 are
            // one Number each, while in 1e the e starts a Word.
            if ((at(i) == u'e' || at(i) == u'E')
                && (isDigit(at(i + 1)) || ((at(i + 1) == u'+' || at(i + 1) == u'-') && isDigit(at(i + 2))))) {
                i += 2;
                while (isDigit(at(i)))
                    ++i;
            }
            kind = Kind::Number;
        } else if (c == u':') {
            // A colon followed by any identifier character, digits included, is a bind (:name,
            // :1); :: and := are two-character operators, and any other colon stands alone.
            const char16_t d = at(i + 1);
            if (isIdentChar(d)) {
                i += 2;
                while (i < n && isIdentChar(s[i].unicode()))
                    ++i;
                kind = Kind::Bind;
            } else {
                i += (d == u':' || d == u'=') ? 2 : 1;
            }
        } else if (isIdentStart(c)) {
            do
                ++i;
            while (i < n && isIdentChar(s[i].unicode()));
            kind = Kind::Word;
        } else {
            // Only these pairs make one token, so <> is one Op and < > are two; every other
            // symbol, a parenthesis included, is one character.
            const char16_t d = at(i + 1);
            const bool pair = (c == u'|' && d == u'|') || (c == u'<' && (d == u'=' || d == u'>'))
                || (c == u'>' && d == u'=') || (c == u'!' && d == u'=') || (c == u'^' && d == u'=')
                || (c == u'=' && d == u'>');
            i += pair ? 2 : 1;
        }
        // Every branch advanced i by at least one, so the loop ends and the tokens cover the text
        // without gaps.
        toks.push_back({kind, start, i - start});
    }
    return toks;
}

// Delete adds a missing FROM, Delete and Update mark the target table and its alias, and Select
// only lets FOR UPDATE be dropped.
enum class Shape { Other, Select, Delete, Update };

// Words that never stand for a value: an expression does not run across one.
bool isKeyword(QStringView word)
{
    // Must stay in ASCII byte order: binary_search cannot find a word that sits out of place.
    static constexpr std::string_view keywords[] = {  // sorted
        "ALL",    "AND",     "ANY",       "AS",     "ASC",      "BETWEEN",   "BY",     "CASE",  "COLLATE", "CONNECT",
        "CROSS",  "DEFAULT", "DELETE",    "DESC",   "DISTINCT", "ELSE",      "END",    "ESCAPE", "EXCEPT", "EXISTS",
        "FETCH",  "FOR",     "FROM",      "FULL",   "GROUP",    "HAVING",    "IN",     "INNER", "INSERT",  "INTERSECT",
        "INTO",   "IS",      "JOIN",      "LEFT",   "LIKE",     "LIMIT",     "MINUS",  "NATURAL", "NOT",   "NULLS",
        "OFFSET", "ON",      "OR",        "ORDER",  "OUTER",    "PRIOR",     "RETURNING", "RIGHT", "SELECT", "SET",
        "SOME",   "START",   "THEN",      "UNION",  "UPDATE",   "USING",     "VALUES", "WHEN",  "WHERE",   "WITH",
    };
    // No keyword is longer than ten characters, so a longer or non-ASCII word is rejected before
    // copying; the copy is upper-cased ASCII for the search.
    char buffer[10];
    if (word.size() > qsizetype(sizeof buffer))
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        const char16_t c = word[k].unicode();
        if (c >= 128)
            return false;
        buffer[k] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
    }
    return std::binary_search(std::begin(keywords), std::end(keywords), std::string_view(buffer, size_t(word.size())));
}

// A type counts as a date when it begins with DATE or TIMESTAMP in any case, so TIMESTAMP(6) WITH
// TIME ZONE counts too.
bool isDateType(const QString &declared)
{
    const QString t = declared.trimmed();
    return t.startsWith(QLatin1String("DATE"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("TIMESTAMP"), Qt::CaseInsensitive);
}

// The ORDER BY clauses being written, innermost last: each item gets Oracle's place for
// NULLs (last ascending, first descending) unless it names one, appended where the item's
// text ends.
class NullsOrder {
public:
    // Inserts into the rewrite's output buffer by reference, so it must not outlive that buffer.
    explicit NullsOrder(QString &out) : out_(out) {}

    // Each ORDER BY pushes a clause at its parenthesis depth; rewrite asks openAt with the current
    // depth, so tokens of a deeper subquery are not taken as items of an outer clause.
    void open(int depth) { clauses_.push_back(Clause{depth}); }
    /// The innermost clause at that depth, if any.
    bool openAt(int depth) const { return !clauses_.empty() && clauses_.back().depth == depth; }
    /// A "," at the clause's depth: the item ends, another follows.
    void nextItem() { finishItem(clauses_.back()); }
    /// A word or ";" that ends the innermost clause.
    void close()
    {
        finishItem(clauses_.back());
        clauses_.pop_back();
    }
    /// A ")" that brought the depth down: the clauses opened deeper end.
    void closeDeeperThan(int depth)
    {
        // Example: an ORDER BY inside a subquery ends at the subquery's closing parenthesis, which
        // brings the depth below the clause's.
        while (!clauses_.empty() && clauses_.back().depth > depth)
            close();
    }
    // Called after the last token, so an ORDER BY that runs to the end of the statement still gets
    // its NULLS placement.
    void closeAll() { closeDeeperThan(-1); }
    /// A token of the innermost clause's current item has been written.
    void written(QStringView word)
    {
        // itemEnd is the output length just after the latest token, so the NULLS text lands after
        // the item's last significant token and before any blanks or comments after it: 'a DESC'
        // becomes 'a DESC NULLS FIRST'.
        Clause &c = clauses_.back();
        c.itemEnd = out_.size();
        if (word.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            c.descending = true;
        else if (word.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
            c.descending = false;
        else if (word.compare(QLatin1String("NULLS"), Qt::CaseInsensitive) == 0)
            c.nullsWritten = true;
    }

private:
    // itemEnd stays -1 until a token of the current item is written, so an empty item gets nothing
    // inserted.
    struct Clause {
        int depth;
        qsizetype itemEnd = -1;
        bool descending = false;
        bool nullsWritten = false;
    };
    // Inserts the default placement unless the item wrote NULLS itself, then resets the clause for
    // the next item but keeps its depth. Example: ORDER BY a, b DESC gives 'a NULLS LAST, b DESC
    // NULLS FIRST'.
    void finishItem(Clause &c)
    {
        if (c.itemEnd >= 0 && !c.nullsWritten)
            out_.insert(c.itemEnd, c.descending ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST"));
        c = Clause{c.depth};
    }

    QString &out_;
    std::vector<Clause> clauses_;
};

// Holds one statement's tokens and translates them; every method is const, and only the
// column-type cache changes.
class Translator {
public:
    // Tokenizes strictly here, so an unterminated literal, comment or quoted name throws before
    // any translation; sql_ is a view, so the caller's string must outlive the Translator.
    Translator(QStringView sql, const ColumnTypeLookup &columnTypes)
        : sql_(sql), toks_(tokenize(sql, true)), n_(int(toks_.size())), columnTypes_(columnTypes)
    {
    }

    QStringList translate() const;

private:
    // A dotted name as written: parts are Word or Quoted tokens joined by adjacent dots,
    // possibly ending in ".*".
    struct Chain {
        // parts holds the token indexes of the name parts; end is one past the last token the
        // chain took, so a star chain ends after the *.
        QVarLengthArray<int, 4> parts;
        int end = 0;  // token after the name
        bool star = false;
    };

    QStringView text(int i) const { return sql_.mid(toks_[size_t(i)].pos, toks_[size_t(i)].len); }
    Kind kind(int i) const { return toks_[size_t(i)].kind; }
    bool significant(int i) const { return kind(i) != Kind::Space && kind(i) != Kind::Comment; }

    // Returns e when the range holds only blanks and comments, which callers read as nothing
    // there.
    int firstSig(int b, int e) const
    {
        while (b < e && !significant(b))
            ++b;
        return b;
    }
    int nextSig(int i, int e) const { return firstSig(i + 1, e); }

    // The index checks let callers pass e, or -1 from sigBefore, without testing first.
    bool isWord(int i, int e, QLatin1String word) const
    {
        return i >= 0 && i < e && kind(i) == Kind::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isAnyWord(int i, int e, std::initializer_list<const char *> words) const
    {
        for (const char *w : words) {
            if (isWord(i, e, QLatin1String(w)))
                return true;
        }
        return false;
    }
    bool isOp(int i, int e, QLatin1String op) const
    {
        return i >= 0 && i < e && kind(i) == Kind::Op && text(i) == op;
    }

    int statementEnd(int b, int e) const;
    int matchingParen(int open, int e) const;
    QStringList block(int begin) const;
    QStringList statement(int b, int e, bool inBlock) const;
    QStringList create(int b, int e, int first) const;
    QString createSequence(int name, int e) const;
    QString procedureCall(int first, int e) const;
    QString rewrite(int b, int e, Shape shape) const;
    bool rewriteWord(QString &out, int i, int e, int prevSig, Shape shape, int &next) const;
    void rewriteOp(QString &out, int i, int e) const;

    Chain readChain(int i, int e) const;
    void appendChain(QString &out, const Chain &chain, int e) const;
    QString partName(int part) const;
    QString dottedName(const Chain &chain, int count) const;
    bool isHostSchema(int part) const;

    // Expressions, for rewriting a || b with Oracle's precedence and NULL handling.
    struct Extent {
        int start;
        int end;  // one past the last token
    };
    bool isWordOperand(int i, int e) const;
    bool endsOperand(int i) const;
    int sigBefore(int i, int b) const;
    int operandStart(int last, int b) const;
    int operandEnd(int first, int e) const;
    std::optional<Extent> concatenationAround(int op, int b, int e) const;
    std::vector<Extent> concatenations(int b, int e) const;
    QString concatenation(const Extent &x) const;
    QString term(int b, int e) const;

    // Column references, for reading a text literal as a date where it meets a DATE column.
    struct FromItem {
        QString sql;        // SQLite text of a table or view name, or of a subquery in parentheses
        QString qualifier;  // its alias, or the table's name
    };
    // Item expects a table or '(', Subquery is inside one, Alias expects an optional alias, Rest
    // skips join conditions, and None is outside a FROM list.
    enum class FromState { None, Item, Subquery, Alias, Rest };
    // One query level at one parenthesis depth, with the items of its FROM list in order;
    // subqueryStart is the output position where a subquery item began.
    struct Scope {
        int depth = 0;
        std::vector<FromItem> items;
        FromState state = FromState::None;
        qsizetype subqueryStart = -1;
    };
    // Like: the column is the left side of LIKE; Argument: it is the sole argument of UPPER, LOWER
    // or TO_CHAR.
    enum class TextUse { None, Like, Argument };
    struct ColumnUse {
        QVarLengthArray<int, 4> literals;  // string literals compared with the column
        TextUse text = TextUse::None;
    };
    bool isColumnReference(int i, int e) const;
    ColumnUse columnUse(const Chain &chain, int before, int e) const;
    bool isDateColumn(const Chain &chain, const std::vector<Scope> &scopes) const;
    bool isComparison(int i, int e) const;

    // Triggers that keep a new table's NUMBER(p,s) columns as Oracle stores them.
    QStringList numberTriggers(int table, int e, bool temporary) const;

    QStringView sql_;
    std::vector<Token> toks_;
    int n_;
    ColumnTypeLookup columnTypes_;
    // Filled on first use in isDateColumn, keyed by FROM item text, so the lookup runs once per
    // distinct item.
    mutable QHash<QString, ColumnTypes> knownColumnTypes_;
};

QStringList Translator::translate() const
{
    const int first = firstSig(0, n_);
    if (first == n_)
        return {};
    // Text starting with BEGIN is an anonymous block; block checks its END and what follows it.
    if (isWord(first, n_, QLatin1String("BEGIN")))
        return block(first);
    if (isWord(first, n_, QLatin1String("DECLARE")))
        fail(QStringLiteral("PL/SQL DECLARE is not supported"));

    // statementEnd skips semicolons inside parentheses; without a semicolon it returns n_, and the
    // whole text is one statement.
    const int semi = statementEnd(first, n_);
    QStringList result = statement(0, semi, false);
    if (semi < n_) {
        // After the first statement only a '/' and blanks may follow, so 'SELECT 1 FROM DUAL;'
        // followed by a line holding '/' gives one statement.
        int rest = nextSig(semi, n_);
        if (isOp(rest, n_, QLatin1String("/")))  // SQL*Plus run command
            rest = nextSig(rest, n_);
        if (rest < n_)
            fail(QStringLiteral("more than one statement outside a PL/SQL block is not supported: "
                                "text after the first statement: %1")
                     .arg(sql_.mid(toks_[size_t(rest)].pos).toString().simplified()));
    }
    return result;
}

// A stray ')' takes depth below zero, and a ';' there still ends the statement because the test is
// depth <= 0.
int Translator::statementEnd(int b, int e) const
{
    int depth = 0;
    for (int i = b; i < e; ++i) {
        if (kind(i) != Kind::Op)
            continue;
        const QStringView t = text(i);
        if (t == u'(')
            ++depth;
        else if (t == u')')
            --depth;
        else if (t == u';' && depth <= 0)
            return i;
    }
    return e;
}

// The '(' at open takes depth to 1 and its matching ')' back to 0; running off the end throws.
int Translator::matchingParen(int open, int e) const
{
    int depth = 0;
    for (int i = open; i < e; ++i) {
        if (isOp(i, e, QLatin1String("(")))
            ++depth;
        else if (isOp(i, e, QLatin1String(")")) && --depth == 0)
            return i;
    }
    fail(QStringLiteral("unbalanced parentheses in SQL"));
}

// An anonymous block that is a plain list of statements becomes those statements.
QStringList Translator::block(int begin) const
{
    QStringList out;
    // Each pass reads one statement, skips an empty one or reaches END.
    int i = nextSig(begin, n_);
    for (;;) {
        if (i >= n_)
            fail(QStringLiteral("PL/SQL block without END"));
        if (isWord(i, n_, QLatin1String("END"))) {
            int j = nextSig(i, n_);
            // One more Word after END is its label; after that only ';', '/' and blanks may
            // remain.
            if (j < n_ && kind(j) == Kind::Word)  // END label
                j = nextSig(j, n_);
            if (isOp(j, n_, QLatin1String(";")))
                j = nextSig(j, n_);
            if (isOp(j, n_, QLatin1String("/")))
                j = nextSig(j, n_);
            if (j < n_)
                fail(QStringLiteral("text after the end of a PL/SQL block is not supported"));
            return out;
        }
        // Empty statements, as in ';;', are skipped.
        if (isOp(i, n_, QLatin1String(";"))) {
            i = nextSig(i, n_);
            continue;
        }
        const int semi = statementEnd(i, n_);
        // Every statement in a block needs its ';' before END; statementEnd returning n_ means it
        // has none.
        if (semi >= n_)
            fail(QStringLiteral("PL/SQL statement without ';' before END"));
        out += statement(i, semi, true);
        i = nextSig(semi, n_);
    }
}

QStringList Translator::statement(int b, int e, bool inBlock) const
{
    const int first = firstSig(b, e);
    if (first == e)
        return {};

    if (isWord(first, e, QLatin1String("DECLARE")))
        fail(QStringLiteral("PL/SQL DECLARE is not supported"));
    if (isWord(first, e, QLatin1String("MERGE")))
        fail(QStringLiteral("MERGE is not supported"));

    if (inBlock) {
        // NULL; is PL/SQL's no-op and produces no statement.
        if (isWord(first, e, QLatin1String("NULL")) && nextSig(first, e) == e)
            return {};
        if (isWord(first, e, QLatin1String("BEGIN")))
            fail(QStringLiteral("nested PL/SQL blocks are not supported"));
        // Control-flow and cursor statements are refused by their first word; the loop after it
        // also refuses := anywhere in the statement.
        if (isAnyWord(first, e, {"IF", "ELSIF", "ELSE", "LOOP", "FOR", "FORALL", "WHILE", "CASE", "EXCEPTION",
                                 "RAISE", "RETURN", "EXIT", "CONTINUE", "GOTO", "OPEN", "FETCH", "CLOSE",
                                 "EXECUTE", "PRAGMA", "PIPE"}))
            fail(QStringLiteral("PL/SQL %1 is not supported").arg(upper(text(first))));
        for (int i = first; i < e; ++i) {
            if (isOp(i, e, QLatin1String(":=")))
                fail(QStringLiteral("PL/SQL assignment (:=) is not supported"));
        }
        // Only for a statement starting with SELECT or WITH: an INTO at depth 0 is a fetch into
        // variables, while one inside parentheses is left alone.
        if (isAnyWord(first, e, {"SELECT", "WITH"})) {
            int depth = 0;
            for (int i = first; i < e; ++i) {
                if (isOp(i, e, QLatin1String("(")))
                    ++depth;
                else if (isOp(i, e, QLatin1String(")")))
                    --depth;
                else if (depth == 0 && isWord(i, e, QLatin1String("INTO")))
                    fail(QStringLiteral("SELECT ... INTO in a PL/SQL block is not supported"));
            }
        }
        // Any other statement in a block is taken as a procedure call, and procedureCall refuses
        // what is not a name with optional arguments.
        if (!isAnyWord(first, e, {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "COMMIT", "ROLLBACK",
                                  "SAVEPOINT"}))
            return {procedureCall(first, e)};
    }

    if (isAnyWord(first, e, {"COMMIT", "ROLLBACK"})) {
        // Only what the layer knows: COMMIT [WORK], ROLLBACK [WORK] and ROLLBACK [WORK] TO
        // [SAVEPOINT] name. Anything else is refused rather than read as a whole commit or
        // rollback.
        const bool commit = isWord(first, e, QLatin1String("COMMIT"));
        const QString verb = commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
        auto unknown = [&](int at) {
            fail(QStringLiteral("%1 followed by \"%2\" is not supported; the forms known are COMMIT, COMMIT WORK, "
                                "ROLLBACK, ROLLBACK WORK and ROLLBACK [WORK] TO [SAVEPOINT] name")
                     .arg(verb, sql_.mid(toks_[size_t(at)].pos, toks_[size_t(e - 1)].pos + toks_[size_t(e - 1)].len
                                                                    - toks_[size_t(at)].pos)
                                    .toString()
                                    .simplified()));
        };
        // WORK is optional after either verb; when nothing follows, the verb alone is the SQLite
        // statement.
        int i = nextSig(first, e);
        if (isWord(i, e, QLatin1String("WORK")))
            i = nextSig(i, e);
        if (i >= e)
            return {verb};
        if (commit || !isWord(i, e, QLatin1String("TO")))
            unknown(i);
        // Example: ROLLBACK WORK TO SAVEPOINT sp1 becomes ROLLBACK TO SP1; the name must be an
        // unquoted word and the last token.
        int name = nextSig(i, e);
        if (isWord(name, e, QLatin1String("SAVEPOINT")))
            name = nextSig(name, e);
        if (name >= e)
            fail(QStringLiteral("ROLLBACK TO without a savepoint name"));
        if (kind(name) != Kind::Word)
            unknown(name);
        if (nextSig(name, e) < e)
            unknown(nextSig(name, e));
        return {QStringLiteral("ROLLBACK TO ") + upper(text(name))};
    }
    if (isWord(first, e, QLatin1String("CREATE")))
        return create(b, e, first);
    // DROP SEQUENCE s becomes SELECT DROP_SEQUENCE('S'); any other DROP goes on to rewrite.
    if (isWord(first, e, QLatin1String("DROP"))) {
        const int what = nextSig(first, e);
        if (isWord(what, e, QLatin1String("SEQUENCE"))) {
            const int name = nextSig(what, e);
            if (name >= e || (kind(name) != Kind::Word && kind(name) != Kind::Quoted))
                fail(QStringLiteral("DROP SEQUENCE without a sequence name"));
            const Chain chain = readChain(name, e);
            return {QStringLiteral("SELECT DROP_SEQUENCE('%1')").arg(dottedName(chain, int(chain.parts.size())))};
        }
    }

    // A statement opening with '(' is a query in parentheses.
    Shape shape = Shape::Other;
    if (isAnyWord(first, e, {"SELECT", "WITH"}) || isOp(first, e, QLatin1String("(")))
        shape = Shape::Select;
    else if (isWord(first, e, QLatin1String("DELETE")))
        shape = Shape::Delete;
    else if (isWord(first, e, QLatin1String("UPDATE")))
        shape = Shape::Update;
    // Trimming drops the blanks before the statement and before its ';', which lies outside the
    // range.
    return {rewrite(b, e, shape).trimmed()};
}

QStringList Translator::create(int b, int e, int first) const
{
    int k = nextSig(first, e);
    // GLOBAL TEMPORARY TABLE t becomes CREATE TEMP TABLE IF NOT EXISTS t; table is the index of
    // the TABLE keyword, and rewrite takes over just after it.
    if (isWord(k, e, QLatin1String("GLOBAL"))) {
        k = nextSig(k, e);
        if (!isWord(k, e, QLatin1String("TEMPORARY")) || !isWord(nextSig(k, e), e, QLatin1String("TABLE")))
            fail(QStringLiteral("CREATE GLOBAL without TEMPORARY TABLE is not supported"));
        const int table = nextSig(k, e);
        // The ON COMMIT clause has no SQLite counterpart: a temp table lives as long as the
        // connection, as Oracle's rows live as long as the session.
        int cut = e;
        int depth = 0;
        // Cuts at the first ON COMMIT at depth 0, so those words inside the column list do not
        // count.
        for (int i = table; i < e; ++i) {
            if (isOp(i, e, QLatin1String("(")))
                ++depth;
            else if (isOp(i, e, QLatin1String(")")))
                --depth;
            else if (depth == 0 && isWord(i, e, QLatin1String("ON")) && isWord(nextSig(i, e), e, QLatin1String("COMMIT"))) {
                cut = i;
                break;
            }
        }
        return QStringList{(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS") + rewrite(table + 1, cut, Shape::Other)).trimmed()}
            + numberTriggers(nextSig(table, cut), cut, true);
    }
    // CREATE OR REPLACE [FORCE ...] VIEW v becomes two statements, DROP VIEW IF EXISTS V and then
    // CREATE VIEW with the text after VIEW, so the FORCE and EDITIONABLE words are dropped.
    if (isWord(k, e, QLatin1String("OR"))) {
        k = nextSig(k, e);
        if (!isWord(k, e, QLatin1String("REPLACE")))
            fail(QStringLiteral("CREATE OR without REPLACE is not supported"));
        k = nextSig(k, e);
        while (isAnyWord(k, e, {"FORCE", "NOFORCE", "EDITIONABLE", "NONEDITIONABLE"}))
            k = nextSig(k, e);
        if (!isWord(k, e, QLatin1String("VIEW")))
            fail(QStringLiteral("CREATE OR REPLACE %1 is not supported").arg(k < e ? upper(text(k)) : QString()));
        const int name = nextSig(k, e);
        if (name >= e || (kind(name) != Kind::Word && kind(name) != Kind::Quoted))
            fail(QStringLiteral("CREATE OR REPLACE VIEW without a view name"));
        QString viewName;
        appendChain(viewName, readChain(name, e), e);
        return {QStringLiteral("DROP VIEW IF EXISTS ") + viewName,
                (QStringLiteral("CREATE VIEW") + rewrite(k + 1, e, Shape::Other)).trimmed()};
    }
    if (isWord(k, e, QLatin1String("SEQUENCE")))
        return {createSequence(nextSig(k, e), e)};
    // These objects are refused by the word after CREATE.
    if (isAnyWord(k, e, {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE", "SYNONYM", "PUBLIC"}))
        fail(QStringLiteral("CREATE %1 is not supported").arg(upper(text(k))));
    // Any other CREATE is rewritten whole; for a table the NUMBER triggers come after it in the
    // list, once the table exists.
    QStringList statements{rewrite(b, e, Shape::Other).trimmed()};
    if (isWord(k, e, QLatin1String("TABLE")))
        statements += numberTriggers(nextSig(k, e), e, false);
    return statements;
}

// Oracle stores a NUMBER(p,s) value rounded to s decimals and refuses one with more than
// p - s digits before the point (ORA-01438). SQLite keeps what it is given, so a table with
// such columns (s other than 0) gets two triggers that store each value as Oracle would:
// after an insert, and after an update of one of those columns. `name` is the table's name
// in CREATE TABLE.
QStringList Translator::numberTriggers(int name, int e, bool temporary) const
{
    if (name >= e || (kind(name) != Kind::Word && kind(name) != Kind::Quoted))
        return {};
    const Chain chain = readChain(name, e);
    // chain.end - 1 is the name's last token, so nextSig gives the first token after the name.
    const int open = nextSig(chain.end - 1, e);
    if (!isOp(open, e, QLatin1String("(")))
        return {};  // CREATE TABLE ... AS SELECT: no declared types
    const int close = matchingParen(open, e);
    QString table;
    appendChain(table, chain, e);
    // The name goes into the literal passed to STORE_NUMBER with its parts unquoted and single
    // quotes doubled.
    const QString oracleTable = dottedName(chain, int(chain.parts.size()));

    QStringList columns, checks, stores;
    // Each pass reads one item of the column list, up to the ',' at depth 0 or the closing
    // parenthesis; end is that separator.
    for (int item = nextSig(open, e); item < close;) {
        int end = item;
        for (int depth = 0; end < close; ++end) {
            if (isOp(end, e, QLatin1String("(")))
                ++depth;
            else if (isOp(end, e, QLatin1String(")")))
                --depth;
            else if (depth == 0 && isOp(end, e, QLatin1String(",")))
                break;
        }
        const int type = nextSig(item, end);
        // An item is a column when it starts with a quoted name or with a word that is not a
        // constraint keyword.
        const bool column = kind(item) == Kind::Quoted
            || (kind(item) == Kind::Word && !isAnyWord(item, end, {"CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK"}));
        // Example: amt NUMBER(12,2) gives precision 12 and scale 2, NUMBER(*,2) gives 38 and 2,
        // and NUMBER(5,-2) gives scale -2; NUMBER(12) keeps scale 0 and adds nothing.
        if (column && isAnyWord(type, end, {"NUMBER", "NUMERIC", "DECIMAL", "DEC"}) && isOp(nextSig(type, end), end, QLatin1String("("))) {
            int k = nextSig(nextSig(type, end), end);
            bool ok = isOp(k, end, QLatin1String("*")) || (k < end && kind(k) == Kind::Number);
            const int precision = kind(k) == Kind::Number ? text(k).toInt() : 38;  // NUMBER(*, s) holds 38 digits
            int scale = 0;
            k = nextSig(k, end);
            if (isOp(k, end, QLatin1String(","))) {
                k = nextSig(k, end);
                const bool negative = isOp(k, end, QLatin1String("-"));
                if (negative)
                    k = nextSig(k, end);
                ok = ok && k < end && kind(k) == Kind::Number;
                // When the scale is not a number, ok turns false and the scale stays 0, so the
                // column is skipped.
                scale = ok ? (negative ? -1 : 1) * text(k).toInt() : 0;
                k = nextSig(k, end);
            }
            // Whole-number columns (NUMBER(p), most of them keys and codes) are left out:
            // the triggers cost every insert and update, and the values these columns get
            // are whole numbers already.
            if (ok && scale != 0 && isOp(k, end, QLatin1String(")"))) {
                // The column as written after NEW.: a quoted name keeps its quotes, and a word is
                // upper-cased as the rewritten CREATE TABLE writes it.
                const QString name = kind(item) == Kind::Quoted ? text(item).toString() : upper(text(item));
                QString oracleColumn = partName(item);
                oracleColumn = oracleTable + u'.' + oracleColumn.replace(u'\'', QLatin1String("''"));
                // Example: amt NUMBER(12,2) in table t gives STORE_NUMBER(NEW.AMT, 12, 2,
                // 'T.AMT').
                const QString stored = QStringLiteral("STORE_NUMBER(NEW.%1, %2, %3, '%4')")
                                           .arg(name)
                                           .arg(precision)
                                           .arg(scale)
                                           .arg(oracleColumn);
                columns << name;
                checks << QStringLiteral("NEW.%1 IS NOT %2").arg(name, stored);
                stores << name + QLatin1String(" = ") + stored;
            }
        }
        // After the last item end equals close, which ends the loop.
        item = end < close ? nextSig(end, e) : close;
    }
    if (columns.isEmpty())
        return {};
    // The trigger name is the table text without its double quotes, quoted as one name with a
    // suffix, e.g. "T__NUMBER_I".
    QString bare = table;
    bare.remove(u'"');
    const QString create = temporary ? QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"")
                                     : QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"");
    // The WHEN condition lets the UPDATE run only for a row where some listed column differs from
    // its stored form; the UPDATE sets every listed column of that row, found by ROWID.
    const QString body = QLatin1String(" FOR EACH ROW WHEN ") + checks.join(QLatin1String(" OR "))
        + QLatin1String(" BEGIN UPDATE ") + table + QLatin1String(" SET ") + stores.join(QLatin1String(", "))
        + QLatin1String(" WHERE ROWID = NEW.ROWID; END");
    // One trigger fires after any insert, the other only after an update of these columns.
    return {create + bare + QLatin1String("__NUMBER_I\" AFTER INSERT ON ") + table + body,
            create + bare + QLatin1String("__NUMBER_U\" AFTER UPDATE OF ") + columns.join(QLatin1String(", "))
                + QLatin1String(" ON ") + table + body};
}

QString Translator::createSequence(int name, int e) const
{
    if (name >= e || (kind(name) != Kind::Word && kind(name) != Kind::Quoted))
        fail(QStringLiteral("CREATE SEQUENCE without a sequence name"));
    const Chain chain = readChain(name, e);

    // Reads an optionally signed integer at i; false when there is none.
    auto number = [&](int &i, qlonglong &value) {
        // A sign is a separate Op token, so it is read first and put before the digits: '-' then
        // '5' parse as -5, while 1.5 or an overflowing number fails toLongLong and gives false.
        QString digits;
        if (isOp(i, e, QLatin1String("-")) || isOp(i, e, QLatin1String("+"))) {
            digits = text(i).toString();
            i = nextSig(i, e);
        }
        if (i >= e || kind(i) != Kind::Number)
            return false;
        bool ok = false;
        digits += text(i);
        value = digits.toLongLong(&ok);
        i = nextSig(i, e);
        return ok;
    };

    qlonglong start = 0, increment = 1, minValue = 0, maxValue = 0;
    bool hasStart = false, hasMin = false, hasMax = false;
    // Options start after the name and may come in any order; each branch moves i past what it
    // read.
    int i = nextSig(chain.end - 1, e);
    while (i < e) {
        const QString option = upper(text(i));
        if (option == u"START" || option == u"INCREMENT") {
            const bool isStart = option == u"START";
            i = nextSig(i, e);
            if (!isWord(i, e, QLatin1String(isStart ? "WITH" : "BY")))
                fail(QStringLiteral("CREATE SEQUENCE: %1 without %2").arg(option, isStart ? u"WITH" : u"BY"));
            i = nextSig(i, e);
            if (!number(i, isStart ? start : increment))
                fail(QStringLiteral("CREATE SEQUENCE: %1 needs an integer").arg(option));
            hasStart = hasStart || isStart;
        } else if (option == u"MINVALUE" || option == u"MAXVALUE" || option == u"CACHE") {
            // MINVALUE and MAXVALUE matter only for choosing the start, and their number is
            // optional; CACHE's number is read and dropped.
            i = nextSig(i, e);
            qlonglong v = 0;
            const bool given = number(i, v);
            if (option == u"MINVALUE" && given) {
                minValue = v;
                hasMin = true;
            } else if (option == u"MAXVALUE" && given) {
                maxValue = v;
                hasMax = true;
            }
        } else if (isAnyWord(i, e, {"NOMINVALUE", "NOMAXVALUE", "NOCACHE", "CYCLE", "NOCYCLE", "ORDER", "NOORDER",
                                    "KEEP", "NOKEEP", "SCALE", "NOSCALE", "EXTEND", "NOEXTEND", "SESSION",
                                    "GLOBAL"})) {
            // These options change nothing in the result and are skipped.
            i = nextSig(i, e);
        } else {
            fail(QStringLiteral("CREATE SEQUENCE option %1 is not supported").arg(option));
        }
    }
    if (increment == 0)
        fail(QStringLiteral("CREATE SEQUENCE: INCREMENT BY must not be 0"));
    // As Oracle: an ascending sequence starts at its minimum, a descending one at its maximum.
    if (!hasStart)
        start = increment > 0 ? (hasMin ? minValue : 1) : (hasMax ? maxValue : -1);
    // Example: CREATE SEQUENCE s INCREMENT BY -1 MAXVALUE 100 gives SELECT CREATE_SEQUENCE('S',
    // 100, -1); without MAXVALUE the start would be -1.
    return QStringLiteral("SELECT CREATE_SEQUENCE('%1', %2, %3)")
        .arg(dottedName(chain, int(chain.parts.size())))
        .arg(start)
        .arg(increment);
}

// "schema.package.procedure(args)" as a statement of a block.
QString Translator::procedureCall(int first, int e) const
{
    auto unsupported = [&]() {
        fail(QStringLiteral("PL/SQL statement is not supported: %1")
                 .arg(sql_.mid(toks_[size_t(first)].pos, toks_[size_t(e - 1)].pos + toks_[size_t(e - 1)].len
                                                                 - toks_[size_t(first)].pos)
                          .toString()
                          .simplified()));
    };
    if (kind(first) != Kind::Word && kind(first) != Kind::Quoted)
        unsupported();
    const Chain chain = readChain(first, e);
    if (chain.star)
        unsupported();

    // Parts are joined with __: pkg.proc(1) becomes SELECT PKG__PROC(1), and a bare pkg.proc
    // becomes SELECT PKG__PROC().
    QString out = QStringLiteral("SELECT ");
    for (qsizetype k = 0; k < chain.parts.size(); ++k) {
        if (k > 0)
            out += QLatin1String("__");
        out += partName(chain.parts[k]);
    }
    const int after = nextSig(chain.end - 1, e);
    if (after == e) {
        out += QLatin1String("()");
    } else if (isOp(after, e, QLatin1String("("))) {
        // The arguments must end the statement; they are rewritten together with their
        // parentheses, so binds and expressions inside are translated too.
        const int close = matchingParen(after, e);
        if (nextSig(close, e) != e)
            unsupported();
        out += rewrite(after, close + 1, Shape::Other);
    } else {
        unsupported();
    }
    return out;
}

// Reads name parts joined by '.' tokens with nothing between them, since j and j + 1 are raw token
// indexes: 'a . b' is two chains. A '.*' ends the chain.
Translator::Chain Translator::readChain(int i, int e) const
{
    Chain chain;
    chain.parts.append(i);
    int j = i + 1;
    while (j + 1 < e && isOp(j, e, QLatin1String("."))) {
        const Kind k = kind(j + 1);
        if (isOp(j + 1, e, QLatin1String("*"))) {
            chain.star = true;
            j += 2;
            break;
        }
        if (k != Kind::Word && k != Kind::Quoted)
            break;
        chain.parts.append(j + 1);
        j += 2;
    }
    chain.end = j;
    return chain;
}

// A name part as it goes into a flattened or quoted name: upper case, or as quoted.
QString Translator::partName(int part) const
{
    const QStringView t = text(part);
    // A quoted part loses its quotes and keeps its case, so "My Col" gives My Col while abc gives
    // ABC.
    if (kind(part) == Kind::Quoted)
        return t.mid(1, t.size() - 2).toString();
    return upper(t);
}

// The first count parts joined by dots, ready to sit inside a string literal.
QString Translator::dottedName(const Chain &chain, int count) const
{
    QString name;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            name += u'.';
        name += partName(chain.parts[k]);
    }
    // Doubling quotes lets the result sit inside a literal: a quoted part O'Brien becomes
    // O''Brien.
    name.replace(u'\'', QLatin1String("''"));
    return name;
}

// Only an unquoted word can name a host schema: the word tested below, in any case, or that word
// followed by an underscore and more.
bool Translator::isHostSchema(int part) const
{
    if (kind(part) != Kind::Word)
        return false;
    const QStringView t = text(part);
    return t.compare(QLatin1String("KORVA"), Qt::CaseInsensitive) == 0
        || t.startsWith(QLatin1String("KORVA_"), Qt::CaseInsensitive);
}

void Translator::appendChain(QString &out, const Chain &chain, int e) const
{
    const int count = int(chain.parts.size());
    const int last = chain.parts[count - 1];
    // s.NEXTVAL becomes NEXTVAL('S'), and a schema part before it stays in the dotted literal.
    if (!chain.star && count >= 2 && isWord(last, e, QLatin1String("NEXTVAL"))) {
        out += QLatin1String("NEXTVAL('") + dottedName(chain, count - 1) + QLatin1String("')");
        return;
    }
    if (!chain.star && count >= 2 && isWord(last, e, QLatin1String("CURRVAL")))
        fail(QStringLiteral("sequence CURRVAL is not supported"));

    // Names under a host schema are joined with __ into one SQLite name, with at most three parts,
    // or two plus .*.
    if (count >= 2 && isHostSchema(chain.parts[0])) {
        if (count > 3 || (count == 3 && chain.star))
            fail(QStringLiteral("a name with more than three parts is not supported: %1")
                     .arg(sql_.mid(toks_[size_t(chain.parts[0])].pos,
                                   toks_[size_t(chain.end - 1)].pos + toks_[size_t(chain.end - 1)].len
                                       - toks_[size_t(chain.parts[0])].pos)
                              .toString()));
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                out += QLatin1String("__");
            out += partName(chain.parts[k]);
        }
        if (chain.star)
            out += QLatin1String(".*");
        else if (count == 3 && !isOp(nextSig(chain.end - 1, e), e, QLatin1String("(")))
            out += QLatin1String("()");  // package function called without parentheses
        return;
    }

    // Other names keep their dots; words are upper-cased and quoted parts copied with their
    // quotes, matching the names this code writes in CREATE TABLE.
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out += u'.';
        const int part = chain.parts[k];
        if (kind(part) == Kind::Quoted)
            out += text(part);
        else
            appendUpper(out, text(part));
    }
    if (chain.star)
        out += QLatin1String(".*");
}

QString Translator::rewrite(int b, int e, Shape shape) const
{
    // An empty range gives empty text; the reserve leaves room for what the rewrite inserts.
    if (b >= e)
        return {};
    QString out;
    out.reserve(toks_[size_t(e - 1)].pos + toks_[size_t(e - 1)].len - toks_[size_t(b)].pos + 32);

    const int first = firstSig(b, e);
    // DELETE and UPDATE take a table alias only after AS in SQLite.
    int table = -1;
    // For DELETE [FROM] t or UPDATE t, table is the index of the target's first token.
    if (shape == Shape::Delete || shape == Shape::Update) {
        table = nextSig(first, e);
        if (shape == Shape::Delete && isWord(table, e, QLatin1String("FROM")))
            table = nextSig(table, e);
    }
    int alias = -1;
    // SQLite's SET takes bare column names: "SET e.col =" loses its qualifier.
    int depth = 0;
    bool inSet = false;
    bool setTarget = false;

    // a || b, rewritten as a whole where it starts.
    const std::vector<Extent> concatenated = concatenations(b, e);
    size_t nextConcatenation = 0;

    NullsOrder orders(out);

    // The FROM items of each query level, innermost last, and the date literals found.
    std::vector<Scope> scopes;
    // The DML target needs a level at depth 0 to be recorded in, since no SELECT opens one.
    if (table >= 0)
        scopes.push_back(Scope{});
    // Without a lookup no column is checked for DATE and no literal is changed.
    const bool readsDates = bool(columnTypes_);
    // Literals that a DATE column before them is compared with; they are wrapped when the loop
    // reaches them.
    QSet<int> dateLiterals;

    // prevSig is the last token taken, set to next - 1 after each step, so a chain or an ORDER BY
    // counts as ending at its last token.
    int prevSig = -1;
    for (int i = b; i < e;) {
        // Blanks and comments are copied as written and change no state.
        if (!significant(i)) {
            out += text(i);
            ++i;
            continue;
        }
        int next = i + 1;
        // A SET target is the first token after SET, or after a ',' at depth 0 inside SET; the
        // flag lasts one significant token.
        const bool atSetTarget = setTarget && depth == 0;
        setTarget = false;
        bool orderByItem = true;  // the token is part of an ORDER BY item at its depth

        // A ',' at the clause's depth starts a new item, and a ';' or a word that ends ORDER BY
        // closes the clause before the token is written, so the NULLS text goes before it.
        if (orders.openAt(depth)) {
            if (isOp(i, e, QLatin1String(","))) {
                orders.nextItem();
                orderByItem = false;
            } else if (isOp(i, e, QLatin1String(";"))
                       || isAnyWord(i, e, {"LIMIT", "OFFSET", "FETCH", "FOR", "UNION", "INTERSECT", "MINUS", "EXCEPT"})) {
                orders.close();
                orderByItem = false;
            }
        }
        Scope *scope = scopes.empty() || scopes.back().depth != depth ? nullptr : &scopes.back();
        // The FROM state changes before the token is handled: a ',' or JOIN makes the next name an
        // item, ON or USING skips the condition, and a clause word ends the list.
        if (scope && scope->state != FromState::None) {
            if (isOp(i, e, QLatin1String(",")) || isWord(i, e, QLatin1String("JOIN")))
                scope->state = FromState::Item;
            else if (isAnyWord(i, e, {"ON", "USING"}))
                scope->state = FromState::Rest;
            else if (isAnyWord(i, e, {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT",
                                      "CONNECT", "START", "FOR", "LIMIT", "SET", "RETURNING"}))
                scope->state = FromState::None;
        }

        // Concatenations are in start order; one starting at i is written whole and the loop jumps
        // to its end, so its tokens are not visited here.
        while (nextConcatenation < concatenated.size() && concatenated[nextConcatenation].start < i)
            ++nextConcatenation;
        if (nextConcatenation < concatenated.size() && concatenated[nextConcatenation].start == i) {
            const Extent &x = concatenated[nextConcatenation++];
            out += concatenation(x);
            next = x.end;
        } else {
            switch (kind(i)) {
            case Kind::Space:
            case Kind::Comment:
            case Kind::Number:
                out += text(i);
                break;
            case Kind::String: {
                // A literal is a date either because a DATE column before it claimed it, or,
                // checked here, because a comparison and a DATE column follow it, as in 'lit' =
                // hired.
                bool asDate = dateLiterals.contains(i);
                if (!asDate && readsDates && isComparison(nextSig(i, e), e)) {
                    // 'literal' op column
                    const int column = nextSig(nextSig(i, e), e);
                    asDate = isColumnReference(column, e) && isDateColumn(readChain(column, e), scopes);
                }
                if (asDate) {
                    // 'lit' compared with a DATE column is written TO_DATE('lit').
                    out += QLatin1String("TO_DATE(");
                    out += text(i);
                    out += u')';
                } else {
                    out += text(i);
                }
                break;
            }
            // Bind names are upper-cased, matching the names bindNames lists, so :id and :ID
            // appear as one name.
            case Kind::Bind:
                out += u':';
                appendUpper(out, text(i).mid(1));
                break;
            case Kind::Op:
                // A '(' where a FROM item is expected starts a subquery item; its text is taken
                // from the output when the depth comes back here at its ')'.
                if (scope && scope->state == FromState::Item && isOp(i, e, QLatin1String("("))) {
                    scope->state = FromState::Subquery;
                    scope->subqueryStart = out.size();
                }
                // Example: NUMBER(*, 2) is written NUMBER(38, 2).
                if (isOp(i, e, QLatin1String("*")) && isOp(prevSig, e, QLatin1String("("))
                    && isAnyWord(sigBefore(prevSig, b), e, {"NUMBER", "NUMERIC", "DECIMAL", "DEC"}))
                    out += QLatin1String("38");  // NUMBER(*, s): Oracle's 38 digits
                else
                    rewriteOp(out, i, e);
                if (isOp(i, e, QLatin1String("("))) {
                    ++depth;
                } else if (isOp(i, e, QLatin1String(")"))) {
                    // A ')' ends the ORDER BY clauses and query levels opened inside it; a
                    // subquery item at this level is then recorded with its translated text, and
                    // an alias may follow.
                    --depth;
                    orders.closeDeeperThan(depth);
                    while (!scopes.empty() && scopes.back().depth > depth)
                        scopes.pop_back();
                    if (!scopes.empty() && scopes.back().depth == depth && scopes.back().state == FromState::Subquery) {
                        scopes.back().items.push_back({out.mid(scopes.back().subqueryStart), QString()});
                        scopes.back().state = FromState::Alias;
                    }
                } else if (inSet && depth == 0 && isOp(i, e, QLatin1String(","))) {
                    setTarget = true;
                }
                break;
            case Kind::Word:
            case Kind::Quoted: {
                // SELECT starts a new query level at this depth and replaces one at the same or a
                // deeper depth, such as the previous branch of a UNION.
                if (isWord(i, e, QLatin1String("SELECT"))) {
                    while (!scopes.empty() && scopes.back().depth >= depth)
                        scopes.pop_back();
                    scopes.push_back(Scope{depth});
                    scope = &scopes.back();
                } else if (scope && isWord(i, e, QLatin1String("FROM"))) {
                    scope->state = FromState::Item;
                } else if (isWord(i, e, QLatin1String("ORDER")) && isWord(nextSig(i, e), e, QLatin1String("BY"))) {
                    // ORDER BY is written upper-case with the blanks and comments between the two
                    // words copied, and a clause opens; BY itself is no item token.
                    const int by = nextSig(i, e);
                    out += QLatin1String("ORDER");
                    for (int k = i + 1; k < by; ++k)
                        out += text(k);
                    out += QLatin1String("BY");
                    next = by + 1;
                    orders.open(depth);
                    orderByItem = false;
                    break;
                }
                // Example: DELETE emp e WHERE x = 1 becomes DELETE FROM EMP AS E WHERE X = 1.
                if (i == alias)
                    out += QLatin1String("AS ");
                // DELETE is written with FROM added when it is missing; the table comes on a later
                // step.
                if (i == first && shape == Shape::Delete) {
                    out += QLatin1String("DELETE");
                    if (!isWord(nextSig(i, e), e, QLatin1String("FROM")))
                        out += QLatin1String(" FROM");
                    break;
                }
                const Chain chain = readChain(i, e);
                // Only a single unqualified word may go to rewriteWord, so t.date or a quoted
                // "DATE" is copied as a name.
                const bool single = chain.parts.size() == 1 && !chain.star && kind(i) == Kind::Word
                    && !isOp(prevSig, e, QLatin1String("."));
                const qsizetype before = out.size();
                // Names of the FROM list are never checked as columns; a keyword is no alias, so
                // in FROM t INNER JOIN u the word INNER only ends t's alias slot.
                const bool fromItem = i == table
                    || (scope && scope->state == FromState::Item && !isWord(i, e, QLatin1String("FROM")));
                const bool fromAlias = i == alias
                    || (scope && scope->state == FromState::Alias && !isWord(i, e, QLatin1String("AS"))
                        && (kind(i) == Kind::Quoted || !isKeyword(text(i))));
                ColumnUse use;
                // When the column is not DATE, use is cleared so none of its literals or text uses
                // change.
                if (readsDates && !fromItem && !fromAlias) {
                    use = columnUse(chain, prevSig, e);
                    if ((!use.literals.isEmpty() || use.text != TextUse::None) && isColumnReference(i, e)
                        && isDateColumn(chain, scopes)) {
                        for (const int literal : use.literals)
                            dateLiterals.insert(literal);
                    } else {
                        use = ColumnUse{};
                    }
                }
                // Example: UPDATE emp e SET e.sal = 1 writes SAL = 1 here; a host-schema name
                // keeps all its parts.
                if (atSetTarget && chain.parts.size() == 2 && !chain.star && !isHostSchema(chain.parts[0])
                    && isOp(nextSig(chain.end - 1, e), e, QLatin1String("="))) {
                    const int column = chain.parts[1];
                    if (kind(column) == Kind::Quoted)
                        out += text(column);
                    else
                        appendUpper(out, text(column));
                    next = chain.end;
                } else if (use.text != TextUse::None) {
                    // A DATE column read as text reads as Oracle writes dates: 01/03/2023.
                    out += use.text == TextUse::Like ? QLatin1String("TO_CHAR(AS_DATE(") : QLatin1String("AS_DATE(");
                    appendChain(out, chain, e);
                    out += use.text == TextUse::Like ? QLatin1String("))") : QLatin1String(")");
                    next = chain.end;
                } else if (!single || !rewriteWord(out, i, e, prevSig, shape, next)) {
                    // Words rewriteWord leaves, and every multi-part or quoted name, go through
                    // appendChain, which also handles NEXTVAL and host-schema names.
                    appendChain(out, chain, e);
                    next = chain.end;
                }
                // A FROM item's qualifier defaults to its last name part, and for a host-schema
                // item to its flattened text; a following alias replaces it.
                if (fromItem && scope) {
                    scope->items.push_back({out.mid(before), partName(chain.parts.back())});
                    if (isHostSchema(chain.parts[0]))
                        scope->items.back().qualifier = out.mid(before);
                    scope->state = FromState::Alias;
                } else if (fromAlias && scope && !scope->items.empty()) {
                    scope->items.back().qualifier = partName(i);
                    scope->state = FromState::Rest;
                } else if (scope && scope->state == FromState::Alias && !isWord(i, e, QLatin1String("AS"))) {
                    scope->state = FromState::Rest;
                }
                // Only a SET or WHERE at depth 0 changes inSet, so those words in a subquery do
                // not.
                if (shape == Shape::Update && depth == 0) {
                    if (isWord(i, e, QLatin1String("SET")))
                        inSet = setTarget = true;
                    else if (isWord(i, e, QLatin1String("WHERE")))
                        inSet = false;
                }
                // The word after the DML target is its alias unless it is one of these clause
                // words; marking it makes that step write AS before it.
                if (i == table) {
                    const int after = nextSig(chain.end - 1, e);
                    if (after < e && kind(after) == Kind::Word
                        && !isAnyWord(after, e, {"WHERE", "SET", "AS", "RETURNING", "RETURN", "LOG"}))
                        alias = after;
                }
                break;
            }
            }
        }
        // Each written token of an item moves the item's end; other tokens pass an empty view, so
        // only the words DESC, ASC and NULLS change the flags.
        if (orderByItem && orders.openAt(depth))
            orders.written(kind(i) == Kind::Word ? text(i) : QStringView());
        prevSig = next - 1;
        i = next;
    }
    // Clauses still open at the end get their last item's NULLS text.
    orders.closeAll();
    return out;
}

// --- a || b -------------------------------------------------------------------------------

bool Translator::isWordOperand(int i, int e) const
{
    // A keyword is no operand, while NULL, SYSDATE and function names are, since they are not in
    // the keyword list.
    return i >= 0 && i < e && ((kind(i) == Kind::Word && !isKeyword(text(i))) || kind(i) == Kind::Quoted);
}

// The token can be the last of an operand: a sign after it is a binary operator.
bool Translator::endsOperand(int i) const
{
    if (i < 0)
        return false;
    switch (kind(i)) {
    case Kind::String:
    case Kind::Number:
    case Kind::Bind:
    case Kind::Quoted:
        return true;
    case Kind::Word:
        // END is the one keyword that closes an operand, the end of a CASE expression.
        return !isKeyword(text(i)) || isWord(i, n_, QLatin1String("END"));
    case Kind::Op:
        return isOp(i, n_, QLatin1String(")"));
    default:
        return false;
    }
}

int Translator::sigBefore(int i, int b) const
{
    // Returns -1 when only blanks lie between b and i, which isOp and isWord read as no token.
    for (int k = i - 1; k >= b; --k) {
        if (significant(k))
            return k;
    }
    return -1;
}

// The first token of the operand whose last token is `last`, reading leftwards no further
// than b; -1 when `last` ends no operand.
int Translator::operandStart(int last, int b) const
{
    if (last < b)
        return -1;
    int start = -1;
    // Walks back over name.name pairs with nothing between them, so for a.b.c it returns the index
    // of a.
    auto chainStart = [&](int k) {
        while (k - 2 >= b && isOp(k - 1, n_, QLatin1String(".")) && (kind(k - 2) == Kind::Word || kind(k - 2) == Kind::Quoted))
            k -= 2;
        return k;
    };
    // Example: for f(x, y) the last token ')' leads back to '(' and then to f, the name of the
    // call.
    if (isOp(last, n_, QLatin1String(")"))) {
        int depth = 0;
        for (int k = last; k >= b; --k) {
            if (isOp(k, n_, QLatin1String(")")))
                ++depth;
            else if (isOp(k, n_, QLatin1String("(")) && --depth == 0) {
                start = k;
                break;
            }
        }
        if (start < 0)
            return -1;
        const int name = sigBefore(start, b);
        if (isWordOperand(name, n_))  // a function call
            start = chainStart(name);
    } else if (isWord(last, n_, QLatin1String("END"))) {
        // Counts END and CASE at parenthesis depth 0 backwards, so a nested CASE stays inside: the
        // CASE that balances the last END starts the operand.
        int nesting = 0;
        int depth = 0;
        for (int k = last; k >= b; --k) {
            if (isOp(k, n_, QLatin1String(")")))
                ++depth;
            else if (isOp(k, n_, QLatin1String("(")))
                --depth;
            else if (depth == 0 && isWord(k, n_, QLatin1String("END")))
                ++nesting;
            else if (depth == 0 && isWord(k, n_, QLatin1String("CASE")) && --nesting == 0) {
                start = k;
                break;
            }
        }
        if (start < 0)
            return -1;
    } else if (kind(last) == Kind::String) {
        const int p = sigBefore(last, b);
        // A literal after DATE or TIMESTAMP forms one operand with that word.
        start = isAnyWord(p, n_, {"DATE", "TIMESTAMP"}) ? p : last;
    } else if (kind(last) == Kind::Number || kind(last) == Kind::Bind) {
        start = last;
    } else if (isWordOperand(last, n_)) {
        start = chainStart(last);
    } else {
        return -1;
    }
    // Signs in front of the operand that no operand precedes are its own.
    for (int p = sigBefore(start, b); (isOp(p, n_, QLatin1String("-")) || isOp(p, n_, QLatin1String("+")))
                                    && !endsOperand(sigBefore(p, b));
         p = sigBefore(start, b))
        start = p;
    // Example: in x * -1 || y the operand ending at 1 starts at '-', because '*' before it ends no
    // operand; in x - 1 the '-' stays binary.
    return start;
}

// One past the last token of the operand that starts at `first`; -1 when none starts there.
int Translator::operandEnd(int first, int e) const
{
    // Leading signs belong to the operand, so -b ends after b.
    int i = first;
    while (isOp(i, e, QLatin1String("-")) || isOp(i, e, QLatin1String("+")))
        i = nextSig(i, e);
    if (i >= e)
        return -1;
    if (isOp(i, e, QLatin1String("(")))
        return matchingParen(i, e) + 1;
    if (isWord(i, e, QLatin1String("CASE"))) {
        int nesting = 0;
        int depth = 0;
        for (int k = i; k < e; ++k) {
            if (isOp(k, e, QLatin1String("(")))
                ++depth;
            else if (isOp(k, e, QLatin1String(")")))
                --depth;
            else if (depth == 0 && isWord(k, e, QLatin1String("CASE")))
                ++nesting;
            else if (depth == 0 && isWord(k, e, QLatin1String("END")) && --nesting == 0)
                return k + 1;
        }
        return -1;
    }
    // DATE 'lit' and TIMESTAMP 'lit' are read as one operand.
    if (isAnyWord(i, e, {"DATE", "TIMESTAMP"}) && nextSig(i, e) < e && kind(nextSig(i, e)) == Kind::String)
        return nextSig(i, e) + 1;
    if (kind(i) == Kind::String || kind(i) == Kind::Number || kind(i) == Kind::Bind)
        return i + 1;
    if (isWordOperand(i, e)) {
        const Chain chain = readChain(i, e);
        if (chain.star)
            return -1;
        const int after = nextSig(chain.end - 1, e);
        // A name followed by '(' is a call and ends after its matching ')'; a.* is no operand.
        return isOp(after, e, QLatin1String("(")) ? matchingParen(after, e) + 1 : chain.end;
    }
    return -1;
}

// These operators join operands into one || expression; a comparison, AND or a comma ends it.
bool isArithmetic(QStringView op)
{
    return op == u"||" || op == u"+" || op == u"-" || op == u"*" || op == u"/";
}

// The whole expression of + - * / || operands around the || at `op`.
std::optional<Translator::Extent> Translator::concatenationAround(int op, int b, int e) const
{
    Extent x{-1, -1};
    // Walks left operand by operand while an arithmetic operator precedes, then right the same
    // way; any operand that cannot be read leaves this || as it is. Example: in a + b || c = d the
    // extent runs from a to c.
    for (int last = sigBefore(op, b);;) {
        const int start = operandStart(last, b);
        if (start < 0)
            return std::nullopt;
        x.start = start;
        const int before = sigBefore(start, b);
        if (before < 0 || kind(before) != Kind::Op || !isArithmetic(text(before)))
            break;
        last = sigBefore(before, b);
    }
    for (int firstToken = nextSig(op, e);;) {
        const int end = operandEnd(firstToken, e);
        if (end < 0)
            return std::nullopt;
        x.end = end;
        const int after = firstSig(end, e);
        if (after >= e || kind(after) != Kind::Op || !isArithmetic(text(after)))
            break;
        firstToken = nextSig(after, e);
    }
    return x;
}

// The outermost concatenations of the range, by start.
std::vector<Translator::Extent> Translator::concatenations(int b, int e) const
{
    std::vector<Extent> found;
    for (int k = b; k < e; ++k) {
        if (isOp(k, e, QLatin1String("||"))) {
            if (const auto x = concatenationAround(k, b, e))
                found.push_back(*x);
        }
    }
    // Sorting by start, longer first, puts each outermost extent before the extents nested in it,
    // which the loop then drops; those are handled when term rewrites the outer terms. Example: a
    // || (b || c) keeps only the outer extent.
    std::sort(found.begin(), found.end(),
              [](const Extent &a, const Extent &c) { return a.start != c.start ? a.start < c.start : a.end > c.end; });
    std::vector<Extent> outermost;
    for (const Extent &x : found) {
        if (outermost.empty() || x.start >= outermost.back().end)
            outermost.push_back(x);
    }
    return outermost;
}

// Oracle reads + - || from left to right at one level, after * and /: a - b || c is
// (a - b) || c. Each || becomes CONCAT, which takes NULL as empty text.
QString Translator::concatenation(const Extent &x) const
{
    QString result;
    int termStart = x.start;
    QStringView pending;  // the operator before the term being read
    // Folds from the left: + and - are appended as text, while || wraps what has been built so
    // far. Example: a - b || c gives CONCAT(a - b, c).
    auto addTerm = [&](int termEnd) {
        const QString t = term(termStart, termEnd);
        if (pending.isEmpty())
            result = t;
        else if (pending == u"||")
            result = QLatin1String("CONCAT(") + result + QLatin1String(", ") + t + u')';
        else
            result += u' ' + pending.toString() + u' ' + t;
    };
    for (int i = operandEnd(x.start, x.end); i >= 0;) {
        const int op = firstSig(i, x.end);
        if (op >= x.end)
            break;
        const QStringView sign = text(op);
        // * and / do not split terms, so a * b || c gives CONCAT(a * b, c) with the product
        // rewritten inside its term.
        if (sign == u"||" || sign == u"+" || sign == u"-") {
            addTerm(op);
            pending = sign;
            termStart = op + 1;
        }
        // The next operand starts after the operator; at the extent's end firstSig finds no
        // operator and the loop breaks.
        i = operandEnd(nextSig(op, x.end), x.end);
    }
    // Without an operator read the only term would be the whole expression again, which
    // would be translated as this concatenation again, without end.
    if (pending.isEmpty())
        fail(QStringLiteral("an expression with || + - whose operands cannot be read"));
    addTerm(x.end);
    return result;
}

// A term of a concatenation, translated, without the blanks around it.
QString Translator::term(int b, int e) const
{
    // Each term is a full rewrite of its range, so nested concatenations, names and literals in it
    // are translated.
    QString t = rewrite(b, e, Shape::Other).trimmed();
    // Trailing blanks are stepped over to see whether the term ends in a -- comment, whose closing
    // newline trimmed has removed.
    int last = e - 1;
    while (last >= b && kind(last) == Kind::Space)
        --last;
    if (last >= b && kind(last) == Kind::Comment && text(last).startsWith(QLatin1String("--")))
        t += u'\n';  // what follows must not end up in the comment
    return t;
}

// --- text literals against DATE columns ---------------------------------------------------

bool Translator::isComparison(int i, int e) const
{
    // Both != and ^= count; rewriteOp later writes ^= as <>.
    if (i < 0 || i >= e || kind(i) != Kind::Op)
        return false;
    const QStringView op = text(i);
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"^=" || op == u"<" || op == u"<=" || op == u">"
        || op == u">=";
}

// A name that reads a column: "C" or "Q.C", not a function, keyword or pseudo-column.
bool Translator::isColumnReference(int i, int e) const
{
    // SYSDATE, USER, NULL and the words that start DATE and TIMESTAMP literals read no column.
    if (!isWordOperand(i, e) || isAnyWord(i, e, {"SYSDATE", "USER", "NULL", "DATE", "TIMESTAMP"}))
        return false;
    const Chain chain = readChain(i, e);
    // A three-part name, a star or a host-schema-qualified name is not taken as a column.
    if (chain.star || chain.parts.size() > 2 || (chain.parts.size() == 2 && isHostSchema(chain.parts[0])))
        return false;
    return !isOp(nextSig(chain.end - 1, e), e, QLatin1String("("));
}

// How the column at chain meets text: the string literals it is compared with, or LIKE
// or a text function around it.
Translator::ColumnUse Translator::columnUse(const Chain &chain, int before, int e) const
{
    ColumnUse use;
    const int after = nextSig(chain.end - 1, e);
    int j = after;
    // NOT is stepped over, so col NOT BETWEEN 'a' AND 'b', col NOT IN ('a') and col NOT LIKE x
    // count too.
    if (isWord(j, e, QLatin1String("NOT")))
        j = nextSig(j, e);
    auto literal = [&](int k) { return k < e && kind(k) == Kind::String; };
    if (isComparison(j, e)) {
        if (literal(nextSig(j, e)))
            use.literals.append(nextSig(j, e));
    } else if (isWord(j, e, QLatin1String("BETWEEN"))) {
        const int low = nextSig(j, e);
        const int conjunction = nextSig(low, e);
        const int high = nextSig(conjunction, e);
        if (literal(low))
            use.literals.append(low);
        if (isWord(conjunction, e, QLatin1String("AND")) && literal(high))
            use.literals.append(high);
    } else if (isWord(j, e, QLatin1String("IN")) && isOp(nextSig(j, e), e, QLatin1String("("))) {
        // IN keeps its literals only when the list holds nothing but string literals and commas;
        // any other element, as in IN ('a', :b), clears them all.
        for (int k = nextSig(nextSig(j, e), e);; k = nextSig(nextSig(k, e), e)) {
            if (!literal(k)) {
                use.literals.clear();
                break;
            }
            use.literals.append(k);
            const int separator = nextSig(k, e);
            if (isOp(separator, e, QLatin1String(")")))
                break;
            if (!isOp(separator, e, QLatin1String(","))) {
                use.literals.clear();
                break;
            }
        }
    } else if (isWord(j, e, QLatin1String("LIKE"))) {
        use.text = TextUse::Like;
    }
    // Example: in UPPER(hired) the column is an Argument, and rewrite then writes
    // UPPER(AS_DATE(HIRED)).
    if (isOp(before, e, QLatin1String("(")) && isOp(after, e, QLatin1String(")"))
        && isAnyWord(sigBefore(before, 0), e, {"UPPER", "LOWER", "TO_CHAR"}))
        use.text = TextUse::Argument;
    return use;
}

// Whether the column a chain names is declared DATE, in the innermost query level that
// has a column of that name.
bool Translator::isDateColumn(const Chain &chain, const std::vector<Scope> &scopes) const
{
    // A qualified name matches only items whose qualifier equals it in any case; an unqualified
    // one is checked against every item.
    const QString qualifier = chain.parts.size() == 2 ? partName(chain.parts[0]) : QString();
    const QString column = partName(chain.parts.back()).toUpper();
    for (auto level = scopes.rbegin(); level != scopes.rend(); ++level) {
        for (const FromItem &item : level->items) {
            if (!qualifier.isEmpty() && item.qualifier.compare(qualifier, Qt::CaseInsensitive) != 0)
                continue;
            // The lookup runs once per distinct item text, and its answer is cached even when it
            // has no columns.
            auto known = knownColumnTypes_.constFind(item.sql);
            if (known == knownColumnTypes_.constEnd())
                known = knownColumnTypes_.insert(item.sql, columnTypes_(item.sql));
            // The first item, innermost level first, that has the column decides, so an inner
            // query's column hides an outer one of the same name.
            if (const auto type = known->constFind(column); type != known->constEnd())
                return isDateType(*type);
        }
    }
    return false;
}

// Keywords that need more than upper-casing. Returns false to let the caller copy the word.
bool Translator::rewriteWord(QString &out, int i, int e, int prevSig, Shape shape, int &next) const
{
    // Most words are none of these: one look at the first letter lets them through.
    switch (text(i).front().toUpper().unicode()) {
    // These are the first letters of the words handled below: BYTE, CHAR, CONNECT, DATE, FOR,
    // FROM, GREATEST, LEAST, MINUS, ROWNUM, SYSDATE and USER.
    case u'B': case u'C': case u'D': case u'F': case u'G': case u'L': case u'M': case u'R': case u'S': case u'U':
        break;
    default:
        return false;
    }
    const int after = nextSig(i, e);
    auto is = [&](const char *word) { return isWord(i, e, QLatin1String(word)); };

    if (is("SYSDATE") || is("USER")) {
        // A following '(' leaves the word to be copied as a call.
        if (isOp(after, e, QLatin1String("(")))
            return false;
        // Example: DEFAULT SYSDATE becomes DEFAULT (SYSDATE()).
        const QLatin1String call = is("USER") ? QLatin1String("USER()") : QLatin1String("SYSDATE()");
        // A column default that is an expression goes in parentheses in SQLite.
        if (isWord(prevSig, e, QLatin1String("DEFAULT"))) {
            out += u'(';
            out += call;
            out += u')';
        } else {
            out += call;
        }
        return true;
    }
    if (is("MINUS")) {
        out += QLatin1String("EXCEPT");
        return true;
    }
    if (is("ROWNUM"))
        fail(QStringLiteral("ROWNUM is not supported"));
    if (is("CONNECT") && isWord(after, e, QLatin1String("BY")))
        fail(QStringLiteral("CONNECT BY is not supported"));
    // In a query, FOR UPDATE and everything after it are dropped: next = e ends the rewrite.
    if (is("FOR") && shape == Shape::Select && isWord(after, e, QLatin1String("UPDATE"))) {
        // SQLite locks the whole database on write; the row locks have nothing to add.
        chopSpaces(out);
        next = e;
        return true;
    }
    // FROM DUAL is dropped only when the statement or subquery ends after it or a clause word
    // follows, so SELECT 1 FROM DUAL WHERE x = 1 becomes SELECT 1 WHERE X = 1; DUAL.x or other
    // text after it keeps it.
    if (is("FROM") && isWord(after, e, QLatin1String("DUAL")) && !isOp(after + 1, e, QLatin1String("."))) {
        const int then = nextSig(after, e);
        if (then == e || isOp(then, e, QLatin1String(")"))
            || isAnyWord(then, e, {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT", "EXCEPT", "FOR"})) {
            // SQLite selects without FROM; this keeps DUAL out of the schema's concerns.
            chopSpaces(out);
            next = after + 1;
            return true;
        }
        return false;
    }
    // DATE 'lit' becomes TO_DATE('lit', 'YYYY-MM-DD').
    if (is("DATE") && after < e && kind(after) == Kind::String) {
        out += QLatin1String("TO_DATE(");
        out += text(after);
        out += QLatin1String(", 'YYYY-MM-DD')");
        next = after + 1;
        return true;
    }
    if ((is("GREATEST") || is("LEAST")) && isOp(after, e, QLatin1String("("))) {
        // SQLite's multi-argument max/min: NULL when any argument is NULL, as Oracle's.
        out += is("GREATEST") ? QLatin1String("MAX") : QLatin1String("MIN");
        return true;
    }
    // Only a CHAR or BYTE between a number and ')' is dropped, so CHAR as a type name is kept.
    if ((is("CHAR") || is("BYTE")) && prevSig >= 0 && kind(prevSig) == Kind::Number
        && isOp(after, e, QLatin1String(")"))) {
        chopSpaces(out);  // VARCHAR2(100 CHAR): SQLite takes only numbers in a type's parentheses
        return true;
    }
    return false;
}

void Translator::rewriteOp(QString &out, int i, int e) const
{
    const QStringView op = text(i);
    // Example: a/b becomes a * 1.0 / b; a blank is added only where the output or the next token
    // does not already give one.
    if (op == u'/') {
        // Oracle's NUMBER division is never integer division.
        if (!out.isEmpty() && !isSpace(out.back().unicode()))
            out += u' ';
        out += QLatin1String("* 1.0 /");
        if (i + 1 < e && kind(i + 1) != Kind::Space)
            out += u' ';
        return;
    }
    if (op == u'(') {
        // '(' '+' ')', with or without blanks, is refused here before the '(' is written.
        const int plus = nextSig(i, e);
        if (isOp(plus, e, QLatin1String("+")) && isOp(nextSig(plus, e), e, QLatin1String(")")))
            fail(QStringLiteral("Oracle outer join (+) is not supported: write it as an ANSI join "
                                "(LEFT JOIN table ON condition)"));
    } else if (op == QLatin1String(":=")) {
        fail(QStringLiteral("PL/SQL assignment (:=) is not supported"));
    } else if (op == QLatin1String("=>")) {
        fail(QStringLiteral("named arguments (=>) are not supported"));
    } else if (op == QLatin1String("^=")) {
        // ^= becomes <>; any other operator not refused above is copied unchanged.
        out += QLatin1String("<>");
        return;
    }
    out += op;
}

}  // namespace

// Each call builds a fresh Translator, so the column-type cache lives for one translation; empty
// or blank input gives an empty list.
QStringList DialectTranslator::toSqlite(const QString &oracleSql, const ColumnTypeLookup &columnTypes)
{
    return Translator(oracleSql, columnTypes).translate();
}

// Bind names come in order of first use, upper-cased without the colon and without duplicates:
// ':id = :ID or :x' gives ID, X. The lenient scan means unterminated text does not throw, and
// binds inside literals or comments are not counted.
QStringList DialectTranslator::bindNames(const QString &oracleSql)
{
    const QStringView sql(oracleSql);
    QStringList names;
    for (const Token &tok : tokenize(sql, false)) {
        if (tok.kind != Kind::Bind)
            continue;
        const QString name = upper(sql.mid(tok.pos + 1, tok.len - 1));
        if (!names.contains(name))
            names += name;
    }
    return names;
}

}  // namespace korva::db
