/*
 * Ties one control to one field of a DataSource's dataset. Dataset signals reach datasetChanged,
 * which redraws the control through the subclass's display unless a user change is pending.
 * Subclasses call beginChange on user edits, which sets modified_ and puts the dataset in edit
 * state. updateRecord writes the value when focus leaves for another widget of the same window,
 * when the dataset asks for a record update, or at once through changeNow. A window that was shown
 * and then hidden defers redraws to PendingDisplays until it is shown again.
 */
#include "platform/ui/field_binding.h"

#include "platform/core/failure_handler.h"
#include "platform/ui/beep.h"
#include "platform/ui/radio_group.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QTimer>

namespace korva::ui {

// The bindings of one closed window whose fields changed meanwhile; they show their
// fields when the window is shown, before its show handlers run. One per window, owned by it.
class PendingDisplays : public QObject {
public:
    // One object per window, made on first need and parented to the window, so it dies with it.
    static void add(QWidget *window, FieldBinding *binding)
    {
        PendingDisplays *&pending = byWindow()[window];
        if (!pending)
            pending = new PendingDisplays(window);
        // A binding is queued once per wait because displayPending_ guards the call; QPointer lets
        // a deleted binding be skipped.
        pending->bindings_.emplace_back(binding);
    }

    // Removing its entry keeps byWindow from pointing at a deleted object once the window goes.
    ~PendingDisplays() override { byWindow().remove(window_); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            showAll();
        // Returns false so the Show event still reaches the window.
        return false;
    }

private:
    explicit PendingDisplays(QWidget *window) : QObject(window), window_(window) { window->installEventFilter(this); }

    static QHash<const QWidget *, PendingDisplays *> &byWindow()
    {
        static QHash<const QWidget *, PendingDisplays *> windows;
        return windows;
    }

    void showAll()
    {
        // The list is taken out before showing, so any binding queued again meanwhile goes to a
        // fresh list.
        const std::vector<QPointer<FieldBinding>> bindings = std::exchange(bindings_, {});
        for (const QPointer<FieldBinding> &binding : bindings) {
            // A binding that showed its field some other way has displayPending_ cleared and is
            // skipped.
            if (binding && binding->displayPending_)
                binding->showField();
        }
    }

