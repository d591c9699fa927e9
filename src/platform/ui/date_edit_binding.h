#pragma once
// A date editor bound to a date field; an empty editor is a null date. Written when the
// focus leaves it.

#include "platform/ui/field_binding.h"

namespace korva::ui {

class DateEdit;

class DateEditBinding : public FieldBinding {
    Q_OBJECT
public:
    DateEditBinding(DateEdit *edit, DataSource *source, const QString &fieldName);
    DateEdit *edit() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva::ui
