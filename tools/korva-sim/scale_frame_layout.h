#pragma once
// sim::ScaleFrameLayout: how a simulated scale lays out the text it sends over and over,
// matching a station's scale configuration: the start and end characters, the weight field
// (1-based position, length, implied decimals, or a decimal point inside it) and the
// stability character. Positions count inside the text between start and end, as the
// station's parser sees it. Other positions hold the filler character.
//
//   start 2 (STX), end 3 (ETX), weight at 2, length 6, 3 decimals, stability at 1 ('E'/'I'):
//   10.25 kg stable  ->  \x02E010250\x03

#include <QByteArray>
#include <QChar>
#include <QString>

namespace korva::sim {

struct ScaleFrameLayout {
    int startCode = 2;  // character code before the text; 0: none
    int endCode = 3;    // character code after the text; 0: none
    int length = 0;     // length of the text; 0: up to the last field
    int weightPosition = 2;
    int weightLength = 6;
    int decimals = 3;
    bool decimalPoint = false;  // the field shows "10.250" instead of "010250"
    int stabilityPosition = 1;  // 0: the scale sends no stability character
    QChar stableChar = u'E';
    QChar unstableChar = u'I';
    QChar filler = u'0';

    /// Why the layout cannot be used (fields overlap, outside the text); empty when fine.
    QString problem() const;
    /// Why a weight does not fit the field; empty when it does.
    QString weightProblem(double kg) const;
    /// The text for a weight (without start and end characters).
    QString text(double kg, bool stable) const;
    /// A text whose weight field holds letters: a scale's garbled frame.
    QString garbledText() const;
    /// Start character + text + end character, 8-bit.
    QByteArray frame(const QString &text) const;
};

}  // namespace korva::sim
