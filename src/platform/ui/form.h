#pragma once
// The platform's form, base of every window of the system: a dialog that can be shown
// modally (ShowModal) or not, with the form events the windows hook into as virtual
// handlers, each run through guarded() so that a failure reaches the error dialog:
//   FormShow      when the window is shown (through OnShow, which callers may take away)
//   FormActivate  each time the window becomes the active one
//   FormClose     whenever the window is about to close; it may keep it open
//   FormKeyPress  keys the window sees: before its controls with key preview, otherwise
//                 only those its controls leave alone
// It also registers the window's texts with the translation dispatcher.

#include "platform/core/failure_handler.h"
#include "platform/ui/translation_dispatcher.h"

#include <QAbstractButton>
#include <QDialog>
#include <functional>

class QKeyEvent;

namespace korva::ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    /// The show handler; FormShow unless someone took it away (empty) or replaced it.
    std::function<void()> OnShow;

    /// Shows the window modally (through execModal) and returns its result when it has closed.
    int ShowModal();

    /// A single border keeps the size the window has when it is shown.
    enum class BorderStyle { Sizeable, Single };
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }

    bool keyPreview() const { return keyPreview_; }
    /// With key preview the window sees every key before the control that has the focus.
    void setKeyPreview(bool on);
    /// Escape closes the window (off by default: windows give Escape to a menu item).
    void setClosesOnEscape(bool on) { closesOnEscape_ = on; }

    /// A numbered string of the window's translation table in the active language.
    QString translated(const QString &id) const;

    void done(int result) override;

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    /// Set `canClose` to false to keep the window open. A failure keeps it open too.
    virtual void FormClose(bool &canClose) { Q_UNUSED(canClose); }
    /// Returns true when the key was handled (it then goes no further).
    virtual bool FormKeyPress(QKeyEvent *event)
    {
        Q_UNUSED(event);
        return false;
    }

    /// Translates the window with this table now and on every language change (the table
    /// must outlive the window: windows keep theirs as statics).
    void registerTranslations(const TranslationTable &table);

    /// Enter as the system's windows handle it: in a data grid the selected column moves
    /// one to the right (wrapping to the first); in a multi-line text it is left alone when
    /// `multiLineKeepsEnter`; anywhere else the focus moves to the next control in tab
    /// order. Returns true when the key was used.
    bool moveOnEnter(bool multiLineKeepsEnter);
    /// Lets pending window events be processed.
    static void processMessages();

    /// Runs a handler of the window when the button is clicked, through guarded().
    template <typename Window>
    void onClicked(QAbstractButton *button, void (Window::*handler)())
    {
        auto *window = static_cast<Window *>(this);
        connect(button, &QAbstractButton::clicked, this, [window, handler] { guarded([&] { (window->*handler)(); }); });
    }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    bool keyPreview_ = false;
    bool closesOnEscape_ = false;
    const TranslationTable *translations_ = nullptr;
};

}  // namespace korva::ui
