/*
 * Runs a local QEventLoop until the window hides or is destroyed, after making it
 * application-modal. A HideWatcher event filter quits the loop on the hide, and the destroyed
 * signal quits it when the window is deleted.
 */
#include "host/modal_window.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace korva {

namespace {

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : loop_(loop) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A Hide event that leaves the widget still visible does not end the loop. The filter
        // returns false, so the event always reaches the window.
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            loop_.quit();
        return false;
    }

private:
    QEventLoop &loop_;
};

}  // namespace

void showModal(QWidget *window)
{
    QPointer<QWidget> alive(window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window->setWindowModality(Qt::ApplicationModal);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // A window that hid again while being shown skips the loop, which would otherwise wait with
    // nothing left to end it.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window may have been deleted inside the loop, so the QPointer guards the removal of the
    // filter.
    if (alive)
        alive->removeEventFilter(&watcher);
}

}  // namespace korva
