#pragma once
// The colour drop-down bound to a field holding an RGB value: a colour chosen is written
// into the field at once.

#include "platform/ui/field_binding.h"

namespace korva {

class ColorComboBox;

class ColorComboBinding : public ui::FieldBinding {
    Q_OBJECT
public:
    ColorComboBinding(ColorComboBox *combo, ui::DataSource *source, const QString &fieldName);
    ColorComboBox *combo() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;
};

}  // namespace korva
