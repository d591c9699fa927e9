#pragma once
// The demo plant's production: what its automated lines produce and how. Movement type of
// production, the companies' production parameters, two packagings (a plain box and one
// with a plastic bag), three products, slaughter destinations (the domestic market, which
// checks the pieces of its boxes against the heads taken into production, and an export
// market that groups boxes in lots of 500 kg with sampling), and a day of production orders
// with the heads taken in for their items and their pre-labels for every automated line.

#include "platform/core/date_time.h"
#include "platform/db/connection.h"

namespace korva::hostdb {

/// Product codes of the demo (the record strings' positions 1-9).
constexpr int kDemoProdutoContrafile = 12345;
constexpr int kDemoProdutoPicanha = 12346;
constexpr int kDemoProdutoCostela = 12347;
/// Pre-labels per automated line of the programmed day, numbered from line * 100000 + 1.
constexpr int kDemoPreEtiquetasDoDia = 200;
/// Heads taken into production for each item of the programmed day (two pieces a head).
constexpr int kDemoCabecasPorItem = kDemoPreEtiquetasDoDia * 12 / 2;

/// Adds the catalogue and the parameters (inside the caller's transaction).
void fillDemoProduction(db::Connection &connection);
/// Programs `dia` on every automated line of the database: one order per line (line * 1000
/// + 1) with an item per product (order * 10 + 1 to 3) and its heads taken into production,
/// and the line's pre-labels, whose number is also their 7-character label id where it fits
/// (inside the caller's transaction). A line that has its demo order already is left as it
/// is, so lines added later can be programmed by a second call.
void programDemoDay(db::Connection &connection, DayCount dia);
/// A line's programmed pre-labels that no box has used yet, from the first such to the
/// last programmed; {0, 0} when none is left.
struct PreEtiquetasLivres {
    qint64 primeira = 0;
    qint64 ultima = 0;
};
PreEtiquetasLivres preEtiquetasLivresDoDia(db::Connection &connection, const QString &descricaoLinha);

}  // namespace korva::hostdb
