#pragma once
// A grid column of numbers shown with a fixed number of decimals and thousand separators
// ("##,###,##0.000" with 3 decimals, "##,###,##0" with none), right-aligned, in the
// plant's number format.

#include <QStyledItemDelegate>

namespace korva {

class NumberCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    NumberCellDelegate(int decimals, QObject *parent) : QStyledItemDelegate(parent), decimals_(decimals) {}

    /// The text of a value; an empty one for a value that is not a number.
    QString format(const QVariant &value) const;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int decimals_;
};

}  // namespace korva
