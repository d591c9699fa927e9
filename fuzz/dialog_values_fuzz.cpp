// A value typed into the lookup or the filter dialog, put into the statement a list window
// runs the way the dialogs put it: the lookup's predicate (TF_PesquisaGlobal5::Predicado)
// and the filter's quoted literals (clauses::quotedText, with its operators' wildcards).
// The statement runs through the database layer; the text the engine itself read (seen
// through its trace) must have the structure of the same statement with a plain value:
// the same tokens, and in each place a value went exactly one string literal holding that
// value. A statement the engine refuses ran nothing and passes.
#include "framework/C_PesquisaGlobal5.h"
#include "framework/sql_clauses.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "sqlite_tokens.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace korva::fuzz {

namespace {

// How one dialog puts a value into the WHERE line, and the literal texts it means to write.
struct Shape {
    const char *name;
    std::function<QString(const QString &value)> whereLine;
    std::function<QStringList(const QString &value)> literals;
};

QString column()
{
    return clauses::quotedName(QStringLiteral("NOME"));
}

Shape lookup(const char *op)
{
    const QString o = QString::fromLatin1(op);
    return {op,
            [o](const QString &v) { return QStringLiteral("WHERE ") + column() + u' ' + TF_PesquisaGlobal5::Predicado(o, v); },
            [o](const QString &v) {
                const QString t = v.trimmed();
                if (o == QLatin1String("Contendo"))
                    return QStringList{u'%' + t + u'%'};
                if (o == QLatin1String("Iniciado"))
                    return QStringList{t + u'%'};
                if (o == QLatin1String("Finalizado"))
                    return QStringList{u'%' + t};
                return QStringList{t};
            }};
}

// The filter dialog trims each value, adds its operator's wildcards and quotes the result.
Shape filter(const char *name, const char *op, const char *before, const char *after, bool between = false)
{
    const QString o = QString::fromLatin1(op);
    const QString b = QString::fromLatin1(before);
    const QString a = QString::fromLatin1(after);
    return {name,
            [=](const QString &v) {
                const QString literal = clauses::quotedText(b + v.trimmed() + a);
                return QStringLiteral("WHERE   ") + column() + u' ' + o + u' ' + literal +
                       (between ? QStringLiteral(" AND ") + literal : QString());
            },
            [=](const QString &v) {
                const QString t = b + v.trimmed() + a;
                return between ? QStringList{t, t} : QStringList{t};
            }};
}

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all{
        lookup("="),        lookup("<"),        lookup("<="),         lookup(">"),
        lookup(">="),       lookup("<>"),       lookup("Contendo"),   lookup("Iniciado"),
        lookup("Finalizado"),
        filter("IGUAL", "=", "", ""),       filter("DIFERENTE", "<>", "", ""),   filter("MAIOR IGUAL", ">=", "", ""),
        filter("INICIADO", "LIKE", "", "%"), filter("FINALIZADO", "LIKE", "%", ""), filter("CONTENDO", "LIKE", "%", "%"),
        filter("ENTRE", "BETWEEN", "", "", true),
    };
    return all;
}

QString statement(const QString &whereLine)
{
    return QStringList{QStringLiteral("select * from ("), QStringLiteral("select CODIGO, NOME from ITEM"), QStringLiteral(")"),
                       clauses::kWhereMarker, whereLine, clauses::kOrderByMarker, QStringLiteral("ORDER BY ") + column()}
        .join(u'\n');
}

// A list's table on a private database, and the texts of the statements the engine starts.
struct Database {
    std::unique_ptr<db::Connection> connection = db::Connection::open(QStringLiteral(":memory:"));
    QList<QByteArray> started;

    Database()
    {
        connection->execute(QStringLiteral("create table ITEM (CODIGO integer, NOME varchar2(40))"));
        connection->execute(QStringLiteral("insert into ITEM values (1, 'Picanha')"));
        connection->execute(QStringLiteral("insert into ITEM values (2, 'Alcatra')"));
        sqlite3_trace_v2(
            connection->nativeHandle(), SQLITE_TRACE_STMT,
            [](unsigned, void *self, void *, void *sql) {
                static_cast<Database *>(self)->started << QByteArray(static_cast<const char *>(sql));
                return 0;
            },
            this);
    }

    // The text the engine read for the statement, or nothing when it ran none.
    QList<QByteArray> run(const QString &sql)
    {
        started.clear();
        try {
            connection->select(sql);
        } catch (const db::Error &) {
            // Refused by the engine: nothing of it ran, or it stopped on a value's content.
        }
        return started;
    }
};

Database &database()
{
    static Database d;
    return d;
}

// Whether the engine's literal holds the value. An unpaired surrogate has no UTF-8 form:
// on its way to the engine it may become '?' or one or more replacement characters, or be
// left out; every other character must arrive as itself.
bool holdsValue(const QString &engine, const QString &value)
{
    auto unpaired = [&value](qsizetype i) {
        const QChar c = value[i];
        if (c.isHighSurrogate())
            return i + 1 >= value.size() || !value[i + 1].isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !value[i - 1].isHighSurrogate();
        return false;
    };
    std::vector<qsizetype> reachable{0};  // positions in the engine's text matched so far
    for (qsizetype i = 0; i < value.size() && !reachable.empty(); ++i) {
        std::vector<qsizetype> next;
        for (const qsizetype j : reachable) {
            if (!unpaired(i)) {
                if (j < engine.size() && engine[j] == value[i])
                    next.push_back(j + 1);
                continue;
            }
            next.push_back(j);
            if (j < engine.size() && engine[j] == u'?')
                next.push_back(j + 1);
            for (qsizetype k = j; k < engine.size() && k < j + 3 && engine[k] == QChar::ReplacementCharacter; ++k)
                next.push_back(k + 1);
        }
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        reachable = std::move(next);
    }
    return std::find(reachable.begin(), reachable.end(), engine.size()) != reachable.end();
}

// The engine's UTF-8 as text, a byte order mark included (it is a character of the value).
QString engineText(const QByteArray &utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(utf8);
}

}  // namespace

void dialogValues(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const Shape &shape = shapes().at(std::size_t(in.between(0, int(shapes().size()) - 1)));
    const QString value = in.restText();

    // The same statement with a plain value gives the structure to keep.
    static std::map<const Shape *, QList<SqliteToken>> plain;
    if (!plain.count(&shape)) {
        const QList<QByteArray> ran = database().run(statement(shape.whereLine(QStringLiteral("x"))));
        require(ran.size() == 1, "the statement with a plain value runs");
        plain[&shape] = sqliteTokens(ran.first());
    }
    const QList<SqliteToken> &expected = plain[&shape];

    QString where;
    try {
        where = shape.whereLine(value);
    } catch (const std::exception &) {
        return;  // a value the dialog refuses to write into SQL
    }
    const QList<QByteArray> ran = database().run(statement(where));
    if (ran.isEmpty())
        return;
    require(ran.size() == 1, "a value runs no statement of its own");
    const QList<SqliteToken> tokens = sqliteTokens(ran.first());
    require(tokens.size() == expected.size(), "the statement keeps its tokens");
    const QStringList literals = shape.literals(value);
    qsizetype literal = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (expected[i].kind != SqliteToken::Kind::Literal) {
            require(tokens[i] == expected[i], "the statement keeps its tokens");
            continue;
        }
        require(tokens[i].kind == SqliteToken::Kind::Literal, "a value is one string literal");
        require(literal < literals.size(), "a value is one string literal");
        require(holdsValue(engineText(tokens[i].text), literals[literal++]), "the literal holds the value");
    }
}

}  // namespace korva::fuzz
