#pragma once
// A label-layout field of the line record: the lookup lists the active layouts (only those
// of the new format where the field asks for it), the exit check accepts any active layout
// and refuses the rest with "Etiqueta não Cadastrada no Sistema!".

#include <QString>

namespace korva {

class FieldLookup;

enum class LayoutFormat { Any, NewOnly };

/// Wires the lookup and exit check of `lookup`, which types `keyColumn` (an
/// ID_LAYOUT_EXP) and shows `descriptionColumn`.
void wireLayoutLookup(FieldLookup *lookup, const QString &keyColumn, const QString &descriptionColumn, LayoutFormat listed);

}  // namespace korva
