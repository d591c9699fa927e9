/*
 * Checks ScaleFrameLayout against the station's own scale parser, TBalanca, configured from the
 * same layout. Each layout produces stable and unstable texts, and the parser must read back the
 * weight and the stability. Further cases cover stability by repetition, garbled texts, a TCP byte
 * stream cut into frames, and layouts or weights the class refuses.
 */
#include "devices/U_RotinaBalanca.h"
#include "platform/core/ansi_text.h"
#include "scale_frame_layout.h"

#include <gtest/gtest.h>

using korva::devices::TBalanca;
using korva::sim::ScaleFrameLayout;

namespace {

// The station's parser set up from the same scale configuration the layout was built from.
TBalanca parserFor(const ScaleFrameLayout &layout, int repetitions = 0)
{
    // Maps each layout field onto the matching TBalanca setter. Stability is read from a character
    // when the layout gives it a position above 0, and from the repetition count otherwise.
    TBalanca b;
    b.setPosicaoInicioPeso(std::int16_t(layout.weightPosition));
    b.setTamanhoPeso(std::int16_t(layout.weightLength));
    b.setCasasDecimaisPeso(std::int16_t(layout.decimals));
    b.setPosicaoCaracterEstabilizacao(std::int16_t(layout.stabilityPosition));
    b.setCaracterPesoEstavel(QString(layout.stableChar));
    b.setUtilizaEstabilizacaoBalanca(layout.stabilityPosition > 0 ? korva::devices::TEstabilizacaoBalanca::PorCaracter
                                                                 : korva::devices::TEstabilizacaoBalanca::PorRepeticao);
    b.setQuantidadeVerificacoesPeso(std::int16_t(repetitions));
    b.setTamanhoBuffer(std::int16_t(layout.length));
    b.setCaracterInicioString(layout.startCode);
    return b;
}

ScaleFrameLayout layout(int weightAt, int weightLength, int decimals, bool point, int stableAt, int length)
{
    ScaleFrameLayout l;
    l.weightPosition = weightAt;
    l.weightLength = weightLength;
    l.decimals = decimals;
    l.decimalPoint = point;
    l.stabilityPosition = stableAt;
    l.length = length;
    l.filler = u'P';
    return l;
}

}  // namespace

// Each layout is printed at its weight, first unstable, then stable; the parser must return the
// same kilograms and follow the stability flag. The last case puts the stability character at
// position 1, before the weight.
TEST(ScaleFrameLayoutTest, TheStationsParserReadsBackWeightAndStability)
{
    const struct {
        ScaleFrameLayout layout;
        double kg;
    } cases[] = {
        {ScaleFrameLayout(), 10.25},
        {layout(5, 7, 3, true, 12, 14), 9.875},
        {layout(1, 6, 2, false, 8, 20), 1234.5},
        {layout(3, 5, 0, false, 10, 0), 42},
        {layout(2, 6, 3, false, 1, 0), 0},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.layout.problem().isEmpty()) << c.layout.problem().toStdString();
        ASSERT_TRUE(c.layout.weightProblem(c.kg).isEmpty());
        TBalanca parser = parserFor(c.layout);
        parser.processarString(c.layout.text(c.kg, false));
        EXPECT_TRUE(parser.StringProcessada());
        EXPECT_DOUBLE_EQ(parser.Peso(), c.kg) << c.layout.text(c.kg, false).toStdString();
        EXPECT_FALSE(parser.PesoEstavel());
        parser.processarString(c.layout.text(c.kg, true));
        EXPECT_DOUBLE_EQ(parser.Peso(), c.kg);
        EXPECT_TRUE(parser.PesoEstavel()) << c.layout.text(c.kg, true).toStdString();
    }
    // The default layout writes 10.25 kg as 010250 (six digits, three decimals) and frames the
    // text with STX and ETX.
    EXPECT_EQ(ScaleFrameLayout().frame(ScaleFrameLayout().text(10.25, true)), QByteArray("\x02" "E010250\x03"));
}

TEST(ScaleFrameLayoutTest, WithoutStabilityCharacterRepetitionMakesTheWeightStable)
{
    const ScaleFrameLayout l = layout(1, 6, 3, false, 0, 0);
    TBalanca parser = parserFor(l, 2);
    // With 2 repetitions the weight is stable from the third identical reading onward.
    const bool expected[] = {false, false, true, true};
    for (const bool stable : expected) {
        parser.processarString(l.text(7.5, true));
        EXPECT_DOUBLE_EQ(parser.Peso(), 7.5);
        EXPECT_EQ(parser.PesoEstavel(), stable);
    }
}

TEST(ScaleFrameLayoutTest, AGarbledTextLeavesTheLastGoodWeight)
{
    const ScaleFrameLayout l;
    TBalanca parser = parserFor(l);
    parser.processarString(l.text(3.5, true));
    // The parser keeps the last good weight, 3.5, after an unreadable text.
    parser.processarString(l.garbledText());
    EXPECT_DOUBLE_EQ(parser.Peso(), 3.5);
}

TEST(ScaleFrameLayoutTest, NetworkScaleStreamIsCutIntoTextsByTheStationsFraming)
{
    // A network scale: 25 characters after the start character, the length the station
    // assumes when it is not configured.
    ScaleFrameLayout l = layout(10, 6, 3, false, 20, 25);
    l.endCode = 13;
    TBalanca parser = parserFor(l);
    // A buffer size of 0 makes the parser fall back to its default length, which this layout
    // matches.
    parser.setTamanhoBuffer(0);
    const QByteArray stream = l.frame(l.text(10.25, true)) + l.frame(l.text(11.5, true));
    QStringList texts;
    // Feeding 7 bytes at a time splits the frames across reads; geraStringLeitura returns a text
    // only when a whole frame has built up.
    for (qsizetype at = 0; at < stream.size(); at += 7) {  // as TCP fragments come
        if (const QString t = parser.geraStringLeitura(korva::fromAnsi(stream.mid(at, 7))); !t.isEmpty())
            texts.append(t);
    }
    ASSERT_EQ(texts.size(), 2);
    parser.processarString(texts[0]);
    EXPECT_DOUBLE_EQ(parser.Peso(), 10.25);
    parser.processarString(texts[1]);
    EXPECT_DOUBLE_EQ(parser.Peso(), 11.5);
    EXPECT_TRUE(parser.PesoEstavel());
}

TEST(ScaleFrameLayoutTest, LayoutsThatCannotWorkAreRefused)
{
    // The stability character at 4 falls inside the weight field at 2–7.
    EXPECT_FALSE(layout(2, 6, 3, false, 4, 0).problem().isEmpty());   // stability inside the weight
    EXPECT_FALSE(layout(2, 6, 3, false, 1, 5).problem().isEmpty());   // fields beyond the length
    EXPECT_FALSE(layout(2, 4, 3, true, 1, 0).problem().isEmpty());    // no room for the point
    // The default field is six digits with three decimals, and 1000 kg would need seven (1000000).
    EXPECT_FALSE(ScaleFrameLayout().weightProblem(1000).isEmpty());   // 1000000 in six digits
}
