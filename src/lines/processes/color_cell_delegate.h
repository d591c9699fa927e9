#pragma once
// A read-only grid column of RGB colour values, painted as a swatch of the colour.

#include <QStyledItemDelegate>

namespace korva {

class ColorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QString displayText(const QVariant &, const QLocale &) const override { return {}; }
};

}  // namespace korva
