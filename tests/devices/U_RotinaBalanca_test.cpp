/*
 * Tests for TBalanca's two stages: geraStringLeitura cuts frames out of a raw character stream
 * after the configured start character, and processarString reads the weight field and the
 * stability of one frame. When a text cannot be read, processarString keeps the last good weight
 * and stability and reports StringProcessada false. The cases cover a fixed positional layout with
 * implied decimals, stability by character or by repeated equal readings, the length rule set by
 * setTamanhoBuffer, a weighing-sequence indicator and the Protocolo2 capture format. Each test
 * builds its own TBalanca, so no reading state passes between tests.
 */
#include "devices/U_RotinaBalanca.h"
#include "platform/core/format_settings.h"

#include <gtest/gtest.h>

using korva::FormatSettings;
using korva::devices::TBalanca;
using korva::devices::TEstabilizacaoBalanca;
using korva::devices::TFormaEnvioPeso;
using korva::devices::TProtocoloCapturaPeso;

namespace {

// Character 2, the same start character that the framing tests pass to setCaracterInicioString(2).
constexpr QChar stx(2);

// The positional layout "ABCD" + six weight characters + stability character at 11 + "Y".
TBalanca positional()
{
    TBalanca b;
    // Positions are 1-based: in "ABCD001234XY" the six weight characters 5..10 are "001234" and
    // position 11 holds the stability character.
    b.setPosicaoInicioPeso(5);
    b.setTamanhoPeso(6);
    // Three implied decimals: "001234" reads as 1234 / 10^3 = 1.234.
    b.setCasasDecimaisPeso(3);
    b.setPosicaoCaracterEstabilizacao(11);
    b.setCaracterPesoEstavel(QStringLiteral("X"));
    // With PorCaracter a reading is stable only when position 11 holds "X"; the tests use "O" for
    // an unstable reading.
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    return b;
}

// Builds a text of length copies of fill, used both as line noise and as frame bodies of a known
// size.
QString frame(char fill, int length)
{
    return QString(length, QChar::fromLatin1(fill));
}

}  // namespace

// A fresh parser has read nothing, so every accessor shows its starting value.
TEST(TBalancaTest, StartsEmpty)
{
    TBalanca b;
    EXPECT_EQ(b.Peso(), 0.0);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_FALSE(b.StringProcessada());
    EXPECT_EQ(b.TamanhoBuffer(), 0);
    EXPECT_EQ(b.CaracterPesoEstavel(), QString());
}

// Each text follows a good reading of 9.999 kg: a field that is not a weight keeps it.
TEST(TBalancaTest, WeightFieldIsReadOrTheLastWeightStays)
{
    const struct {
        const char *text;
        double peso;
        const char *why;
    } cases[] = {
        {"ABCD001234XY", 1.234, "digits with implied decimals"},
        {"ABCD01.234XY", 1.234, "the scale's own dot is dropped before the decimals apply"},
        {"ABCD0,1234XY", 1.234, "one comma is dropped"},
        {"ABCD  1234XY", 1.234, "leading blanks"},
        {"\rABCD001234XY\n", 1.234, "line breaks are not part of the layout"},
        {"ABCD -1234OY", 9.999, "a sign"},
        {"ABCD12a345OY", 9.999, "a letter"},
        {"ABCD1 2345OY", 9.999, "a blank between digits"},
        {"ABCD      OY", 9.999, "an empty field"},
        {"ABCD1,2,34OY", 9.999, "a second comma"},
        {"ABCD00.1.2OY", 9.999, "a remaining dot is no decimal separator here"},
        {"ABC", 9.999, "a text that ends before the field"},
    };
    // Each case starts from a fresh parser already holding a stable 9.999, so a rejected text
    // shows up as 9.999 staying in place.
    for (const auto &c : cases) {
        TBalanca b = positional();
        b.processarString(QStringLiteral("ABCD009999XY"));
        b.processarString(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(b.Peso(), c.peso) << c.why;
        // Every case that expects 9.999 is one the parser must reject, so StringProcessada must be
        // false for exactly those cases.
        const bool lido = c.peso != 9.999;
        EXPECT_EQ(b.StringProcessada(), lido) << c.why;
        // An unreadable text keeps the stability of the last reading, not its own.
        EXPECT_TRUE(b.PesoEstavel()) << c.why;
    }
}

// The second dot in "00.1.2" only reads when the separator in force is '.': the first dot is
// dropped, leaving "001.2" = 1.2, and the three decimals then give 1.2 / 10^3 = 0.0012.
TEST(TBalancaTest, ConversionFollowsTheDecimalSeparatorInForce)
{
    FormatSettings::modify([](FormatSettings &f) { f.decimalSeparator = u'.'; });
    TBalanca b = positional();
    b.processarString(QStringLiteral("ABCD00.1.2XY"));
    // FormatSettings is changed globally, so it is reset right after the call to keep the '.'
    // separator out of later tests.
    FormatSettings::reset();
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0012);
}

