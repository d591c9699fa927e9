#pragma once
// Turns the system's SQL, written in Oracle's dialect, into SQLite statements that do the
// same thing on the bundled database. The rewriter works on tokens, so string literals,
// quoted identifiers and comments pass through untouched.
//
// What it rewrites:
//  - unquoted identifiers and keywords are upper-cased (result columns are named as Oracle
//    names them: unquoted aliases upper case, quoted ones as written);
//  - schema-qualified names: KORVA_PCP.LINHA_PRODUCAO -> KORVA_PCP__LINHA_PRODUCAO, for the
//    host's schemas (KORVA and KORVA_*); schema functions KORVA.SO_NUMERO(x) -> KORVA__SO_NUMERO(x);
//  - package functions: KORVA.PKG_KORVA.GET_EMPRESA -> KORVA__PKG_KORVA__GET_EMPRESA(),
//    with "()" added where Oracle lets a call without arguments go without parentheses;
//  - seq.NEXTVAL -> NEXTVAL('SCHEMA.SEQ'); SYSDATE -> SYSDATE(); USER -> USER();
//  - DELETE table (without FROM) -> DELETE FROM table; MINUS -> EXCEPT; ^= -> <>;
//    GREATEST/LEAST -> MAX/MIN; DATE 'yyyy-mm-dd' -> TO_DATE('yyyy-mm-dd', 'YYYY-MM-DD');
//  - "/" divides in floating point, as Oracle's NUMBER does: a / b -> a * 1.0 / b;
//  - FROM DUAL is dropped where it ends a select (SQLite selects without FROM);
//  - DELETE/UPDATE table alias -> table AS alias; UPDATE ... SET alias.col = -> SET col =;
//  - a trailing FOR UPDATE [OF ...] [NOWAIT] is dropped (SQLite locks the whole database);
//  - binds :name and :1 stay named binds, upper-cased (:EMPRESA); SQLite takes ":1" as a
//    name, so the caller binds it as "1";
//  - anonymous blocks BEGIN ... END; become the statements they run, in order (procedure
//    calls become SELECT proc(args), SCHEMA.PKG.PROC -> SELECT SCHEMA__PKG__PROC());
//    NULL; does nothing; COMMIT and ROLLBACK are returned for the caller to run;
//  - DDL: CREATE GLOBAL TEMPORARY TABLE -> CREATE TEMP TABLE IF NOT EXISTS (per-connection,
//    as Oracle's are per-session; the ON COMMIT clause is dropped), CREATE OR REPLACE VIEW ->
//    DROP VIEW IF EXISTS + CREATE VIEW, DEFAULT SYSDATE -> DEFAULT (SYSDATE()),
//    VARCHAR2(n CHAR) -> VARCHAR2(n), CREATE/DROP SEQUENCE -> SELECT CREATE_SEQUENCE('NAME',
//    start, increment) / SELECT DROP_SEQUENCE('NAME');
//  - a table's NUMBER(p,s) columns with decimals (s other than 0) get two triggers that
//    keep stored values as Oracle stores them: rounded to the scale, and ORA-01438 for a
//    value beyond the precision.
// Where Oracle's answer differs from SQLite's, the statement is written so that it gets
// Oracle's answer:
//  - a || b -> CONCAT(a, b): NULL is empty text in a concatenation ('1' || NULL is '1'),
//    with Oracle's precedence (|| binds as + and - do, left to right);
//  - ORDER BY x -> x NULLS LAST, x DESC -> x DESC NULLS FIRST (unless NULLS is written);
//  - a text literal compared with a DATE column (=, <>, <, <=, >, >=, BETWEEN, IN) is read as
//    a date in the session's format (TO_DATE('01/03/2023')); a DATE column under LIKE, UPPER,
//    LOWER or TO_CHAR reads as that text. The column is found by its declared type, through
//    the FROM items of its query (tables, views, subqueries), which the caller's
//    ColumnTypeLookup describes; without one, these comparisons stay as written.
// Names in brackets ([name]) are read as names, as SQLite reads them.
// Anything it cannot translate raises db::TranslationError naming the construct: outer joins
// written with (+) (written as ANSI joins instead: LEFT JOIN ... ON ...), CONNECT BY,
// MERGE, ROWNUM, CURRVAL, PL/SQL beyond a list of statements, several statements outside a
// block, and COMMIT or ROLLBACK with anything but WORK, or TO [SAVEPOINT] name.

#include "platform/db/error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace korva::db {

/// Declared types of the columns of a FROM item ("DATE", "NUMBER(10,3)"), by column name in
/// upper case.
using ColumnTypes = QHash<QString, QString>;
/// The ColumnTypes of a FROM item given as SQLite text (a table or view name, or a subquery
/// in parentheses); empty when the item is not known.
using ColumnTypeLookup = std::function<ColumnTypes(const QString &fromItem)>;

class DialectTranslator {
public:
    /// The SQLite statements, in order, that do what the Oracle statement or block does;
    /// none for text that is only comments or blanks. A trailing ";" is dropped.
    /// Throws TranslationError for a construct it cannot handle.
    static QStringList toSqlite(const QString &oracleSql, const ColumnTypeLookup &columnTypes = {});

    /// Names of the binds (":NAME" without the colon, upper-cased) in order of first
    /// appearance, ignoring literals and comments. Used to learn a dataset's parameters.
    /// Never throws: half-written SQL (an open literal) gives the binds before it.
    static QStringList bindNames(const QString &oracleSql);
};

}  // namespace korva::db
