/*
 * Checks db::Value, the tagged value behind fields and parameters. Each factory keeps its own
 * kind, and text output follows the platform's formats: a comma as decimal separator and
 * day/month/year dates. Parsing text into numbers requires that comma and throws Error on anything
 * else. Equality compares numbers by value across kinds, and strings by their text across string
 * kinds.
 */
#include "platform/db/error.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

TEST(ValueTest, EveryKindStaysDistinguishable)
{
    // Values that look alike still get distinct kinds. values and kinds must stay in the same
    // order; the static_assert checks only that their lengths match.
    const Value values[] = {Value(), Value::int8(1), Value::int16(1), Value::int32(1), Value::int64(1),
                            Value::uint8(1), Value::uint16(1), Value::uint32(1), Value::boolean(true),
                            Value::single(1), Value::real(1), Value::currency(Currency::fromDouble(1)),
                            Value::dateTime(1), Value::ansiString("a"), Value::string(QStringLiteral("a")),
                            Value::wideString(QStringLiteral("a")), Value::bytes("a")};
    const ValueKind kinds[] = {ValueKind::Null, ValueKind::Int8, ValueKind::Int16, ValueKind::Int32, ValueKind::Int64,
                               ValueKind::UInt8, ValueKind::UInt16, ValueKind::UInt32, ValueKind::Boolean,
                               ValueKind::Single, ValueKind::Double, ValueKind::Currency, ValueKind::DateTime,
                               ValueKind::AnsiString, ValueKind::UnicodeString, ValueKind::WideString, ValueKind::Bytes};
    static_assert(std::size(values) == std::size(kinds));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i].kind(), kinds[i]) << kindName(kinds[i]);
}

TEST(ValueTest, TextAsThePlatformWritesIt)
{
    // Null gives empty text, doubles use the comma, and the single 0.1f prints as 0,1. Currency
    // keeps four decimals. A date without a time prints the date alone, and one with a time adds
    // hh:mm:ss.
    struct Case {
        Value value;
        const char *text;
    } cases[] = {
        {Value(), ""},
        {Value::int32(-42), "-42"},
        {Value::uint32(4000000000u), "4000000000"},
        {Value::real(1234.5), "1234,5"},
        {Value::single(0.1f), "0,1"},
        {Value::currency(Currency::fromDouble(12.3456)), "12,3456"},
        {Value::boolean(true), "True"},
        {Value::dateTime(toDayCount(QDate(2026, 12, 15))), "15/12/2026"},
        {Value::dateTime(toDayCount(QDateTime(QDate(2026, 12, 15), QTime(6, 30)))), "15/12/2026 06:30:00"},
        {Value::string(QStringLiteral("Não")), "Não"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << kindName(c.value.kind());
}

TEST(ValueTest, NumbersFromTextUseTheDecimalSeparator)
{
    // Text parses with the comma as decimal separator, and surrounding blanks are ignored.
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("2,5")).toDouble(), 2.5);
    EXPECT_EQ(Value(QStringLiteral(" 17 ")).toInt64(), 17);
    // Converting a double to an integer rounds, so 2.5 gives 3.
    EXPECT_EQ(Value(2.5).toInt64(), 3);
    // A dot is not the decimal separator here, so "2.5" throws.
    EXPECT_THROW(Value(QStringLiteral("2.5")).toDouble(), Error);
    EXPECT_THROW(Value(QStringLiteral("abc")).toInt64(), Error);
    // A date written in the text form parses back to the same day count.
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("15/12/2026")).toDateTime(), toDayCount(QDate(2026, 12, 15)));
}

TEST(ValueTest, EqualityAcrossNumericKinds)
{
    // Numbers of different kinds are equal when their values are. Null equals Null but not zero,
    // and the string kinds compare by their text.
    EXPECT_EQ(Value::int32(5), Value::int64(5));
    EXPECT_EQ(Value::int32(5), Value::real(5.0));
    EXPECT_NE(Value::int32(5), Value::real(5.5));
    EXPECT_EQ(Value(), Value());
    EXPECT_NE(Value(), Value::int32(0));
    EXPECT_EQ(Value::string(QStringLiteral("x")), Value::wideString(QStringLiteral("x")));
}
