#pragma once
// A multi-line text bound to a text or memo field; written when the focus leaves it.

#include "platform/ui/field_binding.h"

class QPlainTextEdit;

namespace korva::ui {

class MemoBinding : public FieldBinding {
    Q_OBJECT
public:
    MemoBinding(QPlainTextEdit *memo, DataSource *source, const QString &fieldName);
    QPlainTextEdit *memo() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva::ui
