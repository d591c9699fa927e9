/*
 * Binds a check box to a field through FieldBinding. display checks the box when the field's text
 * equals the checked value, ignoring case, and controlValue turns the box's state back into the
 * checked or the unchecked value.
 */
#include "platform/ui/check_box_binding.h"

#include <QCheckBox>

namespace korva::ui {

CheckBoxBinding::CheckBoxBinding(QCheckBox *box, DataSource *source, const QString &fieldName,
                                 const QString &checkedValue, const QString &uncheckedValue)
    : FieldBinding(box, source, fieldName), checked_(checkedValue), unchecked_(uncheckedValue)
{
    // clicked fires only for user actions and not for setChecked, so showing a record through
    // display does not write anything back.
    connect(box, &QCheckBox::clicked, this, [this] { changeNow(); });
    showField();
}

QCheckBox *CheckBoxBinding::box() const
{
    return static_cast<QCheckBox *>(control());
}

void CheckBoxBinding::display(const db::Value &value)
{
    // Any other text, empty text included, leaves the box unchecked.
    box()->setChecked(value.toText().compare(checked_, Qt::CaseInsensitive) == 0);
}

db::Value CheckBoxBinding::controlValue() const
{
    return db::Value(box()->isChecked() ? checked_ : unchecked_);
}

}  // namespace korva::ui
