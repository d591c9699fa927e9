/*
 * Shows a column of codes as their texts and edits it with a drop-down list of the same choices.
 * Each item of the list shows a choice's text and carries its code as item data. Choosing an item
 * commits at once and closes the editor. setModelData writes only a non-empty code that differs
 * from the cell's value, and it emits changed() only when the model accepts the write.
 */
#include "lines/choice_column_delegate.h"

#include <QComboBox>

namespace korva {

// A linear search in list order, so with duplicate codes the first entry wins; a code not in the
// list is shown as it stands, e.g. "X" shows as "X".
QString ChoiceColumnDelegate::textOf(const QString &code) const
{
    for (const Choice &c : choices_) {
        if (c.first == code)
            return c.second;
    }
    return code;
}

QString ChoiceColumnDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return textOf(value.toString());
}

QWidget *ChoiceColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("ChoiceEditor"));
    for (const Choice &c : choices_)
        combo->addItem(c.second, c.first);
    // A choice is written at once, not when the cell is left.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor is const but commitData and closeEditor are not, hence the cast; commitData
        // comes first so the value reaches setModelData before the editor closes.
        auto *self = const_cast<ChoiceColumnDelegate *>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void ChoiceColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // A cell code not in the list makes findData return -1, leaving no current item; its empty
    // data then makes setModelData write nothing.
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
}

void ChoiceColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString code = combo->currentData().toString();
    if (code.isEmpty() || code == index.data(Qt::EditRole).toString())
        return;
    if (model->setData(index, code, Qt::EditRole))
        emit changed(index);
}

}  // namespace korva
