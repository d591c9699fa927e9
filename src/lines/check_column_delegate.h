#pragma once
// A grid column of a 0/1 field shown as check boxes: a click in the cell or the space bar
// on it writes the other value into the field at once, when the grid may be edited, and
// tells it with changed().

#include <QStyledItemDelegate>

namespace korva {

class CheckColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CheckColumnDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    /// The value the cell shows as checked.
    static bool isChecked(const QModelIndex &index);
    /// Writes the other value into the cell (false when the cell may not be edited).
    bool toggle(QAbstractItemModel *model, const QModelIndex &index);

signals:
    void changed(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

}  // namespace korva
