#pragma once
// A framed group of radio buttons with one chosen item (the platform's radio group):
// items by caption, the chosen one by index (-1 for none), laid out in columns.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace korva::ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    QStringList items() const { return items_; }
    void setItems(const QStringList &items);
    /// Number of columns the buttons are laid out in (1 by default).
    void setColumns(int columns);
    int itemIndex() const;
    /// Checks an item without telling it as a click; -1 checks none.
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

signals:
    /// The user chose an item.
    void clicked(int index);

private:
    void relayout();

    QStringList items_;
    int columns_ = 1;
    QButtonGroup *group_;
    QGridLayout *layout_;
};

}  // namespace korva::ui
