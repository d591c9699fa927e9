#pragma once
// The box-number rule of a production line: the next value of the box-number sequence
// written through the company's mask (formato_numero_caixa, "00000000" when it has none),
// followed, when the company prints it (imprime_empresa = 1), by the line's factory code as
// three digits. Used by the label thread and by the station's reading thread alike.

#include <QString>

namespace korva::labels {

struct BoxNumber {
    QString numero;         ///< empty when any step failed
    QString codigoFabrica;  ///< the line's factory code as stored, empty when unknown
};

/// The next box number of line `idLinhaProducao`, reading the line on `databaseName`.
/// Never throws: a failure gives an empty number (a sequence value already taken stays
/// used).
BoxNumber nextBoxNumber(const QString &databaseName, double idLinhaProducao);

}  // namespace korva::labels
