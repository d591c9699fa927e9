#pragma once
// A radio group bound to a field: item i is chosen while the field holds values[i] (the
// item's caption when no values are given); a click writes that value at once.

#include "platform/ui/field_binding.h"

#include <QStringList>

namespace korva::ui {

class RadioGroup;

class RadioGroupBinding : public FieldBinding {
    Q_OBJECT
public:
    RadioGroupBinding(RadioGroup *group, DataSource *source, const QString &fieldName, const QStringList &values = {});
    RadioGroup *group() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;

private:
    QStringList valuesOrItems() const;
    QStringList values_;
};

}  // namespace korva::ui
