// The numeric edit: its typing rules, the value read from the text, the painted text with
// separators, and the range check on leaving.
#include "framework/NumEdit.h"
#include "platform/ui/beep.h"
#include "../support/ui_waits.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

// Tests the numeric edit through real key and focus events: its typing rules, the value it reads
// from its text, the text it paints with separators, and its range check when focus leaves. The
// fixture shows an active window holding the edit and a plain line edit, so moving focus to the
// line edit makes the edit lose focus. It also swaps in a beep handler that counts refused keys
// and restores the previous handler in TearDown. The `type` helper sets text and caret, or a
// selection, types the keys and returns the edit's text; the tests then compare text, paintedText,
// Value and the beep count.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counting beeps instead of sounding them lets each case assert how many keys were
        // refused. The handler it replaces is kept so TearDown can put it back.
        previous = ui::setBeepHandler([this] { ++beeps; });
        auto *layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        // This second focusable widget exists only to take focus away from the edit, which
        // triggers the edit's leave handling.
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        // The tests depend on real focus-in and focus-out events, so the fixture stops unless the
        // window is shown and active.
        ASSERT_TRUE(showActive(window));
    }
    void TearDown() override { ui::setBeepHandler(previous); }

    /// Puts text and caret (selection from `selectFrom` when not -1) in place, then types.
    QString type(const QString &start, int caret, const QString &keys, int selectFrom = -1)
    {
        edit->setText(start);
        // setSelection takes a start and a length. With selectFrom 0 and caret 4 it selects four
        // characters, which is all of "5,00".
        if (selectFrom >= 0)
            edit->setSelection(selectFrom, caret - selectFrom);
        else
            edit->setCursorPosition(caret);
        // keyClicks sends one key event per character, so the edit's typing rule is applied to
        // each key in turn.
        QTest::keyClicks(edit, keys);
        return edit->text();
    }

    QWidget window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;
    std::function<void()> previous;
};

}  // namespace

