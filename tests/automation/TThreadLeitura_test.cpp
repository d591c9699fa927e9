/*
 * Checks two static helpers of the reading thread: left zero-padding of a text to a width, and
 * turning an Aplipack text into a record string, including the Failure that a non-numeric product
 * raises.
 */
#include "automation/TThreadLeitura.h"

#include "platform/core/failure_handler.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::automation;

TEST(TThreadLeituraTest, CompletaZerosPadsOnTheLeftUpToTheWidth)
{
    const struct {
        const char *texto;
        int largura;
        const char *resultado;
    } casos[] = {
        {"12345", 9, "000012345"}, {"", 3, "000"}, {"1234567890", 9, "1234567890"}, {"123", 3, "123"},
    };
    // A text as long as the width ("123" at 3) or longer ("1234567890" at 9) comes back unchanged.
    for (const auto &c : casos)
        EXPECT_EQ(TThreadLeitura::CompletaZeros(QString::fromLatin1(c.texto), c.largura), QString::fromLatin1(c.resultado));
}

TEST(TThreadLeituraTest, AnAplipackTextBecomesTheRecordString)
{
    // Label id at 3-9, product at 11-16, "0" and the pieces at 17-19, kilograms at 21-25.
    const QString texto = QStringLiteral("010000101;012345012;12.34");
    // The expected record splits as 000012345, 0000000101, R10, 12, % and 12340g, so the grams
    // come from the third argument and not from the text's "12.34".
    EXPECT_EQ(TThreadLeitura::registroAplipack(texto, QStringLiteral("101"), QStringLiteral("12340")),
              QStringLiteral("0000123450000000101R1012%12340g"));
    EXPECT_THROW(TThreadLeitura::registroAplipack(QStringLiteral("010000101;01A345012;12.34"), QStringLiteral("101"),
                                                  QStringLiteral("1")),
                 Failure);
}
