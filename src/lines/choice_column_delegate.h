#pragma once
// A grid column of a code field chosen from a short list: the cell shows the code's text,
// its editor is a drop-down list whose choice is written into the field at once and told
// with changed().

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

namespace korva {

class ChoiceColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Choice = QPair<QString, QString>;  // code, text

    explicit ChoiceColumnDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    void setChoices(const QList<Choice> &choices) { choices_ = choices; }
    const QList<Choice> &choices() const { return choices_; }
    /// The text of a code (the code itself when the list has none).
    QString textOf(const QString &code) const;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void changed(const QModelIndex &index) const;

private:
    QList<Choice> choices_;
};

}  // namespace korva
