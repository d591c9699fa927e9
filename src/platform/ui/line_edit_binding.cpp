#include "platform/ui/line_edit_binding.h"

#include "platform/db/display_text.h"

#include <QLineEdit>

namespace korva::ui {

LineEditBinding::LineEditBinding(QLineEdit *edit, DataSource *source, const QString &fieldName)
    : FieldBinding(edit, source, fieldName)
{
    connect(edit, &QLineEdit::textEdited, this, [this] { beginChange(); });
    showField();
}

QLineEdit *LineEditBinding::edit() const
{
    return static_cast<QLineEdit *>(control());
}

void LineEditBinding::display(const db::Value &value)
{
    const auto f = field();
    if (f && f->dataType() == db::FieldType::String && f->size() > 0)
        edit()->setMaxLength(f->size());
    // A number shows the decimals its column keeps. The same text is not set again (a
    // record going into edit shows every value anew; laying the text out again is wasted).
    const QString text = f ? db::displayText(value, f->dataType(), f->scale()) : value.toText();
    if (edit()->text() != text)
        edit()->setText(text);
    edit()->setCursorPosition(0);
}

db::Value LineEditBinding::controlValue() const
{
    return db::Value(edit()->text());
}

}  // namespace korva::ui
