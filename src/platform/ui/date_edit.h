#pragma once
// A date editor that can also be empty, as a date field often is: the empty date shows no
// text; Delete or Backspace over the whole text empties it; typing a digit into an empty
// editor starts from today.

#include <QDateEdit>

namespace korva::ui {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    bool isNull() const;
    void setNull();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace korva::ui
