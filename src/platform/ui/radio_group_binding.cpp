/*
 * Maps between the group's index and the field's text: display() looks the value up in values_ or
 * the captions, controlValue() reads it back, and each click calls changeNow().
 */
#include "platform/ui/radio_group_binding.h"

#include "platform/ui/radio_group.h"

namespace korva::ui {

RadioGroupBinding::RadioGroupBinding(RadioGroup *group, DataSource *source, const QString &fieldName,
                                     const QStringList &values)
    : FieldBinding(group, source, fieldName), values_(values)
{
    connect(group, &RadioGroup::clicked, this, [this] { changeNow(); });
    showField();
}

RadioGroup *RadioGroupBinding::group() const
{
    return static_cast<RadioGroup *>(control());
}

QStringList RadioGroupBinding::valuesOrItems() const
{
    return values_.isEmpty() ? group()->items() : values_;
}

void RadioGroupBinding::display(const db::Value &value)
{
    // A null field and a text not in the list both give -1, leaving no item checked.
    group()->setItemIndex(value.isNull() ? -1 : int(valuesOrItems().indexOf(value.toText())));
}

db::Value RadioGroupBinding::controlValue() const
{
    const int index = group()->itemIndex();
    const QStringList values = valuesOrItems();
    // No item checked, or an index past a shorter values_ list, yields a null value.
    return index >= 0 && index < values.size() ? db::Value(values[index]) : db::Value();
}

}  // namespace korva::ui