    const QWidget *window_;
    std::vector<QPointer<FieldBinding>> bindings_;
};

FieldBinding::FieldBinding(QWidget *control, DataSource *source, const QString &fieldName)
    : QObject(control), control_(control), source_(source), fieldName_(fieldName)
{
    // Every binding sees every focus change in the application; focusMoved keeps only those that
    // concern its own control.
    connect(source, &DataSource::datasetChanged, this, &FieldBinding::attach);
    connect(qApp, &QApplication::focusChanged, this, &FieldBinding::focusMoved);
    // Connects to the source's present dataset; later datasets arrive through attach.
    connectDataset(dataset());
}

std::optional<db::Field> FieldBinding::field() const
{
    db::Query *q = dataset();
    if (!q || !q->isActive())
        return std::nullopt;
    return q->findField(fieldName_);
}

void FieldBinding::attach(db::Query *dataset)
{
    connectDataset(dataset);
    // A change typed against the previous dataset is dropped.
    modified_ = false;
    showFieldWhenVisible();
}

void FieldBinding::connectDataset(db::Query *dataset)
{
    // Only this binding's own connections to the old dataset are cut.
    for (const auto &c : datasetConnections_)
        disconnect(c);
    datasetConnections_.clear();
    if (dataset) {
        datasetConnections_ = {
            connect(dataset, &db::Query::reset, this, &FieldBinding::datasetChanged),
            connect(dataset, &db::Query::currentChanged, this, &FieldBinding::datasetChanged),
            connect(dataset, &db::Query::rowChanged, this,
                    [this](int row) {
                        // Only a change to the current record concerns this control.
                        if (db::Query *q = this->dataset(); q && row == q->recNo())
                            datasetChanged();
                    }),
            connect(dataset, &db::Query::stateChanged, this, &FieldBinding::datasetChanged),
            connect(dataset, &db::Query::recordUpdateRequested, this, [this] { guarded([this] { updateRecord(); }); }),
        };
    }
}

void FieldBinding::datasetChanged()
{
    db::Query *q = dataset();
    const bool editing = q && (q->state() == db::DatasetState::Edit || q->state() == db::DatasetState::Insert);
    // While the user has typed and the dataset is in Edit or Insert, signals from other fields'
    // writes do not overwrite the typing; once the dataset is back in Browse, the field shows
    // again.
    if (modified_ && editing)
        return;  // the user's change wins until it is written or the record is left
    modified_ = false;
    showFieldWhenVisible();
}

void FieldBinding::showFieldWhenVisible()
{
    // Only a window that was shown and closed waits: one never shown yet (being built, or
    // used without a screen) shows its fields at once.
    QWidget *window = control_ ? control_->window() : nullptr;
    if (window && window->isHidden() && window->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        if (!displayPending_) {
            displayPending_ = true;
            PendingDisplays::add(window, this);
        }
        return;
    }
    showField();
}

void FieldBinding::showField()
{
    displayPending_ = false;
    db::Value value;
    // With no current record (recNo below 0) or no field, display gets a null Value.
    if (auto f = field(); f && dataset()->recNo() >= 0)
        value = f->value();
    // displaying_ makes beginChange ignore the change signals that display itself sets off in the
    // control.
    displaying_ = true;
    display(value);
    displaying_ = false;
}

bool FieldBinding::beginChange()
{
    if (displaying_)
        return false;
    // Later edits within the same change need nothing more.
    if (modified_)
        return true;
    db::Query *q = dataset();
    // A missing field or a read-only dataset refuses the edit: a beep, and the field's value is
    // drawn over the typing.
    if (!field() || q->readOnly()) {
        beep();
        showField();
        return false;
    }
    // Set before edit(), so any datasetChanged that entering edit state brings sees a pending
    // change and leaves the typed value alone.
    modified_ = true;
    const bool edited = guarded([q] {
        if (q->state() == db::DatasetState::Browse)
            q->edit();
    });
    // A failed edit drops the mark and shows the field's value again.
    if (!edited) {
        modified_ = false;
        showField();
    }
    return edited;
}

void FieldBinding::changeNow()
{
    // For a control whose single action is the whole change, such as a combo choice, this opens
    // and writes the change in one step.
    if (beginChange())
        guarded([this] { updateRecord(); });
}

void FieldBinding::updateRecord()
{
    if (!modified_)
        return;
    auto f = field();
    if (!f) {
        modified_ = false;
        return;
    }
    db::Query *q = dataset();
    if (q->state() == db::DatasetState::Browse)
        q->edit();
    f->setValue(controlValue());
    modified_ = false;
    showField();  // as the field keeps it (a number typed "1,50" shows "1,5")
}

// Drops a pending change without writing it.
void FieldBinding::reset()
{
    modified_ = false;
    showField();
}

bool FieldBinding::contains(const QWidget *widget) const
{
    // The control or any widget inside it, such as a combo box's line edit, counts as the control.
    return widget && control_ && (widget == control_ || control_->isAncestorOf(widget));
}

void FieldBinding::focusMoved(QWidget *old, QWidget *now)
{
    // Only a move from inside this control to outside it is a leave.
    if (!contains(old) || contains(now))
        return;
    // Another window taking the focus (a dialog, another application) is no exit: the
    // control still has the focus of its own window.
    const QWidget *window = control_->window();
    // With no new focus widget, the move counts as leaving only while this window is still active.
    const bool sameWindow = now ? now->window() == window : QApplication::activeWindow() == window;
    if (sameWindow)
        leave();
}

void FieldBinding::leave()
{
    // A failed write keeps modified_ set and puts the focus back, so the value can be corrected.
    if (!guarded([this] { updateRecord(); })) {
        refocus();
        return;
    }
    // The exit handler runs only after a successful write; its failure also keeps the focus here.
    if (ExitHandler check = exitHandler_; check && !guarded(check))
        refocus();
}

void FieldBinding::refocus()
{
    // Deferred to the next event-loop pass because focus is still moving while focusChanged is
    // delivered; by then the control may be hidden or disabled, so that is checked.
    QTimer::singleShot(0, control_, [c = control_] {
        if (c && c->isVisible() && c->isEnabled())
            c->setFocus(Qt::OtherFocusReason);
    });
}

FieldBinding *FieldBinding::of(const QWidget *widget)
{
    // Example: a combo box's inner line edit has no binding child, but its parent is a QComboBox,
    // so the walk goes up and finds the combo's binding. A widget whose parent is a plain
    // container stops the walk.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *binding = w->findChild<FieldBinding *>(QString(), Qt::FindDirectChildrenOnly))
            return binding;
        const QWidget *parent = w->parentWidget();
        const bool partOfControl = qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent)
                                   || qobject_cast<const RadioGroup *>(parent);
        if (!partOfControl)
            break;
    }
    return nullptr;
}

}  // namespace korva::ui
