/*
 * Routes Qt's show, activation, key and close events into the virtual Form handlers, each through
 * guarded() so that a throwing handler does not escape into Qt. With key preview the form filters
 * the whole application's key events but answers only those aimed at its own focused control.
 * Translations use the main dispatcher when one exists, otherwise language 1.
 */
#include "platform/ui/form.h"

#include "platform/ui/dataset_grid.h"
#include "platform/ui/modal_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva::ui {

Form::Form(QWidget *parent) : QDialog(parent)
{
    OnShow = [this] { FormShow(); };
}

Form::~Form()
{
    if (translations_ && TranslationDispatcher::main())
        TranslationDispatcher::main()->unregisterWindow(this);
}

void Form::setKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::registerTranslations(const TranslationTable &table)
{
    translations_ = &table;
    if (TranslationDispatcher *dispatcher = TranslationDispatcher::main())
        dispatcher->registerWindow(this, &table);
    else
        table.apply(this, 1);
}

QString Form::translated(const QString &id) const
{
    if (!translations_)
        return id;
    if (TranslationDispatcher *dispatcher = TranslationDispatcher::main())
        return translations_->string(id, dispatcher->activeLanguage());
    return translations_->string(id, 1);
}

void Form::done(int result)
{
    bool canClose = true;
    // accept(), reject() and QDialog's Escape handling all end here; when guarded() reports a
    // failure, canClose is forced false whatever FormClose had set.
    if (!guarded([&] { FormClose(canClose); }))
        canClose = false;
    if (canClose)
        QDialog::done(result);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (borderStyle_ == BorderStyle::Single)
        setFixedSize(size());
    // A window gets a non-spontaneous show event from Qt and may get spontaneous ones from the
    // window system afterwards; only the first kind runs the handler.
    if (!event->spontaneous() && OnShow) {
        auto handler = OnShow;  // the handler may take itself away
        guarded(handler);
    }
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); });
    return QDialog::event(event);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // With key preview, eventFilter has already offered this key to FormKeyPress; calling it again
    // would handle the same key twice.
    if (!keyPreview_)
        guarded([&] { handled = FormKeyPress(event); });
    if (handled)
        return;
    // Ignoring Escape keeps QDialog::keyPressEvent from calling reject(), so the window stays
    // open.
    if (event->key() == Qt::Key_Escape && !closesOnEscape_) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the key reaches the window before the control that has the focus. Only
    // the first receiver counts; a key the control leaves alone travels on to its parents.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const QWidget *focus = focusWidget() ? focusWidget() : this;
        // The filter sees each key event once per receiver as it travels up the parents; matching
        // only this window's focused widget handles each key once and leaves other windows' keys
        // alone.
        if (widget->window() == this && widget == focus) {
            bool handled = false;
            guarded([&] { handled = FormKeyPress(static_cast<QKeyEvent *>(event)); });
            if (handled)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Form::moveOnEnter(bool multiLineKeepsEnter)
{
    QWidget *focus = focusWidget();
    if (auto *grid = qobject_cast<DatasetGrid *>(focus)) {
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        if (columns > 0) {
            int next = grid->selectedColumn();
            // Hidden columns are skipped, and a full round back to the start column ends the loop.
            // Example: 4 columns, column 3 selected, column 0 hidden: 0 is tried, then 1 is
            // chosen.
            do {
                next = (next + 1) % columns;
            } while (grid->isColumnHidden(next) && next != grid->selectedColumn());
            grid->setSelectedColumn(next);
        }
        return true;
    }
    if (multiLineKeepsEnter && (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus)))
        return false;
    focusNextChild();
    return true;
}

int Form::ShowModal()
{
    return execModal(*this);
}

void Form::processMessages()
{
    QCoreApplication::processEvents();
}

}  // namespace korva::ui
