/*
 * Binds a non-editable combo box to a field through a list dataset. fillItems puts the list's keys
 * into keys_ and its texts into the items in the same row order, so item i stands for keys_[i].
 * display searches keys_ for the field value, and controlValue maps the current item back.
 */
#include "platform/ui/lookup_combo_binding.h"

#include <QComboBox>

namespace korva::ui {

LookupComboBinding::LookupComboBinding(QComboBox *combo, DataSource *source, const QString &fieldName, db::Query *list,
                                       const QString &keyField, const QString &listField)
    : FieldBinding(combo, source, fieldName), list_(list), keyField_(keyField), listField_(listField)
{
    combo->setEditable(false);
    // activated is emitted only for a choice by the user, never for setCurrentIndex, so display()
    // does not trigger a write.
    connect(combo, &QComboBox::activated, this, [this] { changeNow(); });
    connect(list, &db::Query::reset, this, [this] {
        fillItems();
        showField();
    });
    fillItems();
    showField();
}

QComboBox *LookupComboBinding::combo() const
{
    return static_cast<QComboBox *>(control());
}

void LookupComboBinding::fillItems()
{
    keys_.clear();
    QStringList texts;
    if (list_ && list_->isActive()) {
        const int key = list_->fieldIndex(keyField_);
        const int text = list_->fieldIndex(listField_);
        // When the key or list field is missing the combo stays empty.
        for (int row = 0; key >= 0 && text >= 0 && row < list_->recordCount(); ++row) {
            keys_.push_back(list_->valueAt(row, key));
            texts.append(list_->valueAt(row, text).toText());
        }
    }
    // Blocking signals hides the index changes made while the items are cleared and refilled.
    combo()->blockSignals(true);
    combo()->clear();
    combo()->addItems(texts);
    combo()->blockSignals(false);
}

void LookupComboBinding::display(const db::Value &value)
{
    int index = -1;
    for (size_t i = 0; i < keys_.size(); ++i) {
        // A Null field shows the row whose key is Null ("none"), when the list has one.
        const bool match = value.isNull() ? keys_[i].isNull() : !keys_[i].isNull() && (keys_[i] == value || keys_[i].toText() == value.toText());
        if (match) {
            index = int(i);
            break;
        }
    }
    combo()->setCurrentIndex(index);
}

db::Value LookupComboBinding::controlValue() const
{
    const int index = combo()->currentIndex();
    // With no current item the field gets Null.
    return index >= 0 && size_t(index) < keys_.size() ? keys_[size_t(index)] : db::Value();
}

}  // namespace korva::ui
