/*
 * Adds Oracle-style scalar functions to an SQLite connection, each run through a wrapper that
 * turns thrown errors into SQL errors. Arguments pass through converters that copy Oracle's
 * implicit conversions. Numbers go through a decimal digit string with an exponent, so rounding
 * and comparison work on decimal digits, not binary ones. Dates are day counts from 1899-12-30,
 * returned as doubles carrying kDateSubtype so later functions can tell them from numbers. Date
 * and number format strings are parsed into element lists first; the formatters and parsers then
 * walk those lists. The current date comes from one replaceable clock that SYSDATE and TO_DATE's
 * defaults share.
 */
#include "platform/db/oracle_functions.h"

#include "platform/db/error.h"

#include <QDate>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::db {

namespace {

// ---------------------------------------------------------------------------------------
// Failures and argument access

// Raised inside a function body; the registration wrapper turns it into an SQL error.
struct Failure {
    // Must point at a string that outlives the throw; guarded passes it to sqlite3_result_error
    // with length -1, so it must be NUL-terminated.
    const char *message;
};

[[noreturn]] void invalidNumber()
{
    // Raised where text does not read as a number and where a double is infinite or NaN.
    throw Failure{"ORA-01722: invalid number"};
}

// Oracle has no empty text: '' is NULL.
bool absent(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    // Integers and floats are never absent; text or a blob of zero bytes counts as NULL, so
    // NVL('', 'x') gives 'x'.
    return type == SQLITE_NULL || (type != SQLITE_INTEGER && type != SQLITE_FLOAT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool isDate(sqlite3_value *v)
{
    // A plain number read from a column carries no subtype; fnAsDate or a date function must mark
    // it before it counts as a date here.
    return isNumeric(v) && sqlite3_value_subtype(v) == kDateSubtype;
}

std::string_view rawText(sqlite3_value *v)
{
    // Text is fetched before the byte count so that the count is for the UTF-8 form; a null
    // pointer becomes an empty view.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return bytes ? std::string_view(bytes, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

std::string_view trimmed(std::string_view s)
{
    // Only ASCII space, tab, newline and carriage return are trimmed, at both ends.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

char upperAscii(char c)
{
    // ASCII only: bytes of multibyte UTF-8 characters pass unchanged, so the case-blind
    // comparisons built on it fold A-Z alone.
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (upperAscii(s[i]) != upperAscii(prefix[i]))
            return false;
    }
    return true;
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiAlnum(char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// UTF-8: characters, not bytes, are what Oracle counts.
bool isContinuation(char c)
{
    // A byte of the form 10xxxxxx continues a UTF-8 sequence; every other byte starts a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

qint64 charCount(std::string_view s)
{
    // Counts start bytes only, e.g. "ação" is 6 bytes but 4 characters.
    qint64 n = 0;
    for (const char c : s)
        n += isContinuation(c) ? 0 : 1;
    return n;
}

// Byte offset of character index k (clamped to the end).
size_t byteOffset(std::string_view s, qint64 k)
{
    size_t i = 0;
    // Each step passes one start byte and its continuation bytes; for "ção" and k = 1 the result
    // is 2, the offset of 'ã'. A k of 0 or below gives 0.
    while (i < s.size() && k > 0) {
        ++i;
        while (i < s.size() && isContinuation(s[i]))
            ++i;
        --k;
    }
    return i;
}

// ---------------------------------------------------------------------------------------
// Decimal numbers
//
// Oracle's NUMBER is decimal. A double is taken at 15 significant digits, which gives back
// the decimal it was written as (2.675, not 2.67499...) and hides the binary noise of
// arithmetic (0.1 + 0.2 is .3, as Oracle computes it).

struct Decimal {
    // Zero is never negative once normalize has run.
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    int exponent = 0;    // value = 0.<digits> * 10^exponent

    // Zero is the empty digit string; normalize also sets its exponent to 0.
    bool isZero() const { return digits.empty(); }
    // Whole when every digit lies left of the point: digits "125" with exponent 3 is 125, with
    // exponent 2 it is 12.5.
    bool isIntegral() const { return int(digits.size()) <= exponent; }

    // Leading zeros move into the exponent: digits "00125" with exponent 3 (1.25) become "125"
    // with exponent 1. Trailing zeros are dropped. Zero loses its sign and exponent, so every zero
    // compares equal field by field.
    void normalize()
    {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        exponent -= int(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) {
            negative = false;
            exponent = 0;
        }
    }

    // Digits left of the decimal point, without leading zeros ("" for |value| < 1).
    std::string integerDigits() const
    {
        if (exponent <= 0)
            return {};
        // Missing places are zeros: digits "12" with exponent 4 give "1200".
        std::string s = digits.substr(0, size_t(exponent));
        s.append(size_t(exponent) - s.size(), '0');
        return s;
    }

    // The first count digits right of the decimal point.
    std::string fractionDigits(int count) const
    {
        std::string s;
        for (int k = 0; k < count; ++k) {
            // The index is the digit's position in digits; for 0.05 (digits "5", exponent -1) and
            // count 3 it runs -1, 0, 1 and yields "050".
            const int index = exponent + k;
            s += index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
        }
        return s;
    }
};

Decimal decimalFromInt(std::int64_t v)
{
    Decimal d;
    char buf[32];
    // The text of any int64 is at most 20 characters with its sign, within the 32-byte buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, size_t(res.ptr - buf));
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    d.digits.assign(s);
    // The exponent is the digit count: 1200 becomes digits "1200" with exponent 4, then "12" with
    // exponent 4 after normalize.
    d.exponent = int(s.size());
    d.normalize();
    return d;
}

Decimal decimalFromDouble(double v)
{
    if (!std::isfinite(v))
        invalidNumber();
    Decimal d;
    char buf[64];
    // Fourteen digits after the point give 15 significant digits: 2.675 prints as
    // "2.67500000000000e+00", so the binary error below the fifteenth digit is rounded away.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string_view s(buf, size_t(res.ptr - buf));  // "-d.ddde+XX"
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    // The mantissa digits without the point; normalize later strips the trailing zeros to_chars
    // padded with.
    for (const char c : s.substr(0, e)) {
        if (c != '.')
            d.digits += c;
    }
    int exp10 = 0;
    std::string_view expText = s.substr(e + 1);
    // from_chars accepts a leading '-' but not '+', so the '+' of "e+02" is removed first.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    // Scientific d.ddd times 10^x is 0.dddd times 10^(x+1): "1.25e+02" gives digits "125" and
    // exponent 3.
    d.exponent = exp10 + 1;
    d.normalize();
    return d;
}

// Oracle's number literal: [sign] digits [. digits] [E [sign] digits], blanks around.
std::optional<Decimal> parseDecimal(std::string_view text, std::string_view decimalChar = ".")
{
    std::string_view s = trimmed(text);
    Decimal d;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        d.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool point = false, any = false;
    int beforePoint = 0;
    while (!s.empty()) {
        if (isAsciiDigit(s.front())) {
            d.digits += s.front();
            // beforePoint counts every digit ahead of the point, leading zeros included: "007.5"
            // gives digits "0075" and beforePoint 3, which normalize turns into "75" with exponent
            // 1.
            beforePoint += point ? 0 : 1;
            any = true;
            s.remove_prefix(1);
        } else if (!point && s.substr(0, decimalChar.size()) == decimalChar) {
            point = true;
            s.remove_prefix(decimalChar.size());
        } else {
            break;
        }
    }
    // A sign or a point with no digit, such as "-" or ".", is not a number.
    if (!any)
        return std::nullopt;
    int exp10 = 0;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto res = std::from_chars(s.data(), s.data() + s.size(), exp10);
        // Exponents beyond ±400 are refused, which keeps beforePoint + exp10 and the later
        // exponent arithmetic small.
        if (res.ec != std::errc() || std::abs(exp10) > 400)
            return std::nullopt;
        s.remove_prefix(size_t(res.ptr - s.data()));
    }
    // Trailing text, as in "12abc", makes the whole string not a number.
    if (!s.empty())
        return std::nullopt;
    d.exponent = beforePoint + exp10;
    d.normalize();
    return d;
}

// Half away from zero, as Oracle rounds.
Decimal rounded(Decimal d, int fractionDigits)
{
    // keep is how many leading digits survive: 2.675 (digits "2675", exponent 1) to 2 decimals
    // keeps 3. The fourth digit '5' rounds up to "268", i.e. 2.68.
    const int keep = d.exponent + fractionDigits;
    if (keep >= int(d.digits.size()))
        return d;
    // With keep below 0, even the digit at the rounding place is a leading zero, so the result is
    // zero, e.g. 0.0009 to 2 decimals.
    if (keep < 0)
        return {};
    // The sign is left untouched and the magnitude rounded, which is half away from zero for
    // negatives too.
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int k = keep - 1;
        // Nines carry: 9.96 to 1 decimal turns "99" into "00", and the prepended '1' with exponent
        // 2 makes 10. With keep 0, 0.006 to 2 decimals becomes "1" with exponent -1, i.e. 0.01.
        while (k >= 0 && d.digits[size_t(k)] == '9')
            d.digits[size_t(k--)] = '0';
        if (k >= 0) {
            ++d.digits[size_t(k)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    d.normalize();
    return d;
}

Decimal truncated(Decimal d, int fractionDigits)
{
    const int keep = d.exponent + fractionDigits;
    // No digit lies left of the cut, e.g. 0.009 truncated to 2 decimals is 0; the sign is dropped
    // with the digits.
    if (keep <= 0)
        return {};
    if (keep < int(d.digits.size()))
        d.digits.resize(size_t(keep));
    d.normalize();
    return d;
}

double toDouble(const Decimal &d)
{
    if (d.isZero())
        return 0.0;
    // Writes ".<digits>e<exponent>" and lets from_chars pick the nearest double: digits "125" with
    // exponent 1 is ".125e1", 1.25.
    std::string s = d.negative ? "-." : ".";
    s += d.digits;
    s += 'e';
    s += std::to_string(d.exponent);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::optional<std::int64_t> toInt64(const Decimal &d)
{
    // Fractions and anything with more than 19 integer digits stay decimal; from_chars below still
    // refuses 19-digit values beyond the int64 range.
    if (!d.isIntegral() || d.exponent > 19)
        return std::nullopt;
    std::string s = d.negative ? "-" : "";
    s += d.integerDigits();
    // Zero has no integer digits, so its text is set outright.
    if (d.isZero())
        s = "0";
    std::int64_t v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc())
        return std::nullopt;
    return v;
}

// Oracle's text for a number without a format: no trailing zeros, no leading zero
// (".5"), no exponent unless the number is huge or tiny.
std::string oracleText(const Decimal &d)
{
    if (d.isZero())
        return "0";
    std::string s = d.negative ? "-" : "";
    // Beyond 40 places either way the text is scientific with at least two exponent digits: digits
    // "15" with exponent 42 give "1.5E+41".
    if (d.exponent > 40 || d.exponent < -40) {
        s += d.digits[0];
        if (d.digits.size() > 1) {
            s += '.';
            s.append(d.digits, 1);
        }
        const int e = d.exponent - 1;
        s += e < 0 ? "E-" : "E+";
        const std::string exp = std::to_string(std::abs(e));
        s += exp.size() < 2 ? "0" + exp : exp;
        return s;
    }
    // Below 1 the text starts with the point and zeros: digits "5" with exponent -1 give ".05".
    if (d.exponent <= 0) {
        s += '.';
        s.append(size_t(-d.exponent), '0');
        s += d.digits;
    } else if (d.exponent >= int(d.digits.size())) {
        s += d.integerDigits();
    } else {
        s.append(d.digits, 0, size_t(d.exponent));
        s += '.';
        s.append(d.digits, size_t(d.exponent));
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// Dates

struct DateParts {
    // hour, minute and second are the time of day; a day count's fraction carries them.
    QDate date;
    int hour = 0, minute = 0, second = 0;
};

const QDate &epoch()
{
    // Day 0 of every DayCount: 1900-01-01 is 2 and 1900-01-01 12:00 is 2.5.
    static const QDate e(1899, 12, 30);
    return e;
}

constexpr std::int64_t msPerDay = 86400000;

DateParts splitDayCount(double days)
{
    // NaN, infinity and anything past about 8200 years either side of the epoch are refused before
    // the millisecond product is formed.
    if (!std::isfinite(days) || std::abs(days) > 3.0e6)
        throw Failure{"ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};
    // Rounding to whole milliseconds first lets a noon stored as 0.4999999999 days read 12:00:00,
    // not 11:59:59.
    const std::int64_t total = std::llround(days * double(msPerDay));
    std::int64_t whole = total / msPerDay;
    std::int64_t rest = total % msPerDay;
    // Floor division for times before the epoch: -0.25 days is 18:00 on 1899-12-29, not 06:00 on
    // day 0.
    if (rest < 0) {
        rest += msPerDay;
        --whole;
    }
    DateParts p;
    p.date = epoch().addDays(whole);
    const int seconds = int(rest / 1000);
    p.hour = seconds / 3600;
    p.minute = seconds / 60 % 60;
    p.second = seconds % 60;
    return p;
}

DayCount joinDayCount(const QDate &date, int hour, int minute, int second)
{
    // Inverse of splitDayCount to the second.
    return double(epoch().daysTo(date)) + double(hour * 3600 + minute * 60 + second) / 86400.0;
}

struct Language {
    // Upper-case UTF-8 names indexed from 0; formatting and parsing share these tables.
    std::array<const char *, 12> months;
    std::array<const char *, 12> monthAbbrevs;
    std::array<const char *, 7> days;  // Sunday first
    std::array<const char *, 7> dayAbbrevs;
};

const Language american{
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER",
     "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
    {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
};

const Language portuguese{
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO",
     "DEZEMBRO"},
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
    {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
};

const Language spanish{
    {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE",
     "DICIEMBRE"},
    {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
    {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
    {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"},
};

struct Nls {
    // Settings a function uses when it gets no NLS argument: '.' decimal, ',' group and American
    // names.
    std::string decimal = ".";
    std::string group = ",";
    const Language *language = &american;
};

// The value of KEY in an NLS argument such as "NLS_NUMERIC_CHARACTERS=',.'".
std::optional<std::string> nlsValue(std::string_view params, std::string_view key)
{
    // Looks for KEY anywhere, case-blind; the first occurrence decides, and KEY not followed by
    // '=' yields no value.
    for (size_t at = 0; at + key.size() <= params.size(); ++at) {
        if (!startsWithNoCase(params.substr(at), key))
            continue;
        std::string_view rest = trimmed(params.substr(at + key.size()));
        if (rest.empty() || rest.front() != '=')
            return std::nullopt;
        rest = trimmed(rest.substr(1));
        // A quoted value runs to the matching quote, so "NLS_NUMERIC_CHARACTERS=',.'" gives ",.".
        if (!rest.empty() && (rest.front() == '\'' || rest.front() == '"')) {
            const size_t close = rest.find(rest.front(), 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            return std::string(rest.substr(1, close - 1));
        }
        size_t end = 0;
        // An unquoted value runs to the next " NLS_" or the end, so "NLS_DATE_LANGUAGE = spanish"
        // gives "spanish".
        while (end < rest.size() && !startsWithNoCase(rest.substr(end), " NLS_"))
            ++end;
        return std::string(trimmed(rest.substr(0, end)));
    }
    return std::nullopt;
}

Nls parseNls(std::string_view params)
{
    constexpr const char *bad = "ORA-12702: invalid NLS parameter string used in SQL function";
    Nls nls;
    bool any = false;
    if (const auto chars = nlsValue(params, "NLS_NUMERIC_CHARACTERS")) {
        const std::string_view v(*chars);
        // The value must be exactly two characters, decimal then group; byteOffset splits them so
        // that a multibyte character stays whole.
        if (charCount(v) != 2)
            throw Failure{bad};
        const size_t split = byteOffset(v, 1);
        nls.decimal = std::string(v.substr(0, split));
        nls.group = std::string(v.substr(split));
        // The two characters must differ, and the decimal one may not be a digit, '+' or '-'.
        if (nls.decimal == nls.group || isAsciiDigit(v[0]) || v[0] == '+' || v[0] == '-')
            throw Failure{bad};
        any = true;
    }
    if (const auto language = nlsValue(params, "NLS_DATE_LANGUAGE")) {
        const QString name = QString::fromStdString(*language).trimmed().toUpper();
        if (name == u"AMERICAN" || name == u"ENGLISH")
            nls.language = &american;
        else if (name == u"BRAZILIAN PORTUGUESE" || name == u"PORTUGUESE")
            nls.language = &portuguese;
        else if (name.endsWith(u"SPANISH"))
            nls.language = &spanish;
        else
            throw Failure{bad};
        any = true;
    }
    // A parameter string that names neither key fails like an unknown language.
    if (!any)
        throw Failure{bad};
    return nls;
}

enum class Elem {
    // Literal carries its text, Fm and Fx are modifiers with no output, and the rest each stand
    // for one date field.
    Literal, Fm, Fx,
    Yyyy, Yyy, Yy, Y, Rrrr, Rr,
    Mm, Mon, Month, Q,
    Dd, Ddd, D, Dy, Day, J, Ww, Iw, W,
    Hh, Hh24, Mi, Ss, Sssss, Am, AmDots,
};

// Taken from how the keyword is written: "MON" is upper, "Mon" capitalized, "mon" lower.
enum class Case { Upper, Capitalized, Lower };

struct DateElem {
    Elem elem;
    Case letterCase = Case::Upper;
    std::string literal;
    // Quoted text is matched as written on input, while other literals only skip punctuation.
    bool quoted = false;
};

struct Keyword {
    const char *text;
    Elem elem;
};

// Longest first where one keyword starts another.
constexpr Keyword dateKeywords[] = {
    {"SSSSS", Elem::Sssss}, {"YYYY", Elem::Yyyy}, {"YYY", Elem::Yyy}, {"YY", Elem::Yy}, {"Y", Elem::Y},
    {"RRRR", Elem::Rrrr}, {"RR", Elem::Rr}, {"MONTH", Elem::Month}, {"MON", Elem::Mon}, {"MM", Elem::Mm},
    {"MI", Elem::Mi}, {"DDD", Elem::Ddd}, {"DD", Elem::Dd}, {"DAY", Elem::Day}, {"DY", Elem::Dy}, {"D", Elem::D},
    {"HH24", Elem::Hh24}, {"HH12", Elem::Hh}, {"HH", Elem::Hh}, {"SS", Elem::Ss}, {"A.M.", Elem::AmDots},
    {"P.M.", Elem::AmDots}, {"AM", Elem::Am}, {"PM", Elem::Am}, {"J", Elem::J}, {"Q", Elem::Q},
    {"WW", Elem::Ww}, {"IW", Elem::Iw}, {"W", Elem::W}, {"FM", Elem::Fm}, {"FX", Elem::Fx},
};

std::vector<DateElem> parseDateFormat(std::string_view f)
{
    // Splits a format from left to right. A quoted run becomes one quoted literal. Any other
    // non-alphanumeric character, with its continuation bytes, is a literal of its own. Letters
    // match the first keyword in table order. "DD/MM/YYYY" gives Dd, "/", Mm, "/", Yyyy.
    std::vector<DateElem> out;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"') {
            const size_t close = f.find('"', i + 1);
            if (close == std::string_view::npos)
                throw Failure{"ORA-01821: date format not recognized"};
            out.push_back({Elem::Literal, Case::Upper, std::string(f.substr(i + 1, close - i - 1)), true});
            i = close + 1;
            continue;
        }
        if (!isAsciiAlnum(c)) {
            size_t end = i + 1;
            while (end < f.size() && isContinuation(f[end]))
                ++end;
            out.push_back({Elem::Literal, Case::Upper, std::string(f.substr(i, end - i)), false});
            i = end;
            continue;
        }
        const Keyword *match = nullptr;
        // The first match wins, so the table order decides: "DDD" is tried before "DD" and "D",
        // and "MONTH" before "MON".
        for (const Keyword &k : dateKeywords) {
            if (startsWithNoCase(f.substr(i), k.text)) {
                match = &k;
                break;
            }
        }
        if (!match)
            throw Failure{"ORA-01821: date format not recognized"};
        // Case comes from the first two letters: a lower first letter gives lower, upper then
        // lower gives capitalized ("Month"), anything else upper.
        Case letterCase = Case::Upper;
        if (c >= 'a' && c <= 'z')
            letterCase = Case::Lower;
        else if (i + 1 < f.size() && f[i + 1] >= 'a' && f[i + 1] <= 'z')
            letterCase = Case::Capitalized;
        out.push_back({match->elem, letterCase, {}, false});
        // Skips the whole keyword as it appears in the table.
        i += std::char_traits<char>::length(match->text);
    }
    return out;
}

std::string withCase(std::string_view upperText, Case letterCase)
{
    if (letterCase == Case::Upper)
        return std::string(upperText);
    // Lowering goes through QString so accented letters follow: "MARÇO" capitalized is "Março".
    QString s = QString::fromUtf8(upperText.data(), qsizetype(upperText.size())).toLower();
    if (letterCase == Case::Capitalized && !s.isEmpty())
        s[0] = s[0].toUpper();
    return s.toStdString();
}

std::string padded(int value, int width, bool fill)
{
    // padded(7, 2, true) is "07" and padded(7, 2, false) is "7"; wider values are never cut.
    std::string s = std::to_string(value);
    if (!fill || int(s.size()) >= width)
        return s;
    return std::string(size_t(width) - s.size(), '0') + s;
}

// A name padded with blanks to the longest of its kind, as Oracle writes MONTH and DAY.
template <size_t N>
std::string paddedName(const std::array<const char *, N> &names, int index, Case letterCase, bool fill)
{
    std::string s = withCase(names[size_t(index)], letterCase);
    if (fill) {
        qint64 longest = 0;
        for (const char *name : names)
            longest = std::max(longest, charCount(name));
        // Characters, not bytes, are counted: Portuguese "MARÇO" gets four blanks to match
        // "FEVEREIRO".
        s.append(size_t(longest - charCount(s)), ' ');
    }
    return s;
}

std::string formatDate(DayCount value, const std::vector<DateElem> &format, const Nls &nls)
{
    const DateParts p = splitDayCount(value);
    const QDate &d = p.date;
    // Only years 1 to 9999 are written; others fail with the year-range error.
    if (d.year() < 1 || d.year() > 9999)
        throw Failure{"ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};
    const Language &lang = *nls.language;
    std::string out;
    bool fill = true;  // FM switches the padding off and back on
    for (const DateElem &e : format) {
        switch (e.elem) {
        case Elem::Literal: out += e.literal; break;
        case Elem::Fm: fill = !fill; break;
        case Elem::Fx: break;
        case Elem::Yyyy:
        case Elem::Rrrr: out += padded(d.year(), 4, fill); break;
        case Elem::Yyy: out += padded(d.year() % 1000, 3, fill); break;
        case Elem::Yy:
        case Elem::Rr: out += padded(d.year() % 100, 2, fill); break;
        case Elem::Y: out += padded(d.year() % 10, 1, fill); break;
        case Elem::Mm: out += padded(d.month(), 2, fill); break;
        // MON is never padded; MONTH and DAY are blank-padded unless FM is on.
        case Elem::Mon: out += withCase(lang.monthAbbrevs[size_t(d.month() - 1)], e.letterCase); break;
        case Elem::Month: out += paddedName(lang.months, d.month() - 1, e.letterCase, fill); break;
        case Elem::Q: out += std::to_string((d.month() - 1) / 3 + 1); break;
        case Elem::Dd: out += padded(d.day(), 2, fill); break;
        case Elem::Ddd: out += padded(d.dayOfYear(), 3, fill); break;
        // QDate counts Monday 1 to Sunday 7; % 7 makes Sunday 0, so D gives 1 for Sunday and 7 for
        // Saturday, and the Sunday-first name tables line up.
        case Elem::D: out += std::to_string(d.dayOfWeek() % 7 + 1); break;
        case Elem::Dy: out += withCase(lang.dayAbbrevs[size_t(d.dayOfWeek() % 7)], e.letterCase); break;
        case Elem::Day: out += paddedName(lang.days, d.dayOfWeek() % 7, e.letterCase, fill); break;
        case Elem::J: out += padded(int(d.toJulianDay()), 7, fill); break;
        // WW counts 7-day blocks from 1 January: days 1 to 7 are week 1 and day 8 starts week 2.
        case Elem::Ww: out += padded((d.dayOfYear() - 1) / 7 + 1, 2, fill); break;
        // IW is the ISO 8601 week number that QDate computes.
        case Elem::Iw: out += padded(d.weekNumber(), 2, fill); break;
        // W counts 7-day blocks from the first of the month.
        case Elem::W: out += std::to_string((d.day() - 1) / 7 + 1); break;
        // Twelve-hour clock: hour 0 shows 12 and hour 13 shows 01.
        case Elem::Hh: out += padded(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fill); break;
        case Elem::Hh24: out += padded(p.hour, 2, fill); break;
        case Elem::Mi: out += padded(p.minute, 2, fill); break;
        case Elem::Ss: out += padded(p.second, 2, fill); break;
        case Elem::Sssss: out += padded(p.hour * 3600 + p.minute * 60 + p.second, 5, fill); break;
        case Elem::Am: out += withCase(p.hour < 12 ? "AM" : "PM", e.letterCase); break;
        case Elem::AmDots: out += withCase(p.hour < 12 ? "A.M." : "P.M.", e.letterCase); break;
        }
    }
    return out;
}

// Oracle reads dates leniently: any punctuation matches any punctuation, numbers may have
// fewer digits than their element, and the input may stop before the format does (the
// elements left get their defaults: first day of the current month, midnight).
DayCount parseDate(std::string_view input, const std::vector<DateElem> &format, const Nls &nls)
{
    // The current date comes from the server clock, so setServerClock also fixes the default year
    // and month.
    const QDate today = splitDayCount(serverNow()).date;
    // An element sets its field only when the input reached it; the defaults below fill the rest.
    std::optional<int> year, month, day, dayOfYear, julian, secondsOfDay;
    // How the year was written lets RRRR tell a full year from two-digit input.
    int yearDigits = 4;
    Elem yearElem = Elem::Yyyy;
    int hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    std::optional<bool> pm;

    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < input.size() && (input[pos] == ' ' || input[pos] == '\t'))
            ++pos;
    };
    // Reads up to maxDigits digits after blanks and reports how many. Fewer digits are allowed
    // ("1/2/2024" under DD/MM/YYYY); none is ORA-01858. The cap lets "01022024" split under
    // DDMMYYYY.
    auto number = [&](int maxDigits, int &digitsRead) -> int {
        skipBlanks();
        int v = 0;
        digitsRead = 0;
        while (pos < input.size() && digitsRead < maxDigits && isAsciiDigit(input[pos])) {
            v = v * 10 + (input[pos++] - '0');
            ++digitsRead;
        }
        if (digitsRead == 0)
            throw Failure{"ORA-01858: a non-numeric character was found where a numeric was expected"};
        return v;
    };
    // Index of the name (full or abbreviated) the input continues with.
    auto name = [&](auto const &full, auto const &abbrevs, const char *error) -> int {
        // Full names are tried before abbreviations, so "MARÇO" is not read as "MAR" with "ÇO"
        // left over; input is upper-cased through QString so accented letters match.
        skipBlanks();
        const QString rest = QString::fromUtf8(input.data() + pos, qsizetype(input.size() - pos)).toUpper();
        for (const auto *list : {&full, &abbrevs}) {
            for (size_t k = 0; k < list->size(); ++k) {
                const QString candidate = QString::fromUtf8((*list)[k]);
                if (rest.startsWith(candidate)) {
                    pos += std::string_view((*list)[k]).size();
                    return int(k);
                }
            }
        }
        throw Failure{error};
    };

    for (const DateElem &e : format) {
        if (e.elem == Elem::Fm || e.elem == Elem::Fx)
            continue;
        // Input that ends early leaves the remaining elements at their defaults.
        if (pos >= input.size())
            break;
        int digits = 0;
        switch (e.elem) {
        case Elem::Literal:
            if (e.quoted) {
                // Quoted text must match, case-blind, at the current position.
                if (!startsWithNoCase(input.substr(pos), e.literal))
                    throw Failure{"ORA-01861: literal does not match format string"};
                pos += e.literal.size();
            } else {
                // Unquoted punctuation skips any run of ASCII non-alphanumeric bytes, none
                // included, but stops at a UTF-8 byte so that an accented name is not eaten.
                while (pos < input.size() && !isAsciiAlnum(input[pos])
                       && !(static_cast<unsigned char>(input[pos]) & 0x80))
                    ++pos;
            }
            break;
        case Elem::Yyyy:
        case Elem::Yyy:
        case Elem::Yy:
        case Elem::Y:
        case Elem::Rrrr:
        case Elem::Rr: {
            const int width = e.elem == Elem::Yyyy || e.elem == Elem::Rrrr ? 4
                : e.elem == Elem::Yyy                                  ? 3
                : e.elem == Elem::Y                                    ? 1
                                                                       : 2;
            year = number(width, digits);
            yearDigits = digits;
            yearElem = e.elem;
            break;
        }
        case Elem::Mm: month = number(2, digits); break;
        case Elem::Mon:
        case Elem::Month:
            month = name(nls.language->months, nls.language->monthAbbrevs, "ORA-01843: not a valid month") + 1;
            break;
        case Elem::Dd: day = number(2, digits); break;
        case Elem::Ddd: dayOfYear = number(3, digits); break;
        case Elem::J: julian = number(7, digits); break;
        // D, DY and DAY are read and checked but do not set the date.
        case Elem::D: number(1, digits); break;
        case Elem::Dy:
        case Elem::Day:
            name(nls.language->days, nls.language->dayAbbrevs, "ORA-01846: not a valid day of the week");
            break;
        case Elem::Hh:
            hour = number(2, digits);
            twelveHour = true;
            break;
        case Elem::Hh24: hour = number(2, digits); break;
        case Elem::Mi: minute = number(2, digits); break;
        case Elem::Ss: second = number(2, digits); break;
        case Elem::Sssss: secondsOfDay = number(5, digits); break;
        case Elem::Am:
        case Elem::AmDots: {
            skipBlanks();
            const std::string_view rest = input.substr(pos);
            // The dotted forms are tried first, since "A.M." also starts with 'A'.
            if (startsWithNoCase(rest, "A.M.") || startsWithNoCase(rest, "P.M.")) {
                pm = upperAscii(rest[0]) == 'P';
                pos += 4;
            } else if (startsWithNoCase(rest, "AM") || startsWithNoCase(rest, "PM")) {
                pm = upperAscii(rest[0]) == 'P';
                pos += 2;
            } else {
                throw Failure{"ORA-01855: AM/A.M. or PM/P.M. required"};
            }
            break;
        }
        case Elem::Q:
        case Elem::Ww:
        case Elem::Iw:
        case Elem::W:
            // Q, WW, IW and W can be written but not read back.
            throw Failure{"ORA-01820: format code cannot appear in date input format"};
        case Elem::Fm:
        case Elem::Fx:
            break;
        }
    }
    // Trailing blanks are allowed; anything else left over is ORA-01830.
    skipBlanks();
    if (pos < input.size())
        throw Failure{"ORA-01830: date format picture ends before converting entire input string"};

    int y = today.year();
    if (year) {
        // YY, YYY and Y take their missing leading digits from the current year: in 2024, YY 99
        // gives 2099 and Y 7 gives 2027.
        const int century = today.year() / 100 * 100;
        switch (yearElem) {
        case Elem::Yy: y = century + *year; break;
        case Elem::Yyy: y = today.year() / 1000 * 1000 + *year; break;
        case Elem::Y: y = today.year() / 10 * 10 + *year; break;
        case Elem::Rr:
        case Elem::Rrrr:
            // RRRR with three or four digits read is a full year; RR, or RRRR with one or two
            // digits, uses the window below.
            if (yearElem == Elem::Rrrr && yearDigits > 2) {
                y = *year;
            } else {
                // Two-digit years fall in the 100 years around the current one.
                const int current = today.year() % 100;
                // In 2024 (current 24), RR 75 gives 1975 and RR 10 gives 2010; in 2070, RR 10
                // gives 2110.
                y = century + *year;
                if (current < 50 && *year >= 50)
                    y -= 100;
                else if (current >= 50 && *year < 50)
                    y += 100;
            }
            break;
        default: y = *year; break;
        }
    }
    if (y < 1 || y > 9999)
        throw Failure{"ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};

    QDate date;
    // J takes precedence over DDD and DDD over month and day; a Julian day ignores the year read.
    if (julian) {
        date = QDate::fromJulianDay(*julian);
    } else if (dayOfYear) {
        if (*dayOfYear < 1 || *dayOfYear > QDate(y, 1, 1).daysInYear())
            throw Failure{"ORA-01848: day of year must be between 1 and 365 (366 for leap year)"};
        date = QDate(y, 1, 1).addDays(*dayOfYear - 1);
    } else {
        // A missing month is the current one and a missing day is the first.
        const int m = month.value_or(today.month());
        if (m < 1 || m > 12)
            throw Failure{"ORA-01843: not a valid month"};
        const int dd = day.value_or(1);
        if (dd < 1 || dd > QDate(y, m, 1).daysInMonth())
            throw Failure{"ORA-01847: day of month must be between 1 and last day of month"};
        date = QDate(y, m, dd);
    }

    // SSSSS replaces any hour, minute and second read before it.
    if (secondsOfDay) {
        if (*secondsOfDay > 86399)
            throw Failure{"ORA-01853: seconds in day must be between 0 and 86399"};
        hour = *secondsOfDay / 3600;
        minute = *secondsOfDay / 60 % 60;
        second = *secondsOfDay % 60;
    } else if (twelveHour || pm) {
        if (hour < 1 || hour > 12)
            throw Failure{"ORA-01849: hour must be between 1 and 12"};
        hour = hour % 12 + (pm.value_or(false) ? 12 : 0);
    } else if (hour > 23) {
        throw Failure{"ORA-01850: hour must be between 0 and 23"};
    }
    if (minute > 59)
        throw Failure{"ORA-01851: minutes must be between 0 and 59"};
    if (second > 59)
        throw Failure{"ORA-01852: seconds must be between 0 and 59"};
    return joinDayCount(date, hour, minute, second);
}

const std::vector<DateElem> &defaultDateFormat()
{
    // Parsed once on first use; C++ makes the initialization of a function-local static
    // thread-safe.
    static const std::vector<DateElem> f = parseDateFormat("DD/MM/YYYY HH24:MI:SS");
    return f;
}

const std::vector<DateElem> &defaultDayFormat()
{
    static const std::vector<DateElem> f = parseDateFormat("DD/MM/YYYY");
    return f;
}

// A date as text where Oracle would apply the session's date format.
std::string dateText(DayCount value, const Nls &nls = {})
{
    const DateParts p = splitDayCount(value);
    // A date with no time part prints as DD/MM/YYYY, one with a time as DD/MM/YYYY HH24:MI:SS.
    const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
    return formatDate(value, midnight ? defaultDayFormat() : defaultDateFormat(), nls);
}

// ---------------------------------------------------------------------------------------
// Number formats: 9 0 D G , . with FM, leading or trailing S, trailing MI or PR, and $.

struct NumberFormat {
    bool fm = false;
    bool leadingSign = false;
    bool trailingSign = false;
    bool trailingMinus = false;
    bool brackets = false;
    bool dollar = false;
    // Only digit, group and decimal markers, upper-cased and in order; prefixes and suffixes are
    // kept in the flags.
    std::string elements;  // '9', '0', 'G', ',', 'D', '.'
    // Count of 9 and 0 elements before the decimal marker; fractionSlots counts those after it.
    int integerSlots = 0;
    int fractionSlots = 0;
    bool hasDecimal = false;
};

std::optional<NumberFormat> parseNumberFormat(std::string_view text)
{
    // Prefixes FM, S and $ come in any order, then at most one suffix MI, PR or S, then the body.
    // "FM999G990D00" gives fm, 6 integer and 2 fraction slots. An unreadable format returns
    // nullopt, which TO_CHAR takes as a date format.
    NumberFormat f;
    std::string_view s = text;
    for (;;) {
        if (startsWithNoCase(s, "FM")) {
            f.fm = true;
            s.remove_prefix(2);
        } else if (!s.empty() && upperAscii(s.front()) == 'S' && !f.leadingSign) {
            f.leadingSign = true;
            s.remove_prefix(1);
        } else if (!s.empty() && s.front() == '$') {
            f.dollar = true;
            s.remove_prefix(1);
        } else {
            break;
        }
    }
    // When fewer than two characters remain, an empty view is tested, which cannot match.
    if (startsWithNoCase(s.size() >= 2 ? s.substr(s.size() - 2) : std::string_view(), "MI")) {
        f.trailingMinus = true;
        s.remove_suffix(2);
    } else if (startsWithNoCase(s.size() >= 2 ? s.substr(s.size() - 2) : std::string_view(), "PR")) {
        f.brackets = true;
        s.remove_suffix(2);
    } else if (!s.empty() && upperAscii(s.back()) == 'S' && !f.leadingSign) {
        f.trailingSign = true;
        s.remove_suffix(1);
    }
    for (const char raw : s) {
        const char c = upperAscii(raw);
        if (c == '9' || c == '0') {
            (f.hasDecimal ? f.fractionSlots : f.integerSlots) += 1;
        } else if (c == 'D' || c == '.') {
            if (f.hasDecimal)
                return std::nullopt;
            f.hasDecimal = true;
        } else if (c == 'G' || c == ',') {
            // A group marker after the decimal marker makes the format invalid.
            if (f.hasDecimal)
                return std::nullopt;
        } else if (c == '$') {
            // A $ inside the body only sets the flag and adds no element.
            f.dollar = true;
            continue;
        } else {
            return std::nullopt;
        }
        f.elements += c;
    }
    // A format with no 9 or 0, such as "DD", is not a number format.
    if (f.integerSlots + f.fractionSlots == 0)
        return std::nullopt;
    return f;
}

std::string formatNumber(const Decimal &value, const NumberFormat &f, const Nls &nls)
{
    // Rounding comes first so that the sign test sees the rounded value: -0.004 under "90.99"
    // prints 0.00 with no minus.
    const Decimal r = rounded(value, f.fractionSlots);
    const bool negative = r.negative && !r.isZero();
    const std::string integer = r.integerDigits();
    const int signWidth = f.brackets ? 2 : 1;
    // Text width without FM: one column per element, one for $, and one for the sign (two for PR's
    // brackets).
    const int width = int(f.elements.size()) + (f.dollar ? 1 : 0) + signWidth;
    // Too many integer digits fill the whole width with '#': 1234 under "999" gives "####".
    if (int(integer.size()) > f.integerSlots)
        return std::string(size_t(width), '#');

    // The first '0' element forces digits from there on.
    int firstZero = f.integerSlots;
    {
        // firstZero is the digit slot of the first integer '0'; from there on, slots without a
        // digit print '0'. Under "9990.99" it is 3, so 0.5 prints "0.50".
        int slot = 0;
        for (const char c : f.elements) {
            if (c == 'D' || c == '.')
                break;
            if (c == '0') {
                firstZero = slot;
                break;
            }
            slot += c == '9' ? 1 : 0;
        }
    }

    std::string body;
    int slot = 0;
    bool started = false;
    size_t lastIntegerDigit = std::string::npos;
    size_t elementIndex = 0;
    for (; elementIndex < f.elements.size(); ++elementIndex) {
        const char c = f.elements[elementIndex];
        if (c == 'D' || c == '.')
            break;
        if (c == '9' || c == '0') {
            // Slots map to integer digits from the right: for 42 under "9999", slots 2 and 3 get
            // '4' and '2'.
            const int fromRight = f.integerSlots - 1 - slot;
            if (fromRight < int(integer.size())) {
                body += integer[integer.size() - 1 - size_t(fromRight)];
                started = true;
            } else if (slot >= firstZero) {
                body += '0';
                started = true;
            } else {
                body += ' ';
            }
            lastIntegerDigit = body.size() - 1;
            ++slot;
        } else if (started) {
            body += c == 'G' ? nls.group : std::string(",");
        } else {
            body += ' ';
        }
    }
    if (!f.hasDecimal && !started && lastIntegerDigit != std::string::npos)
        body[lastIntegerDigit] = '0';  // zero shows as "0" when there is no decimal part
    if (f.hasDecimal) {
        // D prints the NLS decimal character; '.' prints as itself.
        body += f.elements[elementIndex] == 'D' ? nls.decimal : std::string(".");
        const std::string fraction = r.fractionDigits(f.fractionSlots);
        std::string kinds;  // '9' or '0' for each fraction digit
        for (size_t k = elementIndex + 1; k < f.elements.size(); ++k)
            kinds += f.elements[k];
        size_t keep = fraction.size();
        // FM drops trailing fraction zeros only under 9 elements: 1.5 under "FM9.99" gives "1.5",
        // under "FM9.90" it stays "1.50".
        if (f.fm) {
            while (keep > 0 && kinds[keep - 1] == '9' && fraction[keep - 1] == '0')
                --keep;
        }
        body.append(fraction, 0, keep);
    }

    std::string prefix, suffix;
    // S puts '+' or '-' before or after, MI puts a trailing minus or blank, PR adds angle brackets
    // or blanks, and otherwise only negatives get a leading minus. FM drops the blank
    // placeholders.
    if (f.leadingSign)
        prefix = negative ? "-" : "+";
    else if (f.trailingSign)
        suffix = negative ? "-" : "+";
    else if (f.trailingMinus)
        suffix = negative ? "-" : (f.fm ? "" : " ");
    else if (f.brackets) {
        prefix = negative ? "<" : (f.fm ? "" : " ");
        suffix = negative ? ">" : (f.fm ? "" : " ");
    } else if (negative) {
        prefix = "-";
    }
    // $ follows the sign: -5 under "$99" gives " -$5".
    if (f.dollar)
        prefix += '$';

    // Blanks inside the body are dropped and the padding is rebuilt in front of the sign, so the
    // sign sits next to the first digit: -42 under "9999" is "  -42".
    const size_t lead = body.find_first_not_of(' ');
    const std::string_view digits =
        lead == std::string::npos ? std::string_view() : std::string_view(body).substr(lead);
    std::string out;
    if (!f.fm) {
        // Characters are counted because the NLS separators may be multibyte.
        const qint64 used = charCount(prefix) + charCount(digits) + charCount(suffix);
        out.append(size_t(std::max<qint64>(0, width - used)), ' ');
    }
    out += prefix;
    out += digits;
    out += suffix;
    return out;
}

// Reads text written in a number format (TO_NUMBER with a format).
Decimal parseWithNumberFormat(std::string_view text, const NumberFormat &f, const Nls &nls)
{
    std::string_view s = trimmed(text);
    bool negative = false;
    // Angle brackets are read first, then a trailing sign for MI or S formats or else a leading
    // sign, then a $.
    if (f.brackets && s.size() >= 2 && s.front() == '<' && s.back() == '>') {
        negative = true;
        s = trimmed(s.substr(1, s.size() - 2));
    }
    if ((f.trailingMinus || f.trailingSign) && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s.remove_suffix(1);
    } else if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (f.dollar && !s.empty() && s.front() == '$')
        s.remove_prefix(1);

    // D and G in the format stand for the NLS characters; '.' and ',' stand for themselves.
    const bool decimalIsD = f.elements.find('D') != std::string::npos;
    const std::string decimal = decimalIsD ? nls.decimal : std::string(".");
    const bool groupIsG = f.elements.find('G') != std::string::npos;
    const std::string group = groupIsG ? nls.group : std::string(",");
    Decimal d;
    int integerDigits = 0, fractionDigits = 0;
    bool point = false, any = false;
    while (!s.empty()) {
        if (isAsciiDigit(s.front())) {
            d.digits += s.front();
            (point ? fractionDigits : integerDigits) += 1;
            any = true;
            s.remove_prefix(1);
        } else if (f.hasDecimal && !point && s.substr(0, decimal.size()) == decimal) {
            point = true;
            s.remove_prefix(decimal.size());
        } else if (!point && s.substr(0, group.size()) == group) {
            s.remove_prefix(group.size());
        } else {
            invalidNumber();
        }
    }
    // The digits must fit the slots: "1234" under "999" is invalid, as is "1.234" under "9.99".
    if (!any || integerDigits > f.integerSlots || fractionDigits > f.fractionSlots)
        invalidNumber();
    d.negative = negative;
    // The exponent is the count of integer digits read; normalize then removes leading zeros.
    d.exponent = integerDigits;
    d.normalize();
    return d;
}

// ---------------------------------------------------------------------------------------
// Conversions of arguments, as Oracle converts implicitly

Decimal numberOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    // Integers and doubles convert without text; other values are read as a plain literal with '.'
    // as the decimal.
    case SQLITE_INTEGER: return decimalFromInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return decimalFromDouble(sqlite3_value_double(v));
    default: {
        const auto d = parseDecimal(rawText(v));
        if (!d)
            invalidNumber();
        return *d;
    }
    }
}

double doubleOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    // Text becomes a decimal first, so "1e3" and " 2.5 " read like any other number literal.
    default: return toDouble(numberOf(v));
    }
}

// A position or length argument: Oracle truncates fractions.
qint64 integerOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    // Truncates toward zero (2.9 gives 2, -2.9 gives -2) and clamps to ±1e15 so the cast to qint64
    // stays in range.
    const double d = std::trunc(doubleOf(v));
    return qint64(std::clamp(d, -1e15, 1e15));
}

// Text of any value; storage holds converted text, the view may point into the value.
std::string_view textOf(sqlite3_value *v, std::string &storage)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Numbers marked as dates print in the default date format; other numbers use Oracle's
        // number text, 0.5 as ".5".
        storage = isDate(v) ? dateText(sqlite3_value_double(v)) : oracleText(numberOf(v));
        return storage;
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(v));
        // Blob bytes are returned as they are.
        return bytes ? std::string_view(bytes, size_t(sqlite3_value_bytes(v))) : std::string_view();
    }
    default: return rawText(v);
    }
}

DayCount dateOf(sqlite3_value *v)
{
    if (isNumeric(v))
        return sqlite3_value_double(v);
    // Text converts through the default format only, which also reads a date with no time part
    // because the input may stop early.
    return parseDate(trimmed(rawText(v)), defaultDateFormat(), Nls{});
}

Nls nlsArgument(int argc, sqlite3_value **argv, int index)
{
    // A missing or absent NLS argument gives the defaults.
    if (argc <= index || absent(argv[index]))
        return {};
    return parseNls(rawText(argv[index]));
}

// ---------------------------------------------------------------------------------------
// Results

void resultText(sqlite3_context *ctx, std::string_view s)
{
    // Empty text becomes NULL, as Oracle has no empty string. SQLITE_TRANSIENT makes SQLite copy
    // the bytes, which may live in a caller's local string.
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *ctx, const Decimal &d)
{
    // Whole values within int64 return as INTEGER, others as REAL.
    if (const auto i = toInt64(d))
        sqlite3_result_int64(ctx, *i);
    else
        sqlite3_result_double(ctx, toDouble(d));
}

// An integral double as an integer (Oracle's NUMBER prints 3, not 3.0).
void resultIntegral(sqlite3_context *ctx, double v)
{
    // Below 9e18 the value fits int64; beyond that it stays REAL.
    if (std::abs(v) < 9.0e18)
        sqlite3_result_int64(ctx, std::int64_t(v));
    else
        sqlite3_result_double(ctx, v);
}

void resultDate(sqlite3_context *ctx, DayCount v)
{
    sqlite3_result_double(ctx, v);
    // The subtype marks the double as a date, so isDate, TO_CHAR and text conversion in the
    // receiving function treat it as one.
    sqlite3_result_subtype(ctx, kDateSubtype);
}

// ---------------------------------------------------------------------------------------
// The functions

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The result is marked as a date, so TO_CHAR(SYSDATE) formats it as a date.
    resultDate(ctx, serverNow());
}

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Empty text counts as absent here, so NVL('', 'x') is 'x'.
    sqlite3_result_value(ctx, absent(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The second argument when the first is present, the third when it is absent.
    sqlite3_result_value(ctx, absent(argv[0]) ? argv[2] : argv[1]);
}

// DECODE compares as the first search value's type: numbers numerically (text read as a
// number), anything else as text (numbers in Oracle's text). NULL matches NULL.
void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // DECODE is registered for any argument count, so the minimum is checked here.
    if (argc < 3)
        throw Failure{"ORA-00938: not enough arguments for function"};
    sqlite3_value *expr = argv[0];
    const bool exprAbsent = absent(expr);
    // The comparison kind comes from the first search value, or from expr when that value is NULL.
    const bool numeric = absent(argv[1]) ? isNumeric(expr) : isNumeric(argv[1]);
    std::optional<Decimal> exprNumber;
    std::string exprStorage;
    std::optional<std::string_view> exprText;

    sqlite3_value *chosen = nullptr;
    // After expr, arguments form (search, result) pairs; an odd number of them leaves a final
    // default, as in DECODE(x, 1, 'a', 2, 'b', 'z').
    const int pairs = (argc - 1) / 2;
    for (int k = 0; k < pairs && !chosen; ++k) {
        sqlite3_value *search = argv[1 + 2 * k];
        bool match = false;
        if (absent(search)) {
            match = exprAbsent;
        } else if (exprAbsent) {
            match = false;
        } else if (numeric) {
            if (sqlite3_value_type(expr) == SQLITE_INTEGER && sqlite3_value_type(search) == SQLITE_INTEGER) {
                match = sqlite3_value_int64(expr) == sqlite3_value_int64(search);
            } else {
                // expr is converted once, on first need; text that is not a number raises
                // ORA-01722.
                if (!exprNumber)
                    exprNumber = numberOf(expr);
                const Decimal s = numberOf(search);
                // Normalized fields are compared, so the text '1.50' matches the number 1.5.
                match = s.negative == exprNumber->negative && s.digits == exprNumber->digits
                    && s.exponent == exprNumber->exponent;
            }
        } else {
            // The text comparison is byte for byte, so 'a' does not match 'A'.
            if (!exprText)
                exprText = textOf(expr, exprStorage);
            std::string storage;
            match = textOf(search, storage) == *exprText;
        }
        if (match)
            chosen = argv[2 + 2 * k];
    }
    if (!chosen && (argc - 1) % 2 == 1)
        chosen = argv[argc - 1];
    if (!chosen) {
        sqlite3_result_null(ctx);
        return;
    }
    // The result takes the first result's type: a number where text comes first is text.
    if (sqlite3_value_type(argv[2]) == SQLITE_TEXT && isNumeric(chosen)) {
        // argv[2] is the first result; textOf converts a chosen date to its formatted text and a
        // number to Oracle's number text.
        std::string storage;
        resultText(ctx, textOf(chosen, storage));
        return;
    }
    sqlite3_result_value(ctx, chosen);
}

void fnConcat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Absent arguments are skipped, so CONCAT(NULL, 'x') is 'x'; with both absent the empty result
    // becomes NULL.
    std::string a, b;
    std::string s;
    if (!absent(argv[0]))
        s += textOf(argv[0], a);
    if (!absent(argv[1]))
        s += textOf(argv[1], b);
    resultText(ctx, s);
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    // A NULL value or NULL format gives NULL.
    if (absent(v) || (argc >= 2 && absent(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const Nls nls = nlsArgument(argc, argv, 2);
    if (argc == 1) {
        std::string storage;
        resultText(ctx, textOf(v, storage));
        return;
    }
    const std::string_view format = rawText(argv[1]);
    // A non-date tries the number format first. A number under a date format is read as a day
    // count. A format that is neither raises ORA-01821 from parseDateFormat.
    if (!isDate(v)) {
        if (const auto numberFormat = parseNumberFormat(format)) {
            resultText(ctx, formatNumber(numberOf(v), *numberFormat, nls));
            return;
        }
    }
    resultText(ctx, formatDate(dateOf(v), parseDateFormat(format), nls));
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (absent(v) || (argc >= 2 && absent(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // A number is taken as a day count and only marked as a date.
    if (isNumeric(v)) {
        resultDate(ctx, sqlite3_value_double(v));
        return;
    }
    const Nls nls = nlsArgument(argc, argv, 2);
    const std::string_view text = trimmed(rawText(v));
    if (argc == 1)
        resultDate(ctx, parseDate(text, defaultDateFormat(), nls));
    else
        resultDate(ctx, parseDate(text, parseDateFormat(rawText(argv[1])), nls));
}

void fnToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (absent(v) || (argc >= 2 && absent(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // Numbers pass through unchanged; any format argument is ignored.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    }
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        sqlite3_result_double(ctx, sqlite3_value_double(v));
        return;
    }
    if (argc == 1) {
        resultNumber(ctx, numberOf(v));
        return;
    }
    // An unreadable format fails here with ORA-01481, while TO_CHAR would try it as a date format.
    const auto format = parseNumberFormat(rawText(argv[1]));
    if (!format)
        throw Failure{"ORA-01481: invalid number format model"};
    std::string storage;
    resultNumber(ctx, parseWithNumberFormat(textOf(v, storage), *format, nlsArgument(argc, argv, 2)));
}

// Start of the unit a TRUNC(date, unit) keeps.
DayCount truncateDate(DayCount value, std::string_view unitText)
{
    const DateParts p = splitDayCount(value);
    const QDate &d = p.date;
    std::string unit;
    // The unit is trimmed and upper-cased for ASCII letters, so ' mm ' works like 'MM'.
    for (const char c : trimmed(unitText))
        unit += upperAscii(c);
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (unit == n)
                return true;
        }
        return false;
    };
    if (is({"DD", "DDD", "J"}))
        return joinDayCount(d, 0, 0, 0);
    if (is({"MM", "MON", "MONTH", "RM"}))
        return joinDayCount(QDate(d.year(), d.month(), 1), 0, 0, 0);
    if (is({"YYYY", "YYY", "YY", "Y", "YEAR", "SYYYY", "SYEAR", "RR", "RRRR"}))
        return joinDayCount(QDate(d.year(), 1, 1), 0, 0, 0);
    // Quarter start: month 8 gives (7 / 3) * 3 + 1 = 7, i.e. 1 July.
    if (is({"Q"}))
        return joinDayCount(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), 0, 0, 0);
    if (is({"HH", "HH12", "HH24"}))
        return joinDayCount(d, p.hour, 0, 0);
    if (is({"MI"}))
        return joinDayCount(d, p.hour, p.minute, 0);
    // Back to Sunday: a Wednesday (dayOfWeek 3) moves back 3 days.
    if (is({"D", "DY", "DAY"}))  // weeks start on Sunday
        return joinDayCount(d.addDays(-(d.dayOfWeek() % 7)), 0, 0, 0);
    // Back to Monday: a Sunday (dayOfWeek 7) moves back 6 days.
    if (is({"IW"}))
        return joinDayCount(d.addDays(1 - d.dayOfWeek()), 0, 0, 0);
    throw Failure{"ORA-01899: bad precision specifier"};
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (absent(v) || (argc == 2 && absent(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // A text second argument that is not a number is a date unit: TRUNC(d, 'MM') truncates a date,
    // while TRUNC(x, '2') keeps 2 decimals.
    if (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT && !parseDecimal(rawText(argv[1]))) {
        resultDate(ctx, truncateDate(dateOf(v), rawText(argv[1])));
        return;
    }
    if (argc == 1 && isDate(v)) {
        // Flooring the day count drops the time of day.
        resultDate(ctx, std::floor(sqlite3_value_double(v)));
        return;
    }
    if (argc == 1 && sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    }
    // Digits are clamped to ±400, the exponent range parseDecimal accepts; negative digits cut
    // left of the point, so TRUNC(1234, -2) is 1200.
    const qint64 digits = argc == 2 ? std::clamp<qint64>(integerOf(argv[1]), -400, 400) : 0;
    resultNumber(ctx, truncated(numberOf(v), int(digits)));
}

// INSTR(text, sought [, position [, occurrence]]): 1-based character position or 0. A
// negative position counts from the end and searches backwards.
void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Any absent argument makes the result NULL.
    for (int k = 0; k < argc; ++k) {
        if (absent(argv[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    std::string a, b;
    const std::string_view s = textOf(argv[0], a);
    const std::string_view sub = textOf(argv[1], b);
    const qint64 position = argc >= 3 ? integerOf(argv[2]) : 1;
    const qint64 occurrence = argc >= 4 ? integerOf(argv[3]) : 1;
    if (occurrence < 1)
        throw Failure{"ORA-01428: argument is out of range"};
    const qint64 length = charCount(s);
    // Position 0, or one beyond the text either way, gives 0 without searching.
    if (position == 0 || std::abs(position) > length) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    size_t found = std::string_view::npos;
    if (position > 0) {
        // The search runs on bytes from the start character; from = found + 1 lets matches
        // overlap, so INSTR('aaa', 'aa', 1, 2) is 2.
        size_t from = byteOffset(s, position - 1);
        for (qint64 k = 0; k < occurrence; ++k) {
            found = s.find(sub, from);
            if (found == std::string_view::npos)
                break;
            from = found + 1;
        }
    } else {
        // For INSTR('abcabc', 'bc', -1) the backward search starts at byte 5, finds 4 and returns
        // 5.
        size_t from = byteOffset(s, length + position);
        for (qint64 k = 0; k < occurrence; ++k) {
            found = s.rfind(sub, from);
            // A match at byte 0 ends the search because from cannot move below it; it counts only
            // when it is the last occurrence wanted.
            if (found == std::string_view::npos || found == 0) {
                if (k + 1 < occurrence)
                    found = std::string_view::npos;
                break;
            }
            from = found - 1;
        }
    }
    // The byte offset goes back to a 1-based character position.
    sqlite3_result_int64(ctx, found == std::string_view::npos ? 0 : charCount(s.substr(0, found)) + 1);
}

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int k = 0; k < argc; ++k) {
        if (absent(argv[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    std::string storage;
    const std::string_view s = textOf(argv[0], storage);
    const qint64 length = charCount(s);
    qint64 position = integerOf(argv[1]);
    // Position 0 acts as 1 and a negative one counts from the end: SUBSTR('abcdef', -2) starts at
    // 5 and gives 'ef'.
    if (position == 0)
        position = 1;
    else if (position < 0)
        position += length + 1;
    // A start outside the text gives NULL, as does a length below 1.
    if (position < 1 || position > length) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 count = length - position + 1;
    if (argc == 3) {
        const qint64 wanted = integerOf(argv[2]);
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        count = std::min(count, wanted);
    }
    // Character positions become byte offsets, so multibyte characters are never split.
    const size_t begin = byteOffset(s, position - 1);
    const std::string_view rest = s.substr(begin);
    resultText(ctx, rest.substr(0, byteOffset(rest, count)));
}

// RPAD/LPAD(text, length [, pad]): exactly length characters, cut or padded.
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    for (int k = 0; k < argc; ++k) {
        if (absent(argv[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const qint64 target = integerOf(argv[1]);
    // A target below 1 gives NULL.
    if (target < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string a, b;
    const std::string_view s = textOf(argv[0], a);
    const std::string_view filler = argc == 3 ? textOf(argv[2], b) : std::string_view(" ");
    const qint64 length = charCount(s);
    // Longer text is cut to target characters, keeping the start for both LPAD and RPAD.
    if (length >= target) {
        resultText(ctx, s.substr(0, byteOffset(s, target)));
        return;
    }
    const qint64 fillerLength = charCount(filler);
    qint64 missing = target - length;
    std::string padding;
    // Whole copies of the filler first, then its leading characters: LPAD('7', 6, 'ab') gives
    // 'ababa7'. An empty filler was turned away as absent, so each pass shrinks missing.
    while (missing >= fillerLength) {
        padding += filler;
        missing -= fillerLength;
    }
    padding += filler.substr(0, byteOffset(filler, missing));
    std::string out;
    out.reserve(s.size() + padding.size());
    if (left)
        out.append(padding).append(s);
    else
        out.append(s).append(padding);
    resultText(ctx, out);
}

void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, false);
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, true);
}

// SQLite's own floor/ceil return REAL (3.0); Oracle's give the integer.
template <double (*Round)(double)>
void fnRound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (absent(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Integers pass through unchanged.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    }
    // Text is read as a number and the result is returned as INTEGER when it fits, so FLOOR(-2.5)
    // is -3.
    resultIntegral(ctx, Round(doubleOf(v)));
}

double floorOf(double v)
{
    return std::floor(v);
}

double ceilOf(double v)
{
    return std::ceil(v);
}

// MOD(a, b) = a - b * TRUNC(a / b), and a when b is 0.
void fnMod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (absent(argv[0]) || absent(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const std::int64_t a = sqlite3_value_int64(argv[0]);
        const std::int64_t b = sqlite3_value_int64(argv[1]);
        // b == -1 gives 0 directly, which keeps INT64_MIN % -1 from overflowing; C++ % truncates
        // toward zero, so MOD(-7, 3) is -1.
        sqlite3_result_int64(ctx, b == 0 ? a : (b == -1 ? 0 : a % b));
        return;
    }
    const double a = doubleOf(argv[0]);
    const double b = doubleOf(argv[1]);
    // A zero divisor returns a itself as a number.
    if (b == 0) {
        resultNumber(ctx, numberOf(argv[0]));
        return;
    }
    // The quotient of decimal operands is often an integer that the double misses by an ulp.
    double q = a / b;
    // 0.3 / 0.1 is 2.9999999999999996 in doubles; snapping within 1e-9 gives q = 3, so MOD(0.3,
    // 0.1) is 0, not 0.1.
    const double nearest = std::nearbyint(q);
    q = std::abs(q - nearest) <= 1e-9 * std::max(1.0, std::abs(q)) ? nearest : std::trunc(q);
    const double r = a - b * q;
    // The remainder is rounded to 15 significant digits of the larger operand, which removes the
    // subtraction's noise: 0.3 - 0.30000000000000004 becomes 0.
    const int magnitude = decimalFromDouble(std::max(std::abs(a), std::abs(b))).exponent;
    resultNumber(ctx, rounded(decimalFromDouble(r), 15 - magnitude));
}

// UPPER and LOWER map every letter, accented ones included (UPPER('Produção') is
// 'PRODUÇÃO'), one character for one as Oracle does: 'ß' stays 'ß'.
std::string caseMapped(std::string_view text, bool toUpper)
{
    // The ASCII-only fast path maps bytes in place.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(text);
        for (char &c : out) {
            if (toUpper && c >= 'a' && c <= 'z')
                c = char(c - 32);
            else if (!toUpper && c >= 'A' && c <= 'Z')
                c = char(c + 32);
        }
        return out;
    }
    // Other text is mapped one code point at a time with QChar's single-character mappings, so no
    // character expands or merges.
    QList<uint> characters = QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4();
    for (uint &c : characters)
        c = toUpper ? QChar::toUpper(c) : QChar::toLower(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size())
        .toUtf8()
        .toStdString();
}

template <bool ToUpper>
void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (absent(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string storage;
    // Numbers and dates go through textOf first, so UPPER of a number is its Oracle text.
    resultText(ctx, caseMapped(textOf(argv[0], storage), ToUpper));
}

// A number read as a date: what a DATE column holds, marked so that text made of it is
// the date in the session's format.
void fnAsDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Text and NULL pass through unchanged; only numbers get the date mark.
    if (isNumeric(argv[0]))
        resultDate(ctx, sqlite3_value_double(argv[0]));
    else
        sqlite3_result_value(ctx, argv[0]);
}

// STORE_NUMBER(value, precision, scale, column): the value as a NUMBER(precision, scale)
// column stores it, rounded half away from zero to the scale; ORA-01438 when more digits
// stand before the point than the column has room for.
void fnStoreNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int precision = int(sqlite3_value_int64(argv[1]));
    const int scale = int(sqlite3_value_int64(argv[2]));
    // Rounded to the scale first; a negative scale rounds left of the point.
    const Decimal stored = rounded(numberOf(v), scale);
    // After rounding, the exponent is the count of integer digits, which may not exceed precision
    // - scale: 999.995 in NUMBER(5,2) rounds to 1000, exponent 4 > 3, and fails.
    if (!stored.isZero() && stored.exponent > precision - scale) {
        std::string storage;
        // A std::runtime_error, not Failure, because the message is built at run time while
        // Failure holds only a pointer; guarded reports it through what().
        throw std::runtime_error("ORA-01438: value larger than specified precision allowed for this column ("
                                 + std::string(textOf(argv[3], storage)) + ")");
    }
    // An integer under a scale of 0 or more needs no rounding and is returned as given.
    if (sqlite3_value_type(v) == SQLITE_INTEGER && scale >= 0)
        sqlite3_result_value(ctx, v);  // already as stored
    else
        resultNumber(ctx, stored);
}

// ---------------------------------------------------------------------------------------
// Registration

using Body = void (*)(sqlite3_context *, int, sqlite3_value **);

template <Body F>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept
{
    // Keeps C++ exceptions out of SQLite's C code. Failure and other std exceptions become the
    // statement's error message, and bad_alloc becomes SQLite's out-of-memory error. noexcept ends
    // the program on anything else.
    try {
        F(ctx, argc, argv);
    } catch (const Failure &failure) {
        sqlite3_result_error(ctx, failure.message, -1);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &ex) {
        sqlite3_result_error(ctx, ex.what(), -1);
    }
}

#ifdef SQLITE_RESULT_SUBTYPE
// When the SQLite header does not define SQLITE_RESULT_SUBTYPE, the flag adds nothing.
constexpr int kResultSubtype = SQLITE_RESULT_SUBTYPE;
#else
constexpr int kResultSubtype = 0;
#endif

struct Registration {
    const char *name;
    int minArgs;
    int maxArgs;  // -1: any number
    bool deterministic;
    Body body;
};

ReplaceableClock &serverClock()
{
    // A function-local static, so SYSDATE, TO_DATE's defaults and serverNow all read the same
    // clock.
    static ReplaceableClock clock;
    return clock;
}

}  // namespace

void registerOracleFunctions(sqlite3 *handle)
{
    // TO_DATE fills a missing year or month from today, so it is not deterministic.
    static const Registration functions[] = {
        {"SYSDATE", 0, 0, false, guarded<fnSysdate>},
        {"NVL", 2, 2, true, guarded<fnNvl>},
        {"NVL2", 3, 3, true, guarded<fnNvl2>},
        {"DECODE", 3, -1, true, guarded<fnDecode>},
        {"CONCAT", 2, 2, true, guarded<fnConcat>},
        {"TO_CHAR", 1, 3, true, guarded<fnToChar>},
        {"TO_DATE", 1, 3, false, guarded<fnToDate>},
        {"TO_NUMBER", 1, 3, true, guarded<fnToNumber>},
        {"TRUNC", 1, 2, true, guarded<fnTrunc>},
        {"INSTR", 2, 4, true, guarded<fnInstr>},
        {"SUBSTR", 2, 3, true, guarded<fnSubstr>},
        {"RPAD", 2, 3, true, guarded<fnRpad>},
        {"LPAD", 2, 3, true, guarded<fnLpad>},
        {"FLOOR", 1, 1, true, guarded<fnRound<floorOf>>},
        {"CEIL", 1, 1, true, guarded<fnRound<ceilOf>>},
        {"MOD", 2, 2, true, guarded<fnMod>},
        {"UPPER", 1, 1, true, guarded<fnCase<true>>},
        {"LOWER", 1, 1, true, guarded<fnCase<false>>},
        {"AS_DATE", 1, 1, true, guarded<fnAsDate>},
        {"STORE_NUMBER", 4, 4, true, guarded<fnStoreNumber>},
    };
    for (const Registration &r : functions) {
        // SQLITE_SUBTYPE lets the bodies read the date subtype of arguments, and SQLITE_INNOCUOUS
        // lets schema objects call them. SQLITE_DETERMINISTIC lets SQLite treat equal arguments as
        // giving equal results.
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_SUBTYPE | kResultSubtype
            | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // One registration per argument count from minArgs to maxArgs, so SQLite itself rejects
        // other counts; DECODE registers once with -1 and takes any count.
        const int first = r.maxArgs < 0 ? -1 : r.minArgs;
        const int last = r.maxArgs < 0 ? -1 : r.maxArgs;
        for (int n = first; n <= last; ++n) {
            const int rc = sqlite3_create_function_v2(handle, r.name, n, flags, nullptr, r.body, nullptr, nullptr,
                                                      nullptr);
            // Registrations made before a failure stay on the handle; the error carries SQLite's
            // message and codes.
            if (rc != SQLITE_OK)
                throw Error(QStringLiteral("cannot register the SQL function %1: %2")
                                .arg(QLatin1String(r.name), QString::fromUtf8(sqlite3_errmsg(handle))),
                            rc, sqlite3_extended_errcode(handle));
        }
    }
}

void setServerClock(std::function<DayCount()> clock)
{
    // Replaces the clock behind SYSDATE and the year and month that TO_DATE fills in.
    serverClock().replace(std::move(clock));
}

DayCount serverNow()
{
    // The current day count from the shared clock; SYSDATE and parseDate read it.
    return serverClock().now();
}

}  // namespace korva::db
