#pragma once
// The Oracle built-in functions the system's SQL uses, registered as SQLite functions on a
// connection: NVL, NVL2, DECODE, TO_CHAR, TO_DATE, TO_NUMBER, TRUNC, INSTR, SUBSTR, RPAD,
// LPAD, CONCAT, UPPER, LOWER, FLOOR, CEIL, MOD, SYSDATE. Dates are day counts from
// 30/12/1899 with the time of day as fraction. Two more serve the translation:
// AS_DATE(x) marks a DATE column's value as a date, and STORE_NUMBER(x, p, s, column)
// gives x as a NUMBER(p,s) column stores it (rounded, ORA-01438 beyond the precision).
//
// Oracle's semantics are kept where the system's SQL can tell: an empty text is NULL,
// TO_CHAR writes numbers as Oracle does (".5", '#' when the format is too narrow), SUBSTR
// takes position 0 as 1, MOD by 0 gives the dividend, FLOOR/CEIL/TRUNC give integers,
// UPPER/LOWER map accented letters too.
// Where Oracle would use the session's NLS settings, these are fixed: '.' decimal and ','
// group characters, American names for MON/DAY (other languages by the NLS argument:
// NLS_DATE_LANGUAGE = AMERICAN, BRAZILIAN PORTUGUESE or SPANISH), and the date format
// "DD/MM/YYYY HH24:MI:SS" (the time left out when it is midnight) for dates turned into
// text without a format and for TO_DATE without a format.
//
// TO_CHAR(x, format) treats x as a date when it carries the date subtype (SYSDATE, TO_DATE,
// TRUNC of a date) or when the format is not a number format: a date column reads back as
// a plain number. TRUNC(x, 'unit') truncates a date; TRUNC(x) and TRUNC(x, digits) work on
// numbers, and TRUNC(x) of a day count is its day.

#include "platform/core/date_time.h"

#include <functional>

struct sqlite3;

namespace korva::db {

/// SQLite subtype of the values SYSDATE, TO_DATE and TRUNC(date, unit) return, so that a
/// result column can be told to hold a date (sqlite3_value_subtype on the column value).
/// A subtype does not survive storage in a table or a subquery.
constexpr unsigned kDateSubtype = 'D';

/// Registers the functions on one connection. Throws db::Error when SQLite refuses.
void registerOracleFunctions(sqlite3 *handle);

/// The clock SYSDATE reads: the machine's clock unless a test puts its own in place; an
/// empty function restores the machine's clock. Independent of korva::setLocalClock,
/// which moves the workstation's clock, not the server's.
void setServerClock(std::function<DayCount()> clock);
DayCount serverNow();

}  // namespace korva::db
