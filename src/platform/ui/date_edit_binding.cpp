/*
 * Binds a DateEdit to a date field stored as a day count. Null values show an empty editor, others
 * pass through fromDayCount, and an empty editor writes null.
 */
#include "platform/ui/date_edit_binding.h"

#include "platform/ui/date_edit.h"

namespace korva::ui {

DateEditBinding::DateEditBinding(DateEdit *edit, DataSource *source, const QString &fieldName)
    : FieldBinding(edit, source, fieldName)
{
    // Any date change only opens the change; the field is written when the control is left.
    connect(edit, &DateEdit::dateChanged, this, [this] { beginChange(); });
    showField();
}

DateEdit *DateEditBinding::edit() const
{
    return static_cast<DateEdit *>(control());
}

void DateEditBinding::display(const db::Value &value)
{
    if (value.isNull())
        edit()->setNull();
    else
        edit()->setDate(fromDayCount(value.toDateTime()).date());
}

db::Value DateEditBinding::controlValue() const
{
    return edit()->isNull() ? db::Value() : db::Value::dateTime(toDayCount(edit()->date()));
}

}  // namespace korva::ui
