#pragma once
// A read-only grid column of a 0/1 flag shown as "Sim" or "Não".

#include <QStyledItemDelegate>

namespace korva {

class FlagCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

}  // namespace korva
