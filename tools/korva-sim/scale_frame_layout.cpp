/*
 * Turns a ScaleFrameLayout into the scale's text and bytes. problem() checks the layout's own
 * fields, and weightProblem() checks one weight against the field width. text() fills the whole
 * text with the filler and then writes the weight field and the stability character into it.
 * frame() wraps a text in the start and end codes.
 */
#include "scale_frame_layout.h"

#include "platform/core/ansi_text.h"

#include <cmath>

namespace korva::sim {

namespace {

// Example at length 6: with implied decimals, 10.25 kg and 3 decimals give 10250, padded to
// "010250"; with a point it gives "10.250". A result wider than length is returned whole, not cut.
QString weightField(double kg, int length, int decimals, bool point)
{
    if (point)
        return QString::number(kg, 'f', decimals).rightJustified(length, u'0');
    return QString::number(std::llround(kg * std::pow(10.0, decimals))).rightJustified(length, u'0');
}

}  // namespace

QString ScaleFrameLayout::problem() const
{
    // A field with a point needs at least one digit besides the decimals and the point: 3 decimals
    // need length 5 or more.
    if (weightPosition < 1 || weightLength < 1 || decimals < 0 || (decimalPoint && decimals + 2 > weightLength))
        return QStringLiteral("campo de peso inválido");
    // last is the highest 1-based position any field uses; a length of 0 skips this check.
    const int last = std::max(weightPosition + weightLength - 1, stabilityPosition);
    if (length > 0 && last > length)
        return QStringLiteral("campos além do tamanho do texto da balança");
    // Stability position 0 can never fall inside the field, because weightPosition is at least 1.
    if (stabilityPosition >= weightPosition && stabilityPosition < weightPosition + weightLength)
        return QStringLiteral("caractere de estabilidade dentro do campo de peso");
    if (stabilityPosition < 0 || startCode < 0 || startCode > 255 || endCode < 0 || endCode > 255)
        return QStringLiteral("posição ou código de caractere inválido");
    return {};
}

QString ScaleFrameLayout::weightProblem(double kg) const
{
    // E.g. 1000 kg at 3 decimals gives "1000000", 7 characters, so it does not fit a field of 6.
    if (kg < 0 || weightField(kg, weightLength, decimals, decimalPoint).size() > weightLength)
        return QStringLiteral("peso %1 kg não cabe no campo de %2 caracteres").arg(kg).arg(weightLength);
    return {};
}

QString ScaleFrameLayout::text(double kg, bool stable) const
{
    const int size = std::max({length, weightPosition + weightLength - 1, stabilityPosition});
    QString t(size, filler);
    // right() keeps the last characters when the number is wider than the field.
    t.replace(weightPosition - 1, weightLength, weightField(kg, weightLength, decimals, decimalPoint).right(weightLength));
    if (stabilityPosition > 0)
        t[stabilityPosition - 1] = stable ? stableChar : unstableChar;
    return t;
}

QString ScaleFrameLayout::garbledText() const
{
    // It starts from an unstable zero-weight text, so the stability character shows unstable.
    QString t = text(0, false);
    t.replace(weightPosition - 1, weightLength, QString(weightLength, u'X'));
    return t;
}

QByteArray ScaleFrameLayout::frame(const QString &body) const
{
    QByteArray bytes;
    // A code of 0 means no character, so a NUL can never be sent as start or end.
    if (startCode > 0)
        bytes.append(char(startCode));
    bytes.append(toAnsi(body));
    if (endCode > 0)
        bytes.append(char(endCode));
    return bytes;
}

}  // namespace korva::sim
