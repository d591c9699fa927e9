/*
 * Paints a grid cell holding an RGB number as a framed swatch of that colour instead of text.
 */
#include "lines/processes/color_cell_delegate.h"

#include <QPainter>

namespace korva {

// Paints the cell's background normally, with no text because displayText returns an empty string.
// If the cell's text parses as an integer, it adds a swatch inset 4 px left and right and 3 px top
// and bottom. Example: "16711680" is 0xFF0000, a red swatch. Text that does not parse leaves a
// blank cell.
void ColorCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    bool ok = false;
    const int rgb = index.data().toString().toInt(&ok);
    if (!ok)
        return;
    const QRect swatch = option.rect.adjusted(4, 3, -4, -3);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(QColor::fromRgb(QRgb(rgb)));
    painter->drawRect(swatch);
    painter->restore();
}

}  // namespace korva
