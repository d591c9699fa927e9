/*
 * Checks the random box generator by draining it into strings: boxes become their record strings
 * and fault steps become their text. The tests look at fixed offsets in each record to check that
 * labels cycle in order, that pieces and weight stay within the configured ranges, that the same
 * seed repeats the stream, and how faultPercent splits boxes from faults.
 */
#include "random_boxes.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace korva::sim;

namespace {

QStringList played(RandomBoxes::Options options)
{
    RandomBoxes boxes(options);
    QStringList out;
    // next() is called until it returns an empty result.
    while (const auto step = boxes.next())
        out.append(step->kind == ScriptStep::Kind::Box ? step->box.recordString() : step->text);
    return out;
}

}  // namespace

TEST(RandomBoxesTest, PreLabelsInOrderValuesInTheirRangesSameSeedSameStream)
{
    RandomBoxes::Options o;
    o.count = 40;
    o.products = {QStringLiteral("111"), QStringLiteral("222")};
    o.firstLabel = 500;
    o.lastLabel = 502;
    o.minPieces = 3;
    o.maxPieces = 5;
    o.minWeight = 9.5;
    o.maxWeight = 10.5;
    o.seed = 7;
    const QStringList stream = played(o);
    ASSERT_EQ(stream.size(), 40);
    QSet<QString> products;
    for (int i = 0; i < stream.size(); ++i) {
        const QString &r = stream[i];
        products.insert(r.left(9));
        // Three labels, 500 to 502, so box i carries 500 + i % 3. Offsets: product 0–8, label
        // 9–18, pieces 22–23, grams from 25 up to the final 'g'.
        EXPECT_EQ(r.mid(9, 10).toInt(), 500 + i % 3) << r.toStdString();
        EXPECT_GE(r.mid(22, 2).toInt(), 3);
        EXPECT_LE(r.mid(22, 2).toInt(), 5);
        const int grams = r.mid(25).chopped(1).toInt();
        // 9.5 to 10.5 kg appear as 9500 to 10500 grams.
        EXPECT_GE(grams, 9500);
        EXPECT_LE(grams, 10500);
    }
    EXPECT_EQ(products, (QSet<QString>{QStringLiteral("000000111"), QStringLiteral("000000222")}));
    EXPECT_EQ(played(o), stream);
    o.seed = 8;
    EXPECT_NE(played(o), stream);
}

TEST(RandomBoxesTest, FaultShareDrawsTheLinesMarks)
{
    RandomBoxes::Options o;
    o.count = 20;
    o.faults = {QStringLiteral("ERRO1"), QStringLiteral("ERRO3")};
    // At 100% every step is one of the listed faults; at 0% every step is a box record, which ends
    // in 'g'.
    o.faultPercent = 100;
    for (const QString &s : played(o))
        EXPECT_TRUE(o.faults.contains(s)) << s.toStdString();
    o.faultPercent = 0;
    for (const QString &s : played(o))
        EXPECT_TRUE(s.endsWith(u'g')) << s.toStdString();
}
