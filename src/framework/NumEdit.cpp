/*
 * Implements TNumEdit, a line edit whose text is the number itself. Value parses that text on each
 * call, and typeCharacter filters each typed key so the text keeps at most Decimals fractional
 * digits and one leading sign. A paste is trimmed afterward by cutExtraDecimals. While focused the
 * edit shows its raw text; unfocused, paintEvent draws the formatted value with optional thousand
 * separators and the chosen alignment. Leaving with a value outside a set MinValue/MaxValue range
 * reports it and takes the focus back.
 */
#include "framework/NumEdit.h"

#include "platform/core/format_settings.h"
#include "platform/ui/beep.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>

namespace korva {

namespace {
QChar decimalSeparator()
{
    // The separator is read on every call, so later changes to the format settings apply at once.
    return FormatSettings::current().decimalSeparator;
}
}  // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setValue(0);
}

double TNumEdit::Value() const
{
    const QString t = text();
    const QChar separator = decimalSeparator();
    // Starting from "0" makes empty text read as 0 and ",5" read as "0.5". With ',' as separator,
    // "-1.234,5" keeps 1234, turns ',' into '.', and gets 1234.5; the leading '-' then gives
    // -1234.5. A second separator is skipped, so "1,2,3" reads 1.23.
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == separator && !separatorSeen) {
            number += u'.';
            separatorSeen = true;
        }
    }
    const double value = number.toDouble();
    return t.startsWith(u'-') ? -value : value;
}

void TNumEdit::setValue(double value)
{
    setText(formatValue(value, false));
}

void TNumEdit::setDecimals(int decimals)
{
    const double value = Value();
    // The current value is read first and rewritten with the new count, so the text gains or loses
    // fractional digits at once.
    decimals_ = std::clamp(decimals, 0, 255);
    setValue(value);
}

void TNumEdit::setValueAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    showSeparator_ = on;
    update();
}

QString TNumEdit::formatValue(double value, bool separators) const
{
    const FormatSettings settings = FormatSettings::current();
    QString digits = QString::number(std::fabs(value), 'f', std::min(decimals_, 15));
    // The sign is kept only when a nonzero digit survives rounding, so -0.001 with 2 decimals
    // prints as 0,00, not -0,00.
    const bool negative = value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    if (separators) {
        // Separators go in every three digits from the right; e.g. "1234567" gets one at 4 and one
        // at 1, giving 1.234.567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, settings.thousandSeparator);
    }
    QString text = negative ? u'-' + whole : whole;
    if (decimals_ > 0)
        text += settings.decimalSeparator + fraction;
    return text;
}

QString TNumEdit::paintedText() const
{
    // An emptied edit (a bound field without a value) shows nothing rather than a zero.
    if (text().isEmpty())
        return {};
    return formatValue(Value(), showSeparator_);
}

void TNumEdit::cutExtraDecimals()
{
    const QString t = text();
    const qsizetype separatorAt = t.indexOf(decimalSeparator());
    // With 2 decimals "3,14159" becomes "3,14". With 0 decimals the separator goes too, so "3,5"
    // becomes "3". Text without a separator, or within the limit, is left as it is.
    if (separatorAt < 0 || t.size() - separatorAt - 1 <= decimals_)
        return;
    const int caret = cursorPosition();
    setText(t.left(decimals_ > 0 ? separatorAt + 1 + decimals_ : separatorAt));
    setCursorPosition(std::min(caret, int(text().size())));
}

bool TNumEdit::wholeTextSelected() const
{
    return hasSelectedText() && selectedText().size() == text().size();
}

void TNumEdit::toggleSign()
{
    const double value = Value();
    // A zero has no sign to toggle, so a '-' typed on 0 changes nothing.
    if (value == 0)
        return;
    const int caret = cursorPosition();
    if (value > 0) {
        setText(u'-' + text());
        setCursorPosition(caret + 1);
    } else {
        setText(text().mid(1));
        setCursorPosition(std::max(0, caret - 1));
    }
}