TEST_F(NumEditTest, TypingAValueAndLeavingShowsItWithSeparators)
{
    edit->setFocus();
    // On entry, the empty edit shows a zero with two decimals and selects it, so the first digit
    // typed replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(edit, QStringLiteral("1234,5"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234,5"));
    other->setFocus();
    // After focus leaves, the painted text gets thousands dots and is padded to two decimals:
    // 1234,5 is painted as "1.234,50".
    EXPECT_EQ(edit->paintedText(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);

    edit->setFocus();
    // On re-entry the text keeps the padded decimals but drops the thousands dot.
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    edit->end(false);
    // Both decimal places are filled and the caret is at the end, so the digit is refused and the
    // beep count becomes 1.
    QTest::keyClicks(edit, QStringLiteral("6"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumEditTest, TypingRules)
{
    // Each case gives the decimals, the start text, the caret, the selection start or -1, the
    // keys, and the expected text and beeps. For example, "12345" with the caret after the 1, then
    // ",", keeps only two digits after the separator and gives "1,23".
    const struct {
        const char *name;
        int decimals;
        const char *start;
        int caret;
        int selectFrom;
        const char *keys;
        const char *text;
        int beeps;
    } cases[] = {
        {"point becomes the decimal separator", 2, "12", 2, -1, ".5", "12,5", 0},
        {"letters are refused", 2, "12", 2, -1, "a", "12", 1},
        {"minus on zero changes nothing", 2, "0,00", 4, -1, "-", "0,00", 0},
        {"minus on five makes it negative", 2, "5,00", 4, -1, "-", "-5,00", 0},
        {"minus on a negative value makes it positive", 2, "-5,00", 5, -1, "-", "5,00", 0},
        {"minus over the whole text replaces it", 2, "5,00", 4, 0, "-", "-", 0},
        {"minus keeps the caret with its digits", 2, "15", 1, -1, "-3", "-135", 0},
        {"nothing lands before the sign", 2, "-5", 0, -1, "1", "-5", 1},
        {"no separator without decimals", 0, "12", 2, -1, ",", "12", 1},
        {"a second separator moves the caret behind the first", 2, "12,5", 1, -1, ",9", "12,95", 0},
        {"a separator cuts the digits that would be too many", 2, "12345", 1, -1, ",", "1,23", 0},
        {"complete decimals drop the last digit for one typed inside", 2, "1,23", 2, -1, "9", "1,92", 0},
        {"complete decimals refuse a digit at the end", 2, "1,23", 4, -1, "9", "1,23", 1},
        {"backspace is always allowed", 2, "1,23", 4, -1, "\b", "1,2", 0},
        {"a selection is replaced", 2, "1,23", 4, 0, "7", "7", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The counter accumulates across the loop, so it is reset before each case.
        beeps = 0;
        // The decimals are set for every case because the zero-decimals case would otherwise carry
        // over into the cases after it.
        edit->setDecimals(c.decimals);
        EXPECT_EQ(type(QString::fromUtf8(c.start), c.caret, QString::fromUtf8(c.keys), c.selectFrom), QString::fromUtf8(c.text));
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(NumEditTest, PastedDecimalsBeyondTheEditsAreCutOff)
{
    const struct {
        int decimals;
        const char *pasted;
        const char *text;
    } cases[] = {
        {3, "12,515122026", "12,515"},
        {3, "7,1", "7,1"},
        {0, "7,9", "7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        edit->setDecimals(c.decimals);
        edit->setFocus();
        // Selecting everything first makes the paste replace the whole text.
        edit->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        // Ctrl+V goes through the edit's own paste handling, which cuts decimals past the limit
        // without rounding: "12,515122026" with 3 decimals becomes "12,515", and "7,9" with 0
        // decimals becomes "7".
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(NumEditTest, AnEmptiedEditPaintsNothing)
{
    edit->setFocus();
    edit->clear();
    other->setFocus();
    // An empty text paints as an empty string, not as a zero.
    EXPECT_EQ(edit->paintedText(), QString());
}

TEST_F(NumEditTest, ValueReadsDigitsAndTheFirstSeparatorAndSettingItRewritesTheText)
{
    // The sign, the digits and the first comma are read as a number. The dot and the "x" are
    // skipped, and so is the second comma.
    edit->setText(QStringLiteral("-1.234,5x,7"));
    EXPECT_DOUBLE_EQ(edit->Value(), -1234.57);  // the digits after the second separator count
    edit->setDecimals(3);
    edit->setValue(-1234567.5);
    // setValue rewrites the text, padded to 3 decimals and without thousands dots.
    EXPECT_EQ(edit->text(), QStringLiteral("-1234567,500"));
    EXPECT_EQ(edit->paintedText(), QStringLiteral("-1.234.567,500"));
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("-1234567,500"));
    edit->setDecimals(0);
    // Lowering the decimals to 0 rewrites the text with rounding: -1234567,500 becomes -1234568.
    EXPECT_EQ(edit->text(), QStringLiteral("-1234568"));
}

TEST_F(NumEditTest, OutOfRangeKeepsTheFocusAndCallsItsHandler)
{
    int outOfRange = 0;
    // The accepted range is 1 to 10. Typing "11" over the initially selected zero gives 11, which
    // is above the maximum.
    edit->MinValue = 1;
    edit->MaxValue = 10;
    edit->OnOutOfRange = [&] { ++outOfRange; };
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("11"));
    other->setFocus();
    EXPECT_EQ(outOfRange, 1);
    // Focus comes back to the edit after it has left, not inside the focus change, so the test
    // polls for it. The whole text is selected when it returns.
    EXPECT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), edit->text());

    // With no handler set, an out-of-range value makes a beep instead. Here 0 is below the minimum
    // of 1.
    edit->OnOutOfRange = nullptr;
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0"));
    other->setFocus();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(waitUntil([&] { return edit->hasFocus(); }));

    edit->selectAll();
    // 5 lies inside the range, so focus is allowed to stay on the other widget.
    QTest::keyClicks(edit, QStringLiteral("5"));
    other->setFocus();
    QCoreApplication::processEvents();  // a refocus would have been queued by now
    EXPECT_TRUE(other->hasFocus());
}
