/*
 * Answers modals inside the call that shows them. execModal() hands each modal to respond(), which
 * checks it against the head of script_ through expected() and records it in asked_. A message box
 * then gets a button clicked; a window is shown, its step runs, and it is closed. The static
 * installed pointer and previous_ chain responders so the newest one answers. An application-wide
 * event filter puts modal windows shown by other paths into strays_, and the dispatcher's
 * aboutToBlock signal schedules closeStrays() for them.
 */
#include "platform/ui/modal_responder.h"

#include "platform/core/failure_handler.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaEnum>
#include <algorithm>

namespace korva::ui {

namespace {

// Each constructor sets this and each destructor restores the one it replaced, so responders must
// be destroyed in reverse order of construction for the chain to stay valid.
ModalResponder *installed = nullptr;

QString classOf(const QObject &object)
{
    return QString::fromLatin1(object.metaObject()->className());
}

// Closes a modal past any handler that could keep it open: a dialog ends its modal loop
// (rejected), any other window is hidden.
void closeNow(QWidget &window)
{
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->QDialog::done(QDialog::Rejected);
    else
        window.hide();
}

// The button Escape would press.
QAbstractButton *escapeButtonOf(const QMessageBox &box)
{
    if (QAbstractButton *escape = box.escapeButton())
        return escape;
    // After the explicit escape button come the only button, then the first button with a reject
    // or no role: a Yes/No box yields No. With none of these the result is null and nothing gets
    // clicked.
    const QList<QAbstractButton *> buttons = box.buttons();
    if (buttons.size() == 1)
        return buttons.first();
    for (QAbstractButton *b : buttons) {
        const QMessageBox::ButtonRole role = box.buttonRole(b);
        if (role == QMessageBox::RejectRole || role == QMessageBox::NoRole)
            return b;
    }
    return nullptr;
}

QString buttonName(QMessageBox::StandardButton button)
{
    return QString::fromLatin1(QMetaEnum::fromType<QMessageBox::StandardButtons>().valueToKey(button));
}

}  // namespace

ModalResponder::ModalResponder(FailureReporter reportFailure) : fail_(std::move(reportFailure)), previous_(installed)
{
    installed = this;
    // Filtering the application object sees every widget's Show event, which eventFilter() uses to
    // catch strays.
    qApp->installEventFilter(this);
    // A modal window that bypassed execModal() is closed once the loop running it is idle.
    connect(QAbstractEventDispatcher::instance(qApp->thread()), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        // Checked first so an idle loop with no strays posts nothing. It is queued so the close
        // runs from the loop's own event processing rather than inside the dispatcher's signal.
        if (!strays_.empty())
            QMetaObject::invokeMethod(this, &ModalResponder::closeStrays, Qt::QueuedConnection);
    });
}

ModalResponder::~ModalResponder()
{
    for (const Entry &entry : script_)
        fail_(QStringLiteral("Scripted modal never appeared: %1").arg(describe(entry)));
    closeStrays();
    qApp->removeEventFilter(this);
    installed = previous_;
}

ModalResponder *ModalResponder::current()
{
    return installed;
}

void ModalResponder::answerMessage(QMessageBox::StandardButton button, const QString &textPart)
{
    script_.push_back({ModalRecord::Kind::Message, {}, textPart, button, {}, Then::StepCloses});
}

void ModalResponder::inWindow(const char *type, std::function<void(QWidget &)> step, Then then)
{
    script_.push_back({ModalRecord::Kind::Window, QString::fromLatin1(type), {}, QMessageBox::NoButton, std::move(step), then});
}

int ModalResponder::respond(QWidget &window)
{
    if (auto *box = qobject_cast<QMessageBox *>(&window))
        return answerMessageBox(*box);
    return runWindow(window);
}

const ModalResponder::Entry *ModalResponder::expected(const ModalRecord &record, const QWidget &modal)
{
    // Only the head of the script is compared, so modals must appear in scripted order. An empty
    // textPart matches any text, and inherits() lets a subclass match. On a mismatch the head
    // stays, so a later modal can still take it.
    const Entry *next = script_.empty() ? nullptr : &script_.front();
    const bool fits = next && next->kind == record.kind
                      && (record.kind == ModalRecord::Kind::Message ? record.text.contains(next->textPart)
                                                                    : modal.inherits(next->type.toLatin1().constData()));
    if (!fits) {
        fail_(QStringLiteral("Unscripted modal: %1; %2")
                  .arg(describe(record), next ? QStringLiteral("the script expected ") + describe(*next)
                                              : QStringLiteral("nothing more was scripted")));
    }
    return fits ? next : nullptr;
}

