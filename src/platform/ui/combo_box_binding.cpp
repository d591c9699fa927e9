/*
 * Binds a QComboBox to a text field through FieldBinding. A drop-down choice writes the field at
 * once, typing into an editable box only opens the change, and display maps the field's text back
 * to the edit text or to a matching item.
 */
#include "platform/ui/combo_box_binding.h"

#include <QComboBox>
#include <QLineEdit>

namespace korva::ui {

ComboBoxBinding::ComboBoxBinding(QComboBox *combo, DataSource *source, const QString &fieldName)
    : FieldBinding(combo, source, fieldName)
{
    // activated fires only on a user's choice, not on the setCurrentIndex in display, so showing
    // the field never writes it back.
    connect(combo, &QComboBox::activated, this, [this] { changeNow(); });
    if (combo->lineEdit())
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { beginChange(); });
    showField();
}

QComboBox *ComboBoxBinding::combo() const
{
    return static_cast<QComboBox *>(control());
}

void ComboBoxBinding::display(const db::Value &value)
{
    // Fixed-width text columns come back padded with blanks.
    const QString text = value.toText().trimmed();
    if (combo()->isEditable())
        combo()->setEditText(text);
    else
        combo()->setCurrentIndex(text.isEmpty() ? -1 : combo()->findText(text));
}

db::Value ComboBoxBinding::controlValue() const
{
    return db::Value(combo()->currentText());
}

}  // namespace korva::ui
