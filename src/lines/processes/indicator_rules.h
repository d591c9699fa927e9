#pragma once
// The rules of a line's indicators that ask the database: the indicators a row may take,
// where the next range of a range indicator starts, and the overlap test of a range. No
// widgets: the windows show the messages.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>

namespace korva {

class IndicatorRules {
public:
    /// A line has at most this many indicators.
    static constexpr int kLimiteIndicadores = 7;
    /// The type of segment indicators; the range rules hold for kTipoFaixa.
    static constexpr int kTipoSegmento = 1;
    static constexpr int kTipoFaixa = 2;

    /// The active indicators a row of the line may take, with :ID_LINHA_PRODUCAO and
    /// :ID_INDICADOR (the row's own, which stays available; NULL for a new row, which
    /// then leaves out every indicator of the line).
    static QStringList sqlDisponiveis();
    /// 0.001 above the highest final limit of the indicator row's items, 0 without items.
    static double inicioProximaFaixa(const db::Value &idIndicadorLinha);
    /// The overlap test of a range from `inicial` to `final` against the other items of
    /// the indicator row: "Final" when another item starts inside it, "Inicial" when
    /// another item ends inside it, empty when neither.
    static QString faixaSobreposta(const db::Value &idIndicadorLinha, const db::Value &idItem, const db::Value &inicial,
                                   const db::Value &final);
};

}  // namespace korva