TEST(TBalancaTest, StabilityCharacter)
{
    TBalanca b = positional();
    b.processarString(QStringLiteral("ABCD001234XY"));
    EXPECT_TRUE(b.PesoEstavel());
    b.processarString(QStringLiteral("ABCD001234OY"));
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 1.234);
    // A stored mode that is neither PorCaracter nor PorRepeticao reports unstable even when
    // position 11 holds "X".
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca(2));  // a stored number that is neither
    b.processarString(QStringLiteral("ABCD001234XY"));
    EXPECT_FALSE(b.PesoEstavel());
    // With this flag set, "O" at position 11 still counts as stable: every reading is taken as
    // stable.
    b.setUtilizaProtocoloPrt1(true);
    b.processarString(QStringLiteral("ABCD001234OY"));
    EXPECT_TRUE(b.PesoEstavel());
}

// With a count of 3, a weight becomes stable on its fourth equal reading in a row (the first one
// plus three matches). A new weight (5.010) starts the count again, so readings 6 to 8 are
// unstable and reading 9 is stable.
TEST(TBalancaTest, StabilityByRepetitionNeedsTheCountOfEqualReadings)
{
    TBalanca b = positional();
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorRepeticao);
    b.setQuantidadeVerificacoesPeso(3);
    const struct {
        const char *text;
        bool estavel;
    } readings[] = {
        {"ABCD005000OY", false}, {"ABCD005000OY", false}, {"ABCD005000OY", false}, {"ABCD005000OY", true},
        {"ABCD005000OY", true},  {"ABCD005010OY", false}, {"ABCD005010OY", false}, {"ABCD005010OY", false},
        {"ABCD005010OY", true},
    };
    int n = 0;
    for (const auto &r : readings) {
        b.processarString(QString::fromLatin1(r.text));
        EXPECT_EQ(b.PesoEstavel(), r.estavel) << "reading " << ++n;
    }
}

// Unreadable noise neither adds to the run nor breaks it. The first 5.000, then three noise texts,
// is still unstable; two more 5.000 readings make three equal readings, which a count of 2 needs.
TEST(TBalancaTest, NoiseDoesNotCountAsARepetition)
{
    TBalanca b = positional();
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorRepeticao);
    b.setQuantidadeVerificacoesPeso(2);
    for (const char *text : {"ABCD005000OY", "ABCD5?????OY", "ABCD5?????OY", "ABCD5?????OY"})
        b.processarString(QString::fromLatin1(text));
    EXPECT_FALSE(b.PesoEstavel());
    b.processarString(QStringLiteral("ABCD005000OY"));
    b.processarString(QStringLiteral("ABCD005000OY"));
    EXPECT_TRUE(b.PesoEstavel());
}

// A count of zero never reaches stable here, even after four equal readings; only the flag that
// takes every reading as stable overrides it.
TEST(TBalancaTest, RepetitionWithACountOfZeroIsNeverStableUnlessEveryReadingCounts)
{
    TBalanca b = positional();
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorRepeticao);
    b.setQuantidadeVerificacoesPeso(0);
    for (int i = 0; i < 4; ++i) {
        b.processarString(QStringLiteral("ABCD005000XY"));
        EXPECT_FALSE(b.PesoEstavel());
    }
    b.setUtilizaProtocoloPrt1(true);
    b.processarString(QStringLiteral("ABCD005000XY"));
    EXPECT_TRUE(b.PesoEstavel());
}

