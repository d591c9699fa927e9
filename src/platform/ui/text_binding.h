#pragma once
// A label that shows a field's value (read only).

#include "platform/ui/field_binding.h"

class QLabel;

namespace korva::ui {

class TextBinding : public FieldBinding {
    Q_OBJECT
public:
    TextBinding(QLabel *label, DataSource *source, const QString &fieldName);
    QLabel *label() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva::ui
