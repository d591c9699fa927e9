#pragma once
// The test seam for modal windows and message boxes. While a ModalResponder is installed,
// every modal shown through execModal() is handed to it instead of waiting for a person:
// a test scripts, in the order they will appear, what each modal is and what to do in it,
// and afterwards reads back what was asked. Everything happens inside the call that shows
// the modal, so nothing depends on timers or on how busy the machine is:
//   - a message box is answered by clicking the scripted button (it is never shown);
//   - a window is shown, made the active window, the scripted step runs inside it, and
//     the window is then closed as scripted.
// A modal nobody scripted, or another than the one scripted next, is reported through the
// failure reporter and closed at once: a message box with its escape button, a window
// without being shown (its result is Rejected). A modal window that bypasses execModal()
// is reported as well and rejected as soon as the event loop running it goes idle. So a
// test can fail but never wait on a window.
//
// The responder lives on the user-interface thread; installing one replaces the one
// installed before until it is destroyed. Nested modals (a question asked from inside a
// modal window) simply take the next entry of the script.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace korva::ui {

/// What one modal asked, kept after it has gone.
struct ModalRecord {
    enum class Kind { Message, Window };
    Kind kind = Kind::Window;
    QString type;          ///< the class name: "QMessageBox", "korva::TF_FiltroGlobal2", ...
    QString name;          ///< the object name
    QString caption;
    QString text;          ///< message boxes: the message
    QStringList buttons;   ///< message boxes: the buttons' texts, mnemonics included
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool scripted = false; ///< false: reported as a failure and closed
};

class ModalResponder : public QObject {
public:
    /// How a window closes after its step.
    enum class Then {
        StepCloses,  ///< the step closes it; still open afterwards is a failure
        Accept,      ///< accept() (close() for a window that is no dialog)
        Reject       ///< reject() (close() for a window that is no dialog)
    };
    using FailureReporter = std::function<void(const QString &message)>;

    /// Installs the responder; failures go to `reportFailure`.
    explicit ModalResponder(FailureReporter reportFailure);
    /// Reports scripted modals that never appeared, closes what is still open and puts
    /// the responder installed before back.
    ~ModalResponder() override;
    ModalResponder(const ModalResponder &) = delete;
    ModalResponder &operator=(const ModalResponder &) = delete;

    /// The installed responder, null when there is none.
    static ModalResponder *current();

    /// The next modal is a message box whose text contains `textPart`: click `button`.
    void answerMessage(QMessageBox::StandardButton button, const QString &textPart = {});
    /// The next modal is a window of class `type` (or of a class derived from it): show it,
    /// run `step` inside it, then close it as `then` says.
    void inWindow(const char *type, std::function<void(QWidget &)> step, Then then = Then::StepCloses);
    template <typename Window>
    void inWindow(std::function<void(Window &)> step, Then then = Then::StepCloses)
    {
        inWindow(Window::staticMetaObject.className(),
                 step ? std::function<void(QWidget &)>([step](QWidget &w) { step(static_cast<Window &>(w)); }) : nullptr,
                 then);
    }

    /// Every modal that appeared, in order, scripted or not.
    const std::vector<ModalRecord> &asked() const { return asked_; }
    /// Scripted modals that have not appeared yet.
    int pending() const { return int(script_.size()); }

    /// Takes a modal shown through execModal() and returns what its modal loop would.
    int respond(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        ModalRecord::Kind kind;
        QString type;            // windows
        QString textPart;        // message boxes
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::function<void(QWidget &)> step;
        Then then = Then::StepCloses;
    };

    int answerMessageBox(QMessageBox &box);
    int runWindow(QWidget &window);
    void runStep(const Entry &entry, QWidget &window);
    /// The entry scripted next when it is for this modal, else null (and the failure reported).
    const Entry *expected(const ModalRecord &record, const QWidget &modal);
    static QString describe(const Entry &entry);
    static QString describe(const ModalRecord &record);
    void closeStrays();

    FailureReporter fail_;
    ModalResponder *previous_;
    std::deque<Entry> script_;
    std::vector<ModalRecord> asked_;
    std::vector<QWidget *> running_;         // windows shown by runWindow, innermost last
    std::vector<QPointer<QWidget>> strays_;  // modal windows that bypassed execModal()
};

}  // namespace korva::ui
