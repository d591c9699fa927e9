/*
 * Binds a TNumEdit to a field. display sets the edit's decimals from the field's scale before
 * showing the value. controlValue reads the value back, and text that is only blanks gives a null
 * value.
 */
#include "framework/num_edit_binding.h"

#include "framework/NumEdit.h"

namespace korva {

NumEditBinding::NumEditBinding(TNumEdit *edit, ui::DataSource *source, const QString &fieldName)
    : FieldBinding(edit, source, fieldName)
{
    // textEdited comes only from the user's typing, not from text set in code, so showing a record
    // does not begin a change.
    connect(edit, &QLineEdit::textEdited, this, [this] { beginChange(); });
    showField();
}

TNumEdit *NumEditBinding::edit() const
{
    return static_cast<TNumEdit *>(control());
}

void NumEditBinding::display(const db::Value &value)
{
    // A negative scale leaves the edit's decimals as they were.
    if (const auto f = field(); f && f->scale() >= 0)
        edit()->setDecimals(f->scale());
    if (value.isNull())
        edit()->clear();
    else
        edit()->setValue(value.toDouble());
}

db::Value NumEditBinding::controlValue() const
{
    if (edit()->text().trimmed().isEmpty())
        return {};
    return db::Value(edit()->Value());
}

}  // namespace korva
