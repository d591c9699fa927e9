/*
 * A QDateEdit whose minimum date stands for empty. The special value text shows that date as a
 * blank, isNull compares with it, and keyPressEvent empties the editor or starts it from today
 * before the base class handles the key.
 */
#include "platform/ui/date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korva::ui {

namespace {
// The value that stands for "no date": the start of the platform's day count.
const QDate kNoDate(1899, 12, 30);
}  // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    setNull();
}

bool DateEdit::isNull() const
{
    return date() == kNoDate;
}

void DateEdit::setNull()
{
    setDate(kNoDate);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool wholeTextSelected = lineEdit()->selectedText() == lineEdit()->text() && !lineEdit()->text().isEmpty();
    // Delete or Backspace on an editor that is already empty leaves it empty, so the base class
    // never edits the blank text.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && (wholeTextSelected || isNull())) {
        setNull();
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text().front().isDigit()) {
        setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(event);
}

}  // namespace korva::ui
