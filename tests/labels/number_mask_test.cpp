/*
 * Table-driven test of formatWithMask. Each case formats a number through a mask and compares the
 * result with the expected text. The cases cover zero padding, optional '#' digits, quoted
 * literals, thousands and decimal separators, and separate sections for negative and zero values.
 */
#include "labels/number_mask.h"
#include "platform/core/format_settings.h"

#include <gtest/gtest.h>

using korva::labels::formatWithMask;

TEST(NumberMaskTest, WritesNumbersThroughTheMask)
{
    // The expected texts depend on these separators, so a setting left behind by another test
    // would change them.
    korva::FormatSettings::reset();  // ',' decimal, '.' thousands
    const struct {
        double value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {42, "000000", "000042"},
        {1234, "00000000", "00001234"},
        {7, "000", "007"},
        {1234, "000", "1234"},          // the integer part is never cut
        {1234567, "0-000", "1234-567"},  // literals keep their place
        {5, "#-##", "-5"},
        {0, "#", ""},
        {0, "0", "0"},
        {12, "##0000", "0012"},
        {1.5, "0.00", "1,50"},
        {1.5, "0.##", "1,5"},
        {2, "0.##", "2"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {42, "'CX'000000", "CX000042"},
        {42, "\"N\"0000", "N0042"},
        {-42, "0000", "-0042"},
        {-42, "0000;(0000)", "(0042)"},
        {0, "0000;(0000);'zero'", "zero"},
        {2.5, "0", "3"},
    };
    // The mask and the value are printed with a failure so the failing case can be named. For
    // example, 2.5 through "0" must round up to "3".
    for (const auto &c : cases)
        EXPECT_EQ(formatWithMask(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask << " " << c.value;
}
