/*
 * Keeps the buttons in a QButtonGroup whose ids equal the item indexes, so checkedId() serves as
 * itemIndex() and idClicked forwards straight to clicked(index). setItems() rebuilds the buttons
 * and relayout() places them in the grid.
 */
#include "platform/ui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace korva::ui {

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this))
{
    layout_->setContentsMargins(8, 4, 8, 4);
    layout_->setVerticalSpacing(2);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent) : RadioGroup(parent)
{
    setTitle(title);
    setItems(items);
}

void RadioGroup::setItems(const QStringList &items)
{
    // The old choice survives only while it is still a valid index: 3 with two new items becomes
    // -1.
    const int chosen = itemIndex();
    for (QAbstractButton *b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto *b = new QRadioButton(items_[i], this);
        b->setObjectName(QStringLiteral("%1_Item%2").arg(objectName()).arg(i));
        group_->addButton(b, i);
    }
    relayout();
    setItemIndex(chosen < items_.size() ? chosen : -1);
}

void RadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    relayout();
}

void RadioGroup::relayout()
{
    // Fills columns top to bottom: 5 items in 2 columns give 3 rows, item 3 at row 0 column 1 and
    // item 4 at row 1 column 1. No items give 0 rows and nothing placed.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i)
        layout_->addWidget(group_->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // setChecked() does not emit idClicked, so clicked() stays for user choices. An index with no
    // button, -1 or past the end, unchecks all.
    if (QAbstractButton *b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group never lets the last checked button go.
    group_->setExclusive(false);
    for (QAbstractButton *b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton *RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(group_->button(index));
}

}  // namespace korva::ui
