#include "platform/ui/modal_window.h"

#include "platform/ui/modal_responder.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace korva::ui {

namespace {

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : loop_(loop) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            loop_.quit();
        return false;
    }

private:
    QEventLoop &loop_;
};

int runUntilHidden(QWidget &window)
{
    QPointer<QWidget> alive(&window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window.setWindowModality(Qt::ApplicationModal);
    window.installEventFilter(&watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    if (window.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (alive)
        alive->removeEventFilter(&watcher);
    return 0;
}

}  // namespace

int execModal(QWidget &window)
{
    if (ModalResponder *responder = ModalResponder::current())
        return responder->respond(window);
    // Dialogs wait in the same loop rather than in their own exec(), which waits on forever
    // when the dialog closed while it was being shown (a show handler that processes events,
    // or closes the window itself).
    QPointer<QDialog> dialog = qobject_cast<QDialog *>(&window);
    if (dialog)
        dialog->setResult(0);
    runUntilHidden(window);
    return dialog ? dialog->result() : 0;
}

}  // namespace korva::ui
