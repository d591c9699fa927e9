#pragma once
// sim::BoxRecord: one weighed box as a line simulator describes it, and the texts each kind
// of line sends for it.
//
// The record string (Torfresma, WR Automação, the PLC's data tags; its first 25 characters
// are the barcode reader's text):
//   1-9 product, 10-19 pre-label, 20 temperature mark, 21 line-type mark, 22 "0",
//   23-24 pieces, 25 "%", then the weight in grams and "g":
//   0000123450000123456R1012%10250g
// The Aplipack text (25 characters):
//   1-2 "01", 3-9 label id, 10 ";", 11-16 product, 17 "0", 18-19 pieces, 20 ";",
//   21-25 weight in kg with as many decimals as fit ("10.25", "9.875"):
//   01AB12345;012345012;10.25

#include <QString>

namespace korva::sim {

enum class BoxFormat { RecordString, Aplipack };

struct BoxRecord {
    QString produto;   // product code, digits
    QString etiqueta;  // pre-label number (digits); for Aplipack the label id (letters and digits)
    int pecas = 1;
    double peso = 0;  // kg
    QChar temperatura = u'R';
    QChar tipoLinha = u'1';

    int grams() const;
    QString recordString() const;
    QString readerText() const;
    QString aplipackText() const;
    /// Why the box cannot be written in that format ("produto com mais de 9 dígitos");
    /// empty when it can.
    QString problemFor(BoxFormat format) const;
};

/// A weight in kg written in five characters with as many decimals as fit.
QString aplipackWeight(double kg);

}  // namespace korva::sim