// With a buffer size of 12, a shorter text is rejected and a longer one is cut to 12 characters.
TEST(TBalancaTest, LengthRuleCutsLongTextsAndRejectsShortOnes)
{
    TBalanca b = positional();
    b.setTamanhoBuffer(12);
    b.processarString(QStringLiteral("ABCD002000XY"));
    ASSERT_DOUBLE_EQ(b.Peso(), 2.0);
    ASSERT_TRUE(b.PesoEstavel());

    // One character short, so it is rejected: the weight and stability of the 2.000 reading stay.
    b.processarString(QStringLiteral("ABCD003000X"));  // 11 characters
    EXPECT_DOUBLE_EQ(b.Peso(), 2.0);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_FALSE(b.StringProcessada());

    // After the cut to "ABCD004000XY" position 13 is gone, so the weight is read but no stability
    // character is found and the reading is unstable.
    b.setPosicaoCaracterEstabilizacao(13);  // beyond the cut
    b.processarString(QStringLiteral("ABCD004000XYX"));
    EXPECT_DOUBLE_EQ(b.Peso(), 4.0);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
}

// A run of readings with noise mixed in: noise, an empty text and control characters keep both the
// weight and the stability of the last good reading.
TEST(TBalancaTest, UnstableThenStableReadingsOfANoisyScale)
{
    TBalanca b = positional();
    const struct {
        const char *text;
        double peso;
        bool estavel;
    } stream[] = {
        {"ABCD012100OY", 12.1, false},
        {"ABCD0#$!00XY", 12.1, false},  // line noise: the last reading stays, unstable as it was
        {"ABCD012345OY", 12.345, false},
        {"ABCD012345XY", 12.345, true},
        {"", 12.345, true},
        {"ABCD0\x01\x02OY", 12.345, true},
        {"ABCD012345XY", 12.345, true},
    };
    for (const auto &r : stream) {
        b.processarString(QString::fromLatin1(r.text));
        EXPECT_DOUBLE_EQ(b.Peso(), r.peso) << r.text;
        EXPECT_EQ(b.PesoEstavel(), r.estavel) << r.text;
    }
}

// In this mode the frame starts with a weighing-sequence indicator at position 1. After the first
// frame, the indicator is 3 characters long and the six weight characters start at 4 (9 buffer
// characters = 3 + 6).
TEST(TBalancaTest, WeighingSequenceIndicatorStartsANewWeighing)
{
    TBalanca b;
    b.setFormaEnvioPeso(TFormaEnvioPeso::ComIndicadorPesagem);
    b.setPosicaoInicioIndicadorPesagem(1);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    b.setTamanhoBuffer(9);

    // The first frame of a weighing reports weight 0; the weight is only taken from a second frame
    // with the same indicator.
    b.processarString(QStringLiteral("12 001234"));
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
    EXPECT_EQ(b.TamanhoIndicadorPesagem(), 3);
    EXPECT_EQ(b.PosicaoInicioPeso(), 4);

    b.processarString(QStringLiteral("12 001234"));
    EXPECT_DOUBLE_EQ(b.Peso(), 1.234);
    EXPECT_TRUE(b.PesoEstavel());

    // Indicator 13 starts a new weighing, so the weight goes back to 0 until indicator 13 is seen
    // again in a frame of full length.
    b.processarString(QStringLiteral("13 002000"));
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0);
    b.processarString(QStringLiteral("13 0020"));  // cut short: still no weight for this weighing
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0);
    b.processarString(QStringLiteral("13 002000"));
    EXPECT_DOUBLE_EQ(b.Peso(), 2.0);
}

// In Protocolo2 a bracketed value is only accepted at its third equal reading; until then the
// weight stays 0 and StringProcessada is false. The first reading of a new value (8.25) is not
// processed, so 7.5 stays.
TEST(TBalancaTest, CaptureProtocolAcceptsAWeightAtItsThirdEqualReading)
{
    TBalanca b;
    b.setProtocoloCapturaPeso(TProtocoloCapturaPeso::Protocolo2);
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    const struct {
        const char *text;
        double peso;
        bool processada;
    } readings[] = {
        {"[7.5]", 0.0, false}, {"[7.5]", 0.0, false}, {"[7.5]", 7.5, true}, {"[7.5]", 7.5, true}, {"[8.25]", 7.5, false},
    };
    for (const auto &r : readings) {
        b.processarString(QString::fromLatin1(r.text));
        EXPECT_DOUBLE_EQ(b.Peso(), r.peso) << r.text;
        EXPECT_EQ(b.StringProcessada(), r.processada) << r.text;
    }
    EXPECT_TRUE(b.PesoEstavel());
}

