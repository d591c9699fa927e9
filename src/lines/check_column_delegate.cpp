/*
 * Draws a model column whose text is "1" as a centered check box and flips it between "0" and "1"
 * on a left-button release inside the cell or on the space key. A successful flip emits changed
 * with the index, and a refused setData does not. Cells without Qt::ItemIsEditable are drawn
 * disabled and never flip.
 */
#include "lines/check_column_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korva {

bool CheckColumnDelegate::isChecked(const QModelIndex &index)
{
    // Surrounding spaces are trimmed, so " 1" reads as checked; empty or any other text reads as
    // unchecked.
    return index.data(Qt::DisplayRole).toString().trimmed() == QLatin1String("1");
}

void CheckColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The text is cleared so the background and selection are drawn without the raw "0" or "1".
    cell.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (isChecked(index) ? QStyle::State_On : QStyle::State_Off);
    if (!(index.flags() & Qt::ItemIsEditable))
        box.state &= ~QStyle::State_Enabled;
    const QSize size = QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), cell.widget);
    const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, cell.widget);
    // The box is centered in the cell; for example, with a center x of 50 and a 13-pixel
    // indicator, its left edge is at 44.
    box.rect = QRect(option.rect.center().x() - indicator / 2, option.rect.center().y() - size.height() / 2, indicator,
                     size.height());
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cell.widget);
}

bool CheckColumnDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    // The new value is the opposite of what isChecked reads, written as text in the edit role.
    if (!model->setData(index, isChecked(index) ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole))
        return false;
    emit changed(index);
    return true;
}

bool CheckColumnDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release must land inside this cell, so a drag that started here and ended elsewhere
        // does not toggle.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
            return toggle(model, index);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true;  // the release already toggled it
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        return toggle(model, index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace korva
