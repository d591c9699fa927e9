// The Oracle functions, run as SQL on an in-memory SQLite database. Results are written
// as 'text', an integer, a real as SQLite writes it (45000.0), NULL, or "error: message",
// so a case also checks the type Oracle's function would give.
#include "platform/db/oracle_functions.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>

namespace korva::db {
namespace {

constexpr DayCount kServerNow = 45000.5;  // 15/03/2023 12:00, a Wednesday

class OracleFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_EQ only ends SetUp, but gtest then skips the test body. The functions are
        // registered on this one connection. The fixed server clock makes SYSDATE and the date
        // parts that TO_DATE fills from the clock give the same values on every run.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        registerOracleFunctions(db_);
        setServerClock([] { return kServerNow; });
    }
    void TearDown() override
    {
        // An empty clock function restores the default, in which the server reads the machine's
        // clock. Without this reset, the fixed clock would leak into later tests.
        setServerClock({});
        sqlite3_close(db_);
    }

    // Runs "SELECT expression" and renders the first column in the notation of the header comment.
    // A statement that fails to prepare gives "prepare: …", which no case expects, so a mistyped
    // expression shows up as a mismatch.
    std::string eval(const std::string &expression)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, ("SELECT " + expression).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("prepare: ") + sqlite3_errmsg(db_);
        std::string result;
        // A function that raises an Oracle error makes the step fail, so its message comes back as
        // "error: ORA-…".
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            result = std::string("error: ") + sqlite3_errmsg(db_);
        } else {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_NULL: result = "NULL"; break;
            case SQLITE_TEXT: result = "'" + std::string(text) + "'"; break;
            // Integers and reals are written with SQLite's own text form, so a real always carries
            // a fraction: TO_DATE's 45000 is written "45000.0", while TRUNC(45000.75) is an
            // integer and gives "45000".
            default: result = text; break;
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

    /// The subtype of the first column of "SELECT expression".
    unsigned subtype(const std::string &expression)
    {
        sqlite3_stmt *stmt = nullptr;
        // Returns 0 both when the step yields no row and when the value carries no subtype.
        sqlite3_prepare_v2(db_, ("SELECT " + expression).c_str(), -1, &stmt, nullptr);
        unsigned result = 0;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_value_subtype(sqlite3_column_value(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }

    // One expression and the exact string that eval must return for it.
    struct Case {
        const char *expression;
        const char *expected;
    };

    // Streaming the expression into the failure message names the failing case, since all cases
    // share one test.
    void expectAll(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    }

    sqlite3 *db_ = nullptr;
};

// The NLS argument as it arrives after SQL unquoting: NLS_NUMERIC_CHARACTERS=',.'
#define NLS_COMMA "'NLS_NUMERIC_CHARACTERS='',.'''"

// Format widths include a leading sign slot. For example, '999' on 0 gives four characters, '
// 0', and a value too wide for it gives one '#' per slot. FM drops that padding, and G and D take
// their characters from the NLS argument.
TEST_F(OracleFunctions, ToCharOfNumbers)
{
    expectAll({
        {"TO_CHAR(0.5)", "'.5'"},
        {"TO_CHAR(-0.25)", "'-.25'"},
        {"TO_CHAR(1234.50)", "'1234.5'"},
        {"TO_CHAR(0.1 + 0.2)", "'.3'"},  // decimal arithmetic, as Oracle's
        {"TO_CHAR(2.675, '9.99')", "' 2.68'"},  // the decimal value rounds, not the double
        {"TO_CHAR(1234.5, '9G999D99', " NLS_COMMA ")", "' 1.234,50'"},
        {"TO_CHAR(1234.5, 'FM9G999D00', " NLS_COMMA ")", "'1.234,50'"},
        {"TO_CHAR(1234.5, '99990D00', " NLS_COMMA ")", "'  1234,50'"},  // a label layout's number field
        {"TO_CHAR(1234567.891, 'FM9,999,999.99')", "'1,234,567.89'"},
        {"TO_CHAR(0.5, '990D00')", "'   0.50'"},
        {"TO_CHAR(0.5, '9D99')", "'  .50'"},
        {"TO_CHAR(0, '999')", "'   0'"},
        {"TO_CHAR(-5, '0999')", "'-0005'"},
        {"TO_CHAR(5, 'S999')", "'  +5'"},
        {"TO_CHAR(-5, '999MI')", "'  5-'"},
        {"TO_CHAR(12, 'FM99.99')", "'12.'"},
        {"TO_CHAR(1234, '999')", "'####'"},
        {"TO_CHAR('12.5', 'FM999D0')", "'12.5'"},
        {"TO_CHAR(NULL, '999')", "NULL"},
        {"TO_CHAR('abc', '999')", "error: ORA-01722: invalid number"},
        {"TO_CHAR(12, 'FM999', 'NLS_NUMERIC_CHARACTERS=x')",
         "error: ORA-12702: invalid NLS parameter string used in SQL function"},
    });
}

TEST_F(OracleFunctions, ToNumber)
{
    // Whole results come back as integers ("12", "-150"). The empty string is NULL, not an error.
    expectAll({
        {"TO_NUMBER('12')", "12"},
        {"TO_NUMBER(' -1.5e2 ')", "-150"},
        {"TO_NUMBER('.25')", "0.25"},
        {"TO_NUMBER('1.234,5', '9G999D9', " NLS_COMMA ")", "1234.5"},
        {"TO_NUMBER('12345', '999')", "error: ORA-01722: invalid number"},
        {"TO_NUMBER('abc')", "error: ORA-01722: invalid number"},
        {"TO_NUMBER('')", "NULL"},
    });
}

TEST_F(OracleFunctions, DatesToTextAndBack)
{
    // A date is a real day count in which 45000 is 15/03/2023 and the fraction is the time of day.
    // For example, 6:30 pm is 18.5 / 24 ≈ 0.7708333333. 5/3/2023 lies ten days earlier, at 44990.
    expectAll({
        {"TO_DATE('15/03/2023', 'DD/MM/YYYY')", "45000.0"},
        {"TO_DATE('15/03/2023 12:00', 'DD-MM-YYYY HH24:MI')", "45000.5"},  // any punctuation matches
        {"TO_DATE('5/3/2023', 'DD/MM/YYYY')", "44990.0"},
        {"TO_DATE('15/03/2023', 'DD/MM/YYYY HH24:MI:SS')", "45000.0"},  // input may end early
        {"TO_DATE('15-mar-2023', 'DD-MON-YYYY')", "45000.0"},
        {"TO_DATE('15 março 2023', 'DD MONTH YYYY', 'NLS_DATE_LANGUAGE=PORTUGUESE')", "45000.0"},
        {"TO_DATE('03/15/2023 06:30 pm', 'MM/DD/YYYY HH:MI AM')", "45000.7708333333"},
        {"TO_CHAR(TO_DATE('31/12/2023 23:59:58', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
         "'31/12/2023 23:59:58'"},
        {"TO_CHAR(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 'YYYY-MM-DD')", "'2024-02-29'"},
        {"TO_CHAR(45000.75, 'DD/MM/YY HH:MI PM')", "'15/03/23 06:00 PM'"},
        {"TO_CHAR(45000, 'FMDD Month YYYY')", "'15 March 2023'"},
        {"TO_CHAR(45000.5, 'DD/MM/YYYY', " NLS_COMMA ")", "'15/03/2023'"},  // a date bound as a number, label style
        {"TO_CHAR(45000, 'Dy MON DAY', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE''')", "'Qua MAR QUARTA-FEIRA '"},
        {"TO_CHAR(45000, 'D DDD Q \"dia\" J')", "'4 074 1 dia 2460019'"},
        {"TO_CHAR(TO_DATE('15/03/2023', 'DD/MM/YYYY'))", "'15/03/2023'"},  // a date keeps its kind
        {"TO_CHAR(SYSDATE())", "'15/03/2023 12:00:00'"},
        // missing year and month come from the server's clock; RR picks the nearer century
        {"TO_CHAR(TO_DATE('10:30', 'HH24:MI'), 'DD/MM/YYYY HH24:MI')", "'01/03/2023 10:30'"},
        {"TO_CHAR(TO_DATE('01/01/49', 'DD/MM/RR'), 'YYYY')", "'2049'"},
        {"TO_CHAR(TO_DATE('01/01/50', 'DD/MM/RR'), 'YYYY')", "'1950'"},
        {"TO_DATE('31/02/2023', 'DD/MM/YYYY')", "error: ORA-01847: day of month must be between 1 and last day of month"},
        {"TO_DATE('15/13/2023', 'DD/MM/YYYY')", "error: ORA-01843: not a valid month"},
        {"TO_DATE('15/03/2023 25:00', 'DD/MM/YYYY HH24:MI')", "error: ORA-01850: hour must be between 0 and 23"},
        {"TO_DATE('xx/03/2023', 'DD/MM/YYYY')",
         "error: ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"TO_DATE('15/03/2023 10', 'DD/MM/YYYY')",
         "error: ORA-01830: date format picture ends before converting entire input string"},
        {"TO_CHAR(45000, 'DD/XX')", "error: ORA-01821: date format not recognized"},
        {"TO_DATE('', 'DD/MM/YYYY')", "NULL"},
    });
}

TEST_F(OracleFunctions, Trunc)
{
    // The date units return reals, numbered from the Wednesday 45000. 'MM' goes 14 days back to
    // the 1st of March (44986). 'YYYY' goes 73 days back to the 1st of January (44927), which
    // matches DDD 074. 'D' goes 3 days back to Sunday (44997).
    expectAll({
        {"TRUNC(45000.75)", "45000"},
        {"TRUNC(-1.5)", "-1"},
        {"TRUNC(0.29, 2)", "0.29"},  // 0.29 * 100 is 28.999... as a double
        {"TRUNC(1.299, 1)", "1.2"},
        {"TRUNC(1255, -2)", "1200"},
        {"TRUNC(45000.75, 'DD')", "45000.0"},
        {"TRUNC(45000.75, 'MM')", "44986.0"},
        {"TRUNC(45000.75, 'YYYY')", "44927.0"},
        {"TRUNC(45000.75, 'D')", "44997.0"},  // the Sunday before
        {"TO_CHAR(TRUNC(SYSDATE()))", "'15/03/2023'"},
        {"TRUNC(45000.75, 'XX')", "error: ORA-01899: bad precision specifier"},
        {"TRUNC(NULL)", "NULL"},
    });
}

TEST_F(OracleFunctions, NullsAndDecode)
{
    // The empty string counts as NULL throughout, and NVL2 tests only for nullness, so 0 counts as
    // set. In DECODE, NULL matches NULL. With no match and no default the result is NULL, and a
    // text that cannot be compared with a numeric first search raises ORA-01722.
    expectAll({
        {"NVL(NULL, 1)", "1"},
        {"NVL('', 'x')", "'x'"},
        {"NVL('a', 'x')", "'a'"},
        {"NVL2('', 'set', 'unset')", "'unset'"},
        {"NVL2(0, 'set', 'unset')", "'set'"},
        {"CONCAT(NULL, 'b')", "'b'"},
        {"CONCAT(NULL, '')", "NULL"},
        {"CONCAT(0.5, 'x')", "'.5x'"},
        {"DECODE(NULL, NULL, 'null', 'other')", "'null'"},
        {"DECODE('', NULL, 'empty is null', 'other')", "'empty is null'"},
        {"DECODE(1, NULL, 'null', 'other')", "'other'"},
        {"DECODE(2, 1, 'one', 2, 'two')", "'two'"},
        {"DECODE(3, 1, 'one', 2, 'two')", "NULL"},
        {"DECODE(3, 1, 'one', 'other')", "'other'"},
        {"DECODE('2.0', 1, 'one', 2, 'two')", "'two'"},      // a number first: compared as numbers
        {"DECODE(2.50, '2.5', 'text', 'no')", "'text'"},     // text first: compared as Oracle's text
        {"DECODE('A', 'A', 'Automática', 'Manual')", "'Automática'"},
        {"DECODE(2, 1, 'a', 2, 5)", "'5'"},                  // takes the first result's type
        {"DECODE(0, 0, NULL, 0)", "NULL"},
        {"DECODE(1.5, 0, NULL, 1.5)", "1.5"},
        {"DECODE('x', 1, 'one')", "error: ORA-01722: invalid number"},
    });
}

TEST_F(OracleFunctions, InstrAndSubstrPositions)
{
    // Positions count characters, not bytes, so 'ã' in 'ação' is at 3. A negative start searches
    // backwards from that distance from the end: -3 starts at 'a', position 4, and finds the 'b'
    // at 2. Overlapping matches count, so the second 'aa' in 'aaaa' is at 2.
    expectAll({
        {"INSTR('korva_pcp.linha', '.')", "10"},
        {"INSTR('http://host:8080', ':', 1, 2)", "12"},
        {"INSTR('aaaa', 'aa', 1, 2)", "2"},
        {"INSTR('abcabc', 'b', -1)", "5"},
        {"INSTR('abcabc', 'b', -3)", "2"},
        {"INSTR('abcabc', 'b', -1, 2)", "2"},
        {"INSTR('abcabc', 'b', -1, 3)", "0"},
        {"INSTR('abc', 'b', 0)", "0"},
        {"INSTR('ação', 'ã')", "3"},
        {"INSTR('abc', '')", "NULL"},
        {"INSTR('abc', 'b', 1, 0)", "error: ORA-01428: argument is out of range"},
        {"SUBSTR('abcdef', 0, 2)", "'ab'"},
        {"SUBSTR('abcdef', 3)", "'cdef'"},
        {"SUBSTR('abcdef', -2)", "'ef'"},
        {"SUBSTR('abcdef', 5, 10)", "'ef'"},
        {"SUBSTR('abcdef', 2, 0)", "NULL"},
        {"SUBSTR('abcdef', 7)", "NULL"},
        {"SUBSTR('abcdef', -7)", "NULL"},
        {"SUBSTR('abc', 1.9, 1)", "'a'"},
        {"SUBSTR('çãoé', 2, 2)", "'ão'"},
        {"SUBSTR(12345, 2, 2)", "'23'"},
    });
}

TEST_F(OracleFunctions, PadsCutAndFill)
{
    // The pad string is repeated and then cut at the target length, measured in characters. A
    // longer input is cut from the left by both LPAD and RPAD. A number is first written as Oracle
    // text ('1.5'). A zero length, an empty input or an empty pad each give NULL.
    expectAll({
        {"RPAD(' ', 2)", "'  '"},
        {"RPAD('abc', 6, 'xy')", "'abcxyx'"},
        {"RPAD('abcdef', 3)", "'abc'"},
        {"LPAD('7', 3, '0')", "'007'"},
        {"LPAD('abcdef', 3)", "'abc'"},
        {"RPAD('ç', 3, 'ã')", "'çãã'"},
        {"RPAD(1.5, 5, '0')", "'1.500'"},
        {"RPAD('abc', 0)", "NULL"},
        {"RPAD('', 3)", "NULL"},
        {"RPAD('abc', 5, '')", "NULL"},
    });
}

TEST_F(OracleFunctions, FloorCeilMod)
{
    // MOD keeps the sign of the dividend, and a divisor of 0 returns the dividend. MOD(5.5, 0.1)
    // gives exactly 0 because the arithmetic is decimal.
    expectAll({
        {"FLOOR(2.7)", "2"},
        {"FLOOR(-2.5)", "-3"},
        {"FLOOR('3.5')", "3"},
        {"CEIL(2.1)", "3"},
        {"CEIL(-2.5)", "-2"},
        {"MOD(10, 3)", "1"},
        {"MOD(-7, 3)", "-1"},
        {"MOD(7, -3)", "1"},
        {"MOD(7, 0)", "7"},
        {"MOD(7.5, 2)", "1.5"},
        {"MOD(5.5, 0.1)", "0"},
        {"MOD(NULL, 2)", "NULL"},
    });
}

TEST_F(OracleFunctions, SysdateReadsTheServerClockAndIsMarkedAsDate)
{
    // The date subtype survives NVL and TRUNC with a date unit, but TO_NUMBER leaves none.
    EXPECT_EQ(eval("SYSDATE()"), "45000.5");
    EXPECT_EQ(subtype("SYSDATE()"), kDateSubtype);
    EXPECT_EQ(subtype("TO_DATE('15/03/2023', 'DD/MM/YYYY')"), kDateSubtype);
    EXPECT_EQ(subtype("NVL(SYSDATE(), 0)"), kDateSubtype);
    EXPECT_EQ(subtype("TRUNC(SYSDATE(), 'MM')"), kDateSubtype);
    EXPECT_EQ(subtype("TO_NUMBER('1')"), 0u);

    // Without a clock of its own the server reads the machine's clock, whatever the
    // workstation's clock says.
    setServerClock({});
    // 1.0 is far from any current time, so if the local clock were used the comparison below would
    // fail by decades.
    setLocalClock([] { return 1.0; });
    const DayCount machine = toDayCount(QDateTime::currentDateTime());
    // 1/1440 of a day is one minute, which is room for the clock to tick between the two reads.
    EXPECT_NEAR(serverNow(), machine, 1.0 / 1440);
    setLocalClock({});
}

// Oracle's answers: every letter changes case, the accented ones of Portuguese and Spanish
// too, one character for one.
TEST_F(OracleFunctions, UpperAndLowerMapAccentedLetters)
{
    // 'ß' stays as it is because each character maps to exactly one character. A date-marked value
    // is written as DD/MM/YYYY before its case changes.
    expectAll({
        {"UPPER('Produção')", "'PRODUÇÃO'"},
        {"LOWER('PRODUÇÃO')", "'produção'"},
        {"UPPER('àáâãäçéêíóôõúüñ')", "'ÀÁÂÃÄÇÉÊÍÓÔÕÚÜÑ'"},
        {"LOWER('ÀÁÂÃÄÇÉÊÍÓÔÕÚÜÑ')", "'àáâãäçéêíóôõúüñ'"},
        {"UPPER('Año, pingüino, acción')", "'AÑO, PINGÜINO, ACCIÓN'"},
        {"UPPER('Straße')", "'STRAßE'"},
        {"UPPER('Costela 7,9 kg')", "'COSTELA 7,9 KG'"},
        {"UPPER(0.5)", "'.5'"},
        {"LOWER(TO_DATE('15/03/2023', 'DD/MM/YYYY'))", "'15/03/2023'"},
        {"UPPER('')", "NULL"},
        {"LOWER(NULL)", "NULL"},
    });
}

// A DATE column's value is a plain day count; marked as a date it reads as Oracle writes it.
TEST_F(OracleFunctions, AsDateMarksAColumnValueAsADate)
{
    // A value marked as a date prints its time only when the fraction is non-zero.
    expectAll({
        {"TO_CHAR(45000)", "'45000'"},
        {"TO_CHAR(AS_DATE(45000))", "'15/03/2023'"},
        {"TO_CHAR(AS_DATE(45000.5))", "'15/03/2023 12:00:00'"},
        {"AS_DATE(NULL)", "NULL"},
    });
}

// How a NUMBER(p,s) column stores a value: rounded half away from zero to s decimals;
// ORA-01438 when more than p - s digits stand before the point.
TEST_F(OracleFunctions, StoreNumberKeepsTheColumnsScaleAndPrecision)
{
    // The last STORE_NUMBER argument names the column in the ORA-01438 message.
    const char *tooLarge = "error: ORA-01438: value larger than specified precision allowed for this column (T.C)";
    // Rounding applies to the decimal value, so 1.005 gives 1.01 even though its double lies just
    // below that. A negative scale rounds to the left of the point, turning 12345 into 12300. With
    // p = 10 and s = 3, seven digits may stand before the point: 9999999.9996 rounds to 10000000
    // and fails, while 1234567.4 fits. A comma-decimal text is not a number here.
    expectAll({
        {"STORE_NUMBER(12.515122026, 10, 3, 'T.C')", "12.515"},
        {"STORE_NUMBER(2.0005, 10, 3, 'T.C')", "2.001"},
        {"STORE_NUMBER(-2.0005, 10, 3, 'T.C')", "-2.001"},
        {"STORE_NUMBER(1.005, 10, 2, 'T.C')", "1.01"},
        {"STORE_NUMBER(0.1 + 0.2, 10, 3, 'T.C')", "0.3"},
        {"STORE_NUMBER(2.5, 10, 0, 'T.C')", "3"},
        {"STORE_NUMBER(-2.5, 10, 0, 'T.C')", "-3"},
        {"STORE_NUMBER(12345, 5, -2, 'T.C')", "12300"},
        {"STORE_NUMBER(1234567.4, 10, 3, 'T.C')", "1234567.4"},
        {"STORE_NUMBER(9999999.9996, 10, 3, 'T.C')", tooLarge},  // rounds up to 8 digits
        {"STORE_NUMBER(12345678, 10, 3, 'T.C')", tooLarge},
        {"STORE_NUMBER(100000, 5, 0, 'T.C')", tooLarge},
        {"STORE_NUMBER(99999, 5, 0, 'T.C')", "99999"},
        {"STORE_NUMBER(0.0004, 3, 3, 'T.C')", "0"},
        {"STORE_NUMBER(NULL, 10, 3, 'T.C')", "NULL"},
        {"STORE_NUMBER('12,5', 10, 3, 'T.C')", "error: ORA-01722: invalid number"},
    });
}

}  // namespace
}  // namespace korva::db