// The typing rules for one character; false when the key is refused.
bool TNumEdit::typeCharacter(QChar c)
{
    const QChar separator = decimalSeparator();
    // Both ',' and '.' count as the locale's separator, so either key types it.
    if (c == u',' || c == u'.')
        c = separator;
    const bool backspace = c == u'\b';
    if (!c.isDigit() && c != u'-' && c != separator && !backspace)
        return false;
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && c != u'-')
        return false;  // it would land before the sign
    if (c == separator && decimals_ == 0)
        return false;

    // A '-' toggles the sign wherever the caret is, unless the whole text is selected; then it
    // replaces the selection like any other character.
    if (c == u'-' && !wholeTextSelected()) {
        toggleSign();
        return true;
    }
    QString t = text();
    const qsizetype separatorAt = t.indexOf(separator);
    if (c == separator) {
        // A second separator only moves the caret just past the existing one.
        if (separatorAt >= 0 && !wholeTextSelected()) {
            setCursorPosition(int(separatorAt) + 1);
            return true;
        }
        // A separator typed inside the digits keeps at most Decimals digits after the caret; e.g.
        // with 2 decimals, "12345" with the caret at 1 is cut to "123", and the insert gives
        // "1,23".
        if (!hasSelectedText() && t.size() - cursorPosition() > decimals_) {
            const int caret = cursorPosition();
            setText(t.left(caret + decimals_));
            setCursorPosition(caret);
        }
    } else if (!backspace && separatorAt >= 0 && cursorPosition() > separatorAt && !hasSelectedText()
               && t.size() - separatorAt - 1 >= decimals_) {
        if (cursorPosition() >= t.size())
            return false;
        const int caret = cursorPosition();
        t.chop(1);
        setText(t);
        setCursorPosition(caret);
    }
    if (backspace)
        QLineEdit::backspace();
    else
        insert(QString(c));
    return true;
}

bool TNumEdit::event(QEvent *event)
{
    // Of the editing shortcuts only copy, paste and cut are the edit's: the others (undo,
    // select all ...) are refused as keys, so the window's menu shortcuts take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool editCommand = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)
                                 || key->matches(QKeySequence::Cut);
        if ((key->modifiers() & Qt::ControlModifier) && !editCommand) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        // Pasted decimals beyond Decimals are cut off, as a typed separator cuts them.
        if (event->matches(QKeySequence::Paste))
            cutExtraDecimals();
        return;
    }
    const QString typed = event->text();
    // Return, Escape, Tab, Backtab and Delete also carry one character of text, so they are
    // excluded here and keep QLineEdit's handling; backspace arrives as '\b' and goes to
    // typeCharacter.
    const bool character = typed.size() == 1 && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter
                           && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Tab
                           && event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Delete;
    if (!character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!typeCharacter(typed.front()))
        ui::beep();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focusing rewrites the text without thousand separators, so an empty edit becomes 0 here, and
    // the whole text is selected for overtyping.
    setText(formatValue(Value(), false));
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus to another window or a popup is not leaving, so no range check is made
    // then.
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // MinValue and MaxValue both 0 mean no range is set.
    const bool rangeSet = MinValue != 0 || MaxValue != 0;
    const double value = Value();
    if (leaving && rangeSet && (value < MinValue || value > MaxValue)) {
        if (OnOutOfRange)
            OnOutOfRange();
        else
            ui::beep();
        // The focus is taken back on the next event loop pass, after Qt has finished moving it to
        // the next widget.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // A click that gives the focus would undo focusInEvent's selection by placing the caret, so
    // the release selects everything again; clicks in an already focused edit only move the caret.
    selectOnRelease_ = !hasFocus();
    QLineEdit::mousePressEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (selectOnRelease_)
        selectAll();
    selectOnRelease_ = false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    // A margin of 2 pixels on each side, with one more on the right, keeps the drawn text off the
    // frame.
    const int margin = 2;
    const Qt::Alignment horizontal = alignment_ == TAlignment::taRightJustify ? Qt::AlignRight
                                     : alignment_ == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area.adjusted(margin, 0, -margin - 1, 0), int(horizontal | Qt::AlignVCenter), paintedText());
}

}  // namespace korva