int ModalResponder::answerMessageBox(QMessageBox &box)
{
    ModalRecord record{ModalRecord::Kind::Message, classOf(box), box.objectName(), box.windowTitle(), box.text(), {},
                       box.icon()};
    for (const QAbstractButton *b : box.buttons())
        record.buttons << b->text();
    QAbstractButton *button = nullptr;
    // If the box lacks the scripted button, the entry stays in the script, the record stays
    // unscripted and the escape button answers.
    if (const Entry *entry = expected(record, box)) {
        button = box.button(entry->button);
        if (button) {
            record.scripted = true;
            script_.pop_front();
        } else {
            fail_(QStringLiteral("The message box %1 has no button %2").arg(describe(record), buttonName(entry->button)));
        }
    }
    if (!button)
        button = escapeButtonOf(box);
    asked_.push_back(record);
    // The box is never shown: clicking its button ends it as the user's click would.
    if (button)
        button->click();
    return box.result();
}

int ModalResponder::runWindow(QWidget &window)
{
    ModalRecord record{ModalRecord::Kind::Window, classOf(window), window.objectName(), window.windowTitle()};
    const Entry *next = expected(record, window);
    record.scripted = next != nullptr;
    asked_.push_back(record);
    if (!next)
        return QDialog::Rejected;  // never shown
    // Copied and popped before anything runs. Popping invalidates next, and a nested modal opened
    // by the step must take the following entry.
    const Entry entry = *next;
    script_.pop_front();

    // Shown as QDialog::exec() shows it: application modal, result cleared.
    QPointer<QWidget> alive(&window);
    const bool wasShowModal = window.testAttribute(Qt::WA_ShowModal);
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->setResult(0);
    window.setAttribute(Qt::WA_ShowModal, true);
    // Listed before show() so the event filter does not report this Show as a stray.
    running_.push_back(&window);
    window.show();
    if (alive && window.isVisible()) {
        // Active at once, so that the step finds the focus where the window put it.
        QApplication::setActiveWindow(&window);
        runStep(entry, window);
    } else if (entry.step) {
        fail_(QStringLiteral("The window %1 closed before its step could run").arg(describe(record)));
    }
    if (alive && alive->isVisible()) {
        auto *dialog = qobject_cast<QDialog *>(alive.data());
        switch (entry.then) {
        case Then::StepCloses:
            fail_(QStringLiteral("The window %1 is still open after its step").arg(describe(record)));
            break;
        case Then::Accept: dialog ? dialog->accept() : void(alive->close()); break;
        case Then::Reject: dialog ? dialog->reject() : void(alive->close()); break;
        }
    }
    // Forced shut with closeNow(). For StepCloses the failure was already reported above, so it is
    // not reported twice.
    if (alive && alive->isVisible()) {
        if (entry.then != Then::StepCloses)
            fail_(QStringLiteral("The window %1 refused to close").arg(describe(record)));
        closeNow(*alive);
    }
    running_.erase(std::find(running_.begin(), running_.end(), &window));
    if (!alive)
        return QDialog::Rejected;
    alive->setAttribute(Qt::WA_ShowModal, wasShowModal);
    auto *dialog = qobject_cast<QDialog *>(alive.data());
    return dialog ? dialog->result() : 0;
}

void ModalResponder::runStep(const Entry &entry, QWidget &window)
{
    if (!entry.step)
        return;
    // An exception from the step is reported instead of leaving respond(), and the window is still
    // closed as scripted afterwards.
    try {
        entry.step(window);
    } catch (...) {
        fail_(QStringLiteral("The step in %1 failed: %2").arg(classOf(window), failureMessage(std::current_exception())));
    }
}

bool ModalResponder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const bool modal = widget->isWindow() && widget->isModal() && widget->windowType() != Qt::Popup;
        if (modal && std::find(running_.begin(), running_.end(), widget) == running_.end()
            && std::find(strays_.begin(), strays_.end(), widget) == strays_.end()) {
            ModalRecord record{ModalRecord::Kind::Window, classOf(*widget), widget->objectName(), widget->windowTitle()};
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                record.kind = ModalRecord::Kind::Message;
                record.text = box->text();
            }
            // The Show event still passes, so the window stays up until closeStrays() runs at the
            // next idle; windows already in strays_ are not reported again.
            asked_.push_back(record);
            fail_(QStringLiteral("A modal window was shown without going through execModal(): %1").arg(describe(record)));
            strays_.emplace_back(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalResponder::closeStrays()
{
    // Swapped out first, so a stray shown while these close lands in a fresh list. Destroyed
    // windows are skipped through QPointer.
    const std::vector<QPointer<QWidget>> strays = std::exchange(strays_, {});
    for (const QPointer<QWidget> &window : strays) {
        if (window && window->isVisible())
            closeNow(*window);
    }
}

QString ModalResponder::describe(const Entry &entry)
{
    if (entry.kind == ModalRecord::Kind::Message)
        return QStringLiteral("a message box with \"%1\" answered %2").arg(entry.textPart, buttonName(entry.button));
    return QStringLiteral("the window %1").arg(entry.type);
}

QString ModalResponder::describe(const ModalRecord &record)
{
    if (record.kind == ModalRecord::Kind::Message)
        return QStringLiteral("message box \"%1\": \"%2\" [%3]").arg(record.caption, record.text, record.buttons.join(u'|'));
    return QStringLiteral("%1 \"%2\"").arg(record.type, record.caption);
}

}  // namespace korva::ui
