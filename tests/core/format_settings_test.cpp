/*
 * Tests number text under the plant's format settings. By default there is a comma decimal
 * separator and a general form with E exponents. Parsing accepts only the separator in force and
 * no thousands grouping. FormatSettings::modify changes the shared settings every caller reads
 * until reset.
 */
#include "platform/core/format_settings.h"

#include <gtest/gtest.h>

using namespace korva;

TEST(FormatFloat, UsesPlantSeparatorAndGeneralFormat)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {{1.5, "1,5"}, {100.0, "100"}, {-0.25, "-0,25"}, {1e20, "1E20"}, {1.5e-7, "1,5E-7"}, {0.1 + 0.2, "0,3"}};
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(FormatFloat, FollowsChangedSeparator)
{
    FormatSettings dot;
    dot.decimalSeparator = u'.';
    EXPECT_EQ(formatFloat(2.75, dot), QStringLiteral("2.75"));
}

TEST(ParseFloat, AcceptsOnlyTheDecimalSeparatorInForce)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"1,5", true, 1.5}, {" -2,25 ", true, -2.25}, {"3", true, 3}, {"1E3", true, 1000},
                 {"1.5", false, 0},  {"1.000,5", false, 0},   {"", false, 0}, {"abc", false, 0}};
    for (const Case &c : cases) {
        double v = 0;
        // When parsing fails, v is left unchecked, so only the returned flag matters then.
        EXPECT_EQ(parseFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(FormatSettingsTest, ModifyChangesWhatEveryoneReads)
{
    FormatSettings::modify([](FormatSettings &f) { f.decimalSeparator = u'.'; });
    EXPECT_EQ(formatFloat(0.5), QStringLiteral("0.5"));
    // reset brings back the comma so later tests see the defaults.
    FormatSettings::reset();
    EXPECT_EQ(formatFloat(0.5), QStringLiteral("0,5"));
}
