/*
 * Tests the platform's date functions. Dates are day counts held as doubles from 30/12/1899, with
 * the fraction as the time of day. Formatting uses the platform's letters, such as nn for minutes,
 * and its date separator. Text omits a midnight time, and parsing follows the short date format's
 * order, rejecting impossible dates and times. The local clock can be replaced.
 */
#include "platform/core/date_time.h"

#include <gtest/gtest.h>

using namespace korva;

TEST(DayCount, CountsFromThePlatformEpoch)
{
    EXPECT_DOUBLE_EQ(toDayCount(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDate(1900, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(2026, 12, 15), QTime(12, 0))), toDayCount(QDate(2026, 12, 15)) + 0.5);
    const QDateTime t(QDate(2026, 12, 15), QTime(23, 59, 59, 999));
    // A value one millisecond before midnight checks that the round trip keeps milliseconds and
    // does not carry into the next day.
    EXPECT_EQ(fromDayCount(toDayCount(t)), t);
}

TEST(FormatDateTime, PlatformLettersAndSeparators)
{
    const DayCount v = toDayCount(QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9)));
    FormatSettings f;
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), v, f), QStringLiteral("07/03/2026 08:05:09"));
    EXPECT_EQ(formatDateTime(QStringLiteral("d/m/yy"), v, f), QStringLiteral("7/3/26"));
    f.dateSeparator = u'-';
    // 'at' is quoted literal text, and each / becomes the dateSeparator, giving dashes.
    EXPECT_EQ(formatDateTime(QStringLiteral("yyyy/mm/dd 'at' hh"), v, f), QStringLiteral("2026-03-07 at 08"));
}

TEST(DateTimeText, TimeShownOnlyWhenThere)
{
    FormatSettings f;
    const DayCount day = toDayCount(QDate(2026, 12, 15));
    EXPECT_EQ(dateTimeToText(day, f), QStringLiteral("15/12/2026"));
    // 0.75 of a day is 18:00, so the time is appended; a whole day count prints the date alone.
    EXPECT_EQ(dateTimeToText(day + 0.75, f), QStringLiteral("15/12/2026 18:00:00"));
}

TEST(ParseDateTime, ShortDateFormatOrder)
{
    FormatSettings f;
    EXPECT_EQ(parseDateTime(QStringLiteral("15/12/2026"), f), toDayCount(QDate(2026, 12, 15)));
    EXPECT_EQ(parseDateTime(QStringLiteral(" 1/2/2026 13:30 "), f), toDayCount(QDateTime(QDate(2026, 2, 1), QTime(13, 30))));
    // 31/02 does not exist, ISO order does not match the dd/mm/yyyy default, and hour 25 is out of
    // range, so each gives an empty result.
    EXPECT_FALSE(parseDateTime(QStringLiteral("31/02/2026"), f));
    EXPECT_FALSE(parseDateTime(QStringLiteral("2026-12-15"), f));
    EXPECT_FALSE(parseDateTime(QStringLiteral("15/12/2026 25:00"), f));
    f.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(parseDateTime(QStringLiteral("2026/12/15"), f), toDayCount(QDate(2026, 12, 15)));
}

TEST(LocalClock, CanBeSetAndRestored)
{
    setLocalClock([] { return 45000.25; });
    EXPECT_DOUBLE_EQ(localNow(), 45000.25);
    setLocalClock({});
    // Once the clock is cleared, localNow follows the system clock to within one second, that is
    // 1/86400 of a day.
    EXPECT_NEAR(localNow(), toDayCount(QDateTime::currentDateTime()), 1.0 / 86400);
}