TEST(TBalancaTest, CaptureProtocolMarksUnstableReadingsAndRefusesMalformedTexts)
{
    TBalanca b;
    b.setProtocoloCapturaPeso(TProtocoloCapturaPeso::Protocolo2);
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    for (int i = 0; i < 3; ++i)
        b.processarString(QStringLiteral("U3.5"));
    EXPECT_DOUBLE_EQ(b.Peso(), 3.5);
    EXPECT_FALSE(b.PesoEstavel());

    for (const char *malformed : {"[[3.5]", "3.5.1", "3U5", "UU35", "[3.5]]"}) {
        b.processarString(QString::fromLatin1(malformed));
        EXPECT_DOUBLE_EQ(b.Peso(), 3.5) << malformed;
        EXPECT_FALSE(b.StringProcessada()) << malformed;
    }
}

// Without setTamanhoBuffer, the bodies in these framing tests are 25 characters, which is the size
// the cuts below deliver.
TEST(TBalancaTest, NetworkFramesAreCutAfterTheStartCharacter)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    const QString body = QStringLiteral("E 001.234 kg0123456789ABC");  // 25 characters
    ASSERT_EQ(body.size(), 25);

    // "ab" before the start character is dropped and the 25 characters after it come out as the
    // frame.
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("ab") + stx + body), body);
    // Nothing was left behind: the next frame comes out whole.
    EXPECT_EQ(b.geraStringLeitura(stx + body), body);

    // A frame still arriving: the noise before it goes, the frame waits for the rest.
    EXPECT_EQ(b.geraStringLeitura(frame('n', 20) + stx + body.left(12)), QString());
    // The 13 missing characters complete the frame begun in the call before.
    EXPECT_EQ(b.geraStringLeitura(body.mid(12)), body);

    // Fewer characters than a frame: kept as they are.
    EXPECT_EQ(b.geraStringLeitura(stx + body.left(5)), QString());
    EXPECT_EQ(b.geraStringLeitura(body.mid(5, 10)), QString());
    EXPECT_EQ(b.geraStringLeitura(body.mid(15)), body);
}

// With a buffer size of 12, the frame is the 12 characters after each start character, fed in
// slices of 7.
TEST(TBalancaTest, NetworkFramesSplitAcrossManyReadsAndNoiseInBetween)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(12);
    const QString body = QStringLiteral("E 012.345 kg");
    QStringList frames;
    // 300 noise characters come first, and "\r\n" lies between the frames; neither may reach a
    // frame.
    const QString stream = frame('~', 300) + stx + body + QStringLiteral("\r\n") + stx + body;
    for (qsizetype i = 0; i < stream.size(); i += 7) {
        if (const QString f = b.geraStringLeitura(stream.mid(i, 7)); !f.isEmpty())
            frames << f;
    }
    EXPECT_EQ(frames, QStringList({body, body}));

    // Reads "E 012.345 kg": weight characters 3..9 are "012.345"; the dot is dropped, 12345 / 10^3
    // = 12.345, and "E" at position 1 marks it stable.
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(7);
    b.setCasasDecimaisPeso(3);
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("E"));
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    b.processarString(frames.first());
    EXPECT_DOUBLE_EQ(b.Peso(), 12.345);
    EXPECT_TRUE(b.PesoEstavel());
}

// 2000 noise characters in all, spread over 50 calls without a start character, produce no frame
// and do not stop the next frame from coming out whole.
TEST(TBalancaTest, NoiseWithoutAStartCharacterNeverGivesAFrame)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(b.geraStringLeitura(frame('z', 40)), QString());
    const QString body = frame('1', 25);
    EXPECT_EQ(b.geraStringLeitura(stx + body), body);
}

// Frames longer than the noise limit still fit with their start character.
TEST(TBalancaTest, AFrameLongerThanTheNoiseLimitIsStillCut)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(250);
    const QString body = frame('7', 250);
    // 10 noise characters, the start character and 240 of the 250 frame characters: the frame
    // waits for the last 10.
    EXPECT_EQ(b.geraStringLeitura(frame('n', 10) + stx + body.left(240)), QString());
    EXPECT_EQ(b.geraStringLeitura(body.mid(240)), body);
}
