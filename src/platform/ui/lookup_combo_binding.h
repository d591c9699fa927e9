#pragma once
// A lookup combo box: the items are the rows of a list dataset, shown by its list field;
// choosing one writes the row's key field into the bound field at once. A row with a Null
// key stands for an empty field.

#include "platform/ui/field_binding.h"

#include <QPointer>
#include <vector>

class QComboBox;

namespace korva::ui {

class LookupComboBinding : public FieldBinding {
    Q_OBJECT
public:
    LookupComboBinding(QComboBox *combo, DataSource *source, const QString &fieldName, db::Query *list,
                       const QString &keyField, const QString &listField);
    QComboBox *combo() const;

protected:
    void display(const db::Value &value) override;
    db::Value controlValue() const override;

private:
    void fillItems();

    QPointer<db::Query> list_;
    QString keyField_;
    QString listField_;
    std::vector<db::Value> keys_;
};

}  // namespace korva::ui
