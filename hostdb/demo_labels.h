#pragma once
// The demo plant's labels: the box-number rule of each company and three label layouts,
// the layouts a station of the demo prints with:
//   1  "Etiqueta de caixa (ZPL)"       printer template at 203, 300 and 600 dpi
//   2  "Etiqueta de caixa (linhas)"    line-oriented layout (EPL commands, one per line)
//   3  "Etiqueta de caixa rejeitada"   printer template of the error label (id of the
//                                      automated production row in the box-number field)
// The box layouts read the box (korva_pcp.lote_entrada) by its number.

#include "platform/db/connection.h"

namespace korva::hostdb {

constexpr int kDemoZplBoxLayout = 1;
constexpr int kDemoLineBoxLayout = 2;
constexpr int kDemoErrorLayout = 3;

/// Adds the demo labels to a database that holds the host schema (inside the caller's
/// transaction).
void fillDemoLabels(db::Connection &connection);

}  // namespace korva::hostdb
