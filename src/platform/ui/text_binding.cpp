/*
 * Shows a field's text in a label; since the label cannot edit, controlValue() returns the field's
 * own value, null when no field is bound.
 */
#include "platform/ui/text_binding.h"

#include <QLabel>

namespace korva::ui {

TextBinding::TextBinding(QLabel *label, DataSource *source, const QString &fieldName)
    : FieldBinding(label, source, fieldName)
{
    showField();
}

QLabel *TextBinding::label() const
{
    return static_cast<QLabel *>(control());
}

void TextBinding::display(const db::Value &value)
{
    label()->setText(value.toText());
}

db::Value TextBinding::controlValue() const
{
    return field() ? field()->value() : db::Value();
}

}  // namespace korva::ui
