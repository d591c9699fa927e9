/*
 * Tests BoxRecord's fixed-width texts. The record string carries product, pre-label, pieces and
 * grams in fixed positions. The reader text is the same record without the grams. The Aplipack
 * text carries label, product, pieces and kilograms in 25 characters. The last test checks that
 * problemFor returns a non-empty problem for each box whose fields do not fit the chosen format.
 */
#include "box_record.h"

#include <gtest/gtest.h>

using korva::sim::BoxFormat;
using korva::sim::BoxRecord;

TEST(BoxRecordTest, RecordStringFollowsTheStationsLayout)
{
    // The fields are produto, etiqueta, pieces and kilograms. Here 10.25 kg is written as
    // "10250g".
    const BoxRecord box{QStringLiteral("12345"), QStringLiteral("123456"), 12, 10.25};
    const QString record = box.recordString();
    // The product takes nine digits and the pre-label ten. "R1" comes next, then three characters
    // whose last two are the pieces, then "%", then the grams.
    EXPECT_EQ(record, QStringLiteral("0000123450000123456R1012%10250g"));
    EXPECT_EQ(record.mid(0, 9).toInt(), 12345);      // product, 1-9
    EXPECT_EQ(record.mid(9, 10).toInt(), 123456);    // pre-label, 10-19
    EXPECT_EQ(record.mid(22, 2), QStringLiteral("12"));  // pieces, 23-24
    EXPECT_EQ(record.mid(25), QStringLiteral("10250g"));  // grams from 26
    // The reader text is the record cut before the grams, which is always 25 characters here.
    EXPECT_EQ(box.readerText(), QStringLiteral("0000123450000123456R1012%"));
    EXPECT_EQ(box.readerText().size(), 25);
}

TEST(BoxRecordTest, AplipackTextCarriesTheLabelProductPiecesAndKilograms)
{
    const struct {
        double kg;
        const char *weight;  // positions 21-25
    } cases[] = {{12.34, "12.34"}, {9.875, "9.875"}, {10.25, "10.25"}, {123.4, "123.4"}, {0, "0.000"}, {12345, "12345"}};
    for (const auto &c : cases) {
        const BoxRecord box{QStringLiteral("67890"), QStringLiteral("AB123"), 7, c.kg};
        const QString text = box.aplipackText();
        ASSERT_EQ(text.size(), 25) << text.toStdString();
        EXPECT_EQ(text.mid(2, 7), QStringLiteral("00AB123"));  // label id, 3-9
        EXPECT_EQ(text.mid(10, 6), QStringLiteral("067890"));  // product, 11-16
        EXPECT_EQ(text.mid(16, 3), QStringLiteral("007"));     // become 22-24: pieces at 23-24
        EXPECT_EQ(text.mid(20, 5), QString::fromLatin1(c.weight));
        EXPECT_TRUE(box.problemFor(BoxFormat::Aplipack).isEmpty());
    }
}

// Each case overflows or breaks exactly one field. For the record string: a 10-digit product, a
// non-digit product, an 11-character label, letters in the label, and 100 pieces. For Aplipack: a
// 7-digit product, an 8-character label, a hyphen in the label, and a weight too wide for five
// characters.
TEST(BoxRecordTest, BoxesThatDoNotFitTheFormatAreRefused)
{
    const struct {
        BoxRecord box;
        BoxFormat format;
    } cases[] = {
        {{QStringLiteral("1234567890"), QStringLiteral("1"), 1, 1}, BoxFormat::RecordString},
        {{QStringLiteral("12a"), QStringLiteral("1"), 1, 1}, BoxFormat::RecordString},
        {{QStringLiteral("1"), QStringLiteral("12345678901"), 1, 1}, BoxFormat::RecordString},
        {{QStringLiteral("1"), QStringLiteral("AB1"), 1, 1}, BoxFormat::RecordString},
        {{QStringLiteral("1"), QStringLiteral("1"), 100, 1}, BoxFormat::RecordString},
        {{QStringLiteral("1234567"), QStringLiteral("1"), 1, 1}, BoxFormat::Aplipack},
        {{QStringLiteral("1"), QStringLiteral("ABCD1234"), 1, 1}, BoxFormat::Aplipack},
        {{QStringLiteral("1"), QStringLiteral("AB-1"), 1, 1}, BoxFormat::Aplipack},
        {{QStringLiteral("1"), QStringLiteral("1"), 1, 123456}, BoxFormat::Aplipack},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(c.box.problemFor(c.format).isEmpty()) << c.box.produto.toStdString() << " " << c.box.etiqueta.toStdString();
}
