/*
 * Shows a flag cell as "Sim" only for the text "1", and "Não" for any other non-empty value.
 */
#include "lines/processes/flag_cell_delegate.h"

namespace korva {

QString FlagCellDelegate::displayText(const QVariant &value, const QLocale &) const
{
    if (value.toString().isEmpty())
        return {};
    return value.toString() == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

}  // namespace korva
