#pragma once
// A numeric edit (TNumEdit) bound to a number field: it keeps as many decimals as the
// field's column does (NUMBER(10,3): three), so a value typed or pasted with more never
// reaches the record. An empty edit writes NULL and a NULL field shows an empty edit.

#include "platform/ui/field_binding.h"

namespace korva {

class TNumEdit;

class NumEditBinding : public ui::FieldBinding {
    Q_OBJECT
public:
    NumEditBinding(TNumEdit *edit, ui::DataSource *source, const QString &fieldName);
    TNumEdit *edit() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva
