#pragma once
// A combo box bound to a text field: the field holds the chosen item's text. A drop-down
// list writes the choice at once; an editable combo box writes what was typed on leaving.

#include "platform/ui/field_binding.h"

class QComboBox;

namespace korva::ui {

class ComboBoxBinding : public FieldBinding {
    Q_OBJECT
public:
    ComboBoxBinding(QComboBox *combo, DataSource *source, const QString &fieldName);
    QComboBox *combo() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva::ui
