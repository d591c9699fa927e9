#pragma once
// NumEdit: TNumEdit, the numeric edit of the framework. A fixed number of decimals, the
// value painted with thousand separators while the control is not focused, "-" toggling
// the sign, and an optional range checked when the focus leaves.

#include <QLineEdit>
#include <functional>

namespace korva {

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TNumEdit(QWidget *parent = nullptr);

    /// The number the text holds: its digits and first decimal separator, negative when
    /// the text starts with "-". Setting it rewrites the text.
    double Value() const;
    void setValue(double value);
    int Decimals() const { return decimals_; }
    void setDecimals(int decimals);
    TAlignment Alignment() const { return alignment_; }
    void setValueAlignment(TAlignment alignment);
    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);
    /// Both 0: no range check.
    double MinValue = 0;
    double MaxValue = 0;
    /// Called instead of the beep when the value is out of range on leaving.
    std::function<void()> OnOutOfRange;

    /// The text painted while the control is not focused.
    QString paintedText() const;
    /// The text of a value: `Decimals` decimals, with thousand separators or plain.
    QString formatValue(double value, bool separators) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool typeCharacter(QChar c);
    bool wholeTextSelected() const;
    void toggleSign();
    void cutExtraDecimals();

    int decimals_ = 2;
    TAlignment alignment_ = TAlignment::taRightJustify;
    bool showSeparator_ = true;
    bool selectOnRelease_ = false;
};

}  // namespace korva
