#pragma once
// A check box bound to a field: checked while the field holds the checked value ("1" by
// default, compared as text without regard to case); a click writes the checked or the
// unchecked value at once.

#include "platform/ui/field_binding.h"

class QCheckBox;

namespace korva::ui {

class CheckBoxBinding : public FieldBinding {
    Q_OBJECT
public:
    CheckBoxBinding(QCheckBox *box, DataSource *source, const QString &fieldName,
                    const QString &checkedValue = QStringLiteral("1"), const QString &uncheckedValue = QStringLiteral("0"));
    QCheckBox *box() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;

private:
    QString checked_;
    QString unchecked_;
};

}  // namespace korva::ui
