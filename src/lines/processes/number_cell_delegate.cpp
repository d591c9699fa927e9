/*
 * Formats a number by hand: it parses the text in the current format settings or, failing that,
 * the default ones, rounds it to decimals_ places, then inserts thousand separators; text that
 * parses in neither comes back unchanged. Cells are right-aligned.
 */
#include "lines/processes/number_cell_delegate.h"

#include "platform/core/format_settings.h"

namespace korva {

QString NumberCellDelegate::format(const QVariant &value) const
{
    if (value.isNull() || value.toString().isEmpty())
        return {};
    const FormatSettings settings = FormatSettings::current();
    double number = 0;
    if (!parseFloat(value.toString(), number, settings) && !parseFloat(value.toString(), number, FormatSettings{}))
        return value.toString();
    QString digits = QString::number(number, 'f', decimals_);
    // A value that rounds to zero, such as -0.0004 with 3 decimals, gives "-0.000" and is shown
    // without the sign.
    const bool negative = digits.startsWith(QLatin1Char('-')) && digits.toDouble() != 0;
    if (digits.startsWith(QLatin1Char('-')))
        digits.remove(0, 1);
    QString decimals;
    if (decimals_ > 0) {
        decimals = settings.decimalSeparator + digits.mid(digits.size() - decimals_);
        digits.chop(decimals_ + 1);
    }
    // Separators go in every three digits counted from the right: with ',' as separator "1234567"
    // becomes "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, settings.thousandSeparator);
    return (negative ? QStringLiteral("-") : QString()) + digits + decimals;
}

QString NumberCellDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return format(value);
}

void NumberCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

}  // namespace korva
