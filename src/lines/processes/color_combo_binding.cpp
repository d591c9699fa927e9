/*
 * Binds a ColorComboBox to a field: display turns the field's value into the combo's selection,
 * controlValue reads the selection back, and each rgbChosen calls changeNow, so the choice is
 * written immediately rather than when the combo is left.
 */
#include "lines/processes/color_combo_binding.h"

#include "lines/processes/color_combo_box.h"

namespace korva {

ColorComboBinding::ColorComboBinding(ColorComboBox *combo, ui::DataSource *source, const QString &fieldName)
    : FieldBinding(combo, source, fieldName)
{
    connect(combo, &ColorComboBox::rgbChosen, this, [this] { changeNow(); });
    showField();
}

ColorComboBox *ColorComboBinding::combo() const
{
    return static_cast<ColorComboBox *>(control());
}

void ColorComboBinding::display(const db::Value &value)
{
    // Null clears the selection; a value not yet in the list is added by setRgb.
    combo()->setRgb(value.isNull() ? std::nullopt : std::optional<int>(int(value.toInt64())));
}

db::Value ColorComboBinding::controlValue() const
{
    const std::optional<int> rgb = combo()->rgb();
    // No selection, or the "Outra cor..." item, gives a null field value.
    return rgb ? db::Value::int32(*rgb) : db::Value();
}

}  // namespace korva
