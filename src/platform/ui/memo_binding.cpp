/*
 * Binds a QPlainTextEdit to a text field: each textChanged starts a change, and the base binding
 * writes the text later.
 */
#include "platform/ui/memo_binding.h"

#include <QPlainTextEdit>

namespace korva::ui {

MemoBinding::MemoBinding(QPlainTextEdit *memo, DataSource *source, const QString &fieldName)
    : FieldBinding(memo, source, fieldName)
{
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { beginChange(); });
    showField();
}

QPlainTextEdit *MemoBinding::memo() const
{
    return static_cast<QPlainTextEdit *>(control());
}

void MemoBinding::display(const db::Value &value)
{
    memo()->setPlainText(value.toText());
}

db::Value MemoBinding::controlValue() const
{
    return db::Value(memo()->toPlainText());
}

}  // namespace korva::ui
