#pragma once
// The values a layout's data query may bind, taken from the label job record: one table
// for both kinds of layout, with the few differences between them.

#include "labels/U_EtiquetaZPL.h"
#include "labels/U_GeraEtiquetaProducao.h"

#include <optional>

namespace korva::db {
class Param;
}

namespace korva::labels {

enum class LayoutPath { Template, Lines };

/// The parameter `name` (any letter case) a layout's data query gets from the record, or
/// nothing when the print routine does not provide it. Lookups (station, company) run on
/// the thread's database and may throw db::Error.
std::optional<TParametrosEtiqueta> labelParameter(const QString &name, const TEtiqueta &etiqueta, LayoutPath path);

/// Gives a query parameter the type and value of a label parameter (a date loses its
/// time). Throws db::Error when the value does not fit the type.
void bindParameter(db::Param &param, const TParametrosEtiqueta &value);

}  // namespace korva::labels
