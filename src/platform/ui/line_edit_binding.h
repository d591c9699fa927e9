#pragma once
// A single-line edit bound to a field: shows the field as text, writes what was typed when
// the focus leaves it. Text fields limit the length to the field's size.

#include "platform/ui/field_binding.h"

class QLineEdit;

namespace korva::ui {

class LineEditBinding : public FieldBinding {
    Q_OBJECT
public:
    LineEditBinding(QLineEdit *edit, DataSource *source, const QString &fieldName);
    QLineEdit *edit() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva::ui
