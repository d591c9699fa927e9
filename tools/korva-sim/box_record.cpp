/*
 * Validates a box's fields and renders the box as fixed-width texts: zero-padded product and
 * label, two-digit pieces, and the weight either in whole grams or as five characters in kg. The
 * renderers pad but never cut. problemFor() keeps each field within the width the renderers pad
 * to, so texts keep their layout only for boxes it accepts.
 */
#include "box_record.h"

#include <cmath>

namespace korva::sim {

namespace {

bool digitsOnly(const QString &text)
{
    // Accepts only ASCII 0-9, and empty text fails.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool lettersAndDigits(const QString &text)
{
    // The c.unicode() < 128 test excludes accented and other non-ASCII letters that
    // isLetterOrNumber() would accept.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

QString padded(const QString &text, int width)
{
    // Pads on the left with zeros. Text longer than width is kept whole, which is why widths are
    // enforced by problemFor().
    return text.rightJustified(width, u'0');
}

QString pieces(int pecas)
{
    return QString::number(pecas).rightJustified(2, u'0');
}

}  // namespace

int BoxRecord::grams() const
{
    // Rounds to the nearest gram, so 10.25 kg gives 10250.
    return int(std::lround(peso * 1000));
}

QString BoxRecord::recordString() const
{
    // Example: produto 12345 and etiqueta 123456, with marks R and 1, 12 pieces and 10.25 kg, give
    // 000012345 + 0000123456 + R1 + 0 + 12 + % + 10250g.
    return padded(produto, 9) + padded(etiqueta, 10) + temperatura + tipoLinha + u'0' + pieces(pecas) + u'%'
        + QString::number(grams()) + u'g';
}

QString BoxRecord::readerText() const
{
    // 9 + 10 + 1 + 1 + 1 + 2 + 1 = 25, so the reader's text ends at the '%' and leaves out the
    // weight.
    return recordString().left(25);
}

QString aplipackWeight(double kg)
{
    // Tries 3 decimals down to 0 and keeps the first form that fits in five characters. 9.875 fits
    // at 3 as "9.875". 10.25 gives "10.250" (six characters) at 3, then "10.25" at 2. 123.4567
    // needs 1 decimal and gives "123.5".
    for (int decimals = 3; decimals >= 0; --decimals) {
        const QString text = QString::number(kg, 'f', decimals);
        if (text.size() <= 5)
            return padded(text, 5);
    }
    // The result is empty when even the whole-number form has more than five characters, such as
    // 100000 kg. problemFor() reports that as out of the scale's range.
    return {};
}

QString BoxRecord::aplipackText() const
{
    // Example: etiqueta AB12345, produto 12345, 12 pieces and 10.25 kg give
    // "01AB12345;012345012;10.25".
    return QStringLiteral("01") + padded(etiqueta, 7) + u';' + padded(produto, 6) + u'0' + pieces(pecas) + u';'
        + aplipackWeight(peso);
}

QString BoxRecord::problemFor(BoxFormat format) const
{
    const bool aplipack = format == BoxFormat::Aplipack;
    // The Aplipack text holds six product digits, and the record string holds nine.
    const int productWidth = aplipack ? 6 : 9;
    if (!digitsOnly(produto) || produto.size() > productWidth)
        return QStringLiteral("produto deve ter de 1 a %1 dígitos").arg(productWidth);
    if (aplipack && (!lettersAndDigits(etiqueta) || etiqueta.size() > 7))
        return QStringLiteral("etiqueta Aplipack deve ter de 1 a 7 letras ou dígitos");
    if (!aplipack && (!digitsOnly(etiqueta) || etiqueta.size() > 10))
        return QStringLiteral("etiqueta deve ter de 1 a 10 dígitos");
    if (pecas < 0 || pecas > 99)
        return QStringLiteral("peças devem ficar entre 0 e 99");
    // !(peso >= 0) also rejects NaN. The record string only limits the weight to 99999 kg, while
    // the Aplipack text needs it to fit in five characters.
    if (!(peso >= 0) || (aplipack ? aplipackWeight(peso).isEmpty() : peso > 99999))
        return QStringLiteral("peso fora do alcance da balança");
    // Both marks are copied raw into the record string, so whitespace there would break its
    // layout.
    if (temperatura.isSpace() || tipoLinha.isSpace())
        return QStringLiteral("marcas de temperatura e tipo de linha não podem ser brancos");
    return {};
}

}  // namespace korva::sim
