#pragma once
// The base of the data-aware controls: a Qt control bound to one field of the dataset
// behind a data source. The control follows its field on scroll, post and cancel; a change
// by the user puts the dataset into edit state; leaving the control (for another control
// of its window) writes the change into the field and runs the control's exit check; a
// post of the record also takes the change along.
//
//   auto *code = new ui::LineEditBinding(DBEdit1, DS_MainTable, QStringLiteral("CODIGO_EMPRESA"));
//   code->setExitHandler([this] { DBEdit1Exit(); });
//
// An exit check that throws keeps the focus in the control (an Abort does so quietly,
// any other failure also goes to the failure handler).
//
// A window that has been closed does not follow its dataset record by record: its controls
// show the field again when the window is shown (an edit window stays hidden while its
// list is read, moved and edited, and would redisplay every control at each step).

#include "platform/db/query.h"
#include "platform/ui/data_source.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace korva::ui {

class FieldBinding : public QObject {
    Q_OBJECT
public:
    using ExitHandler = std::function<void()>;

    QWidget *control() const { return control_; }
    DataSource *dataSource() const { return source_; }
    db::Query *dataset() const { return source_ ? source_->dataset() : nullptr; }
    QString fieldName() const { return fieldName_; }
    /// The bound field, when the dataset is open and has it.
    std::optional<db::Field> field() const;

    /// The exit check: runs each time the focus leaves the control for another control of
    /// its window, after the change has reached the field.
    void setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }
    const ExitHandler &exitHandler() const { return exitHandler_; }
    /// Removes the exit check and hands it over (put it back with setExitHandler).
    ExitHandler takeExitHandler() { return std::exchange(exitHandler_, ExitHandler()); }

    /// True while the control holds a change its field has not received yet.
    bool isModified() const { return modified_; }
    /// Writes a pending change into the field (editing the record first when needed).
    /// Throws db::Error when the field refuses the value; the change then stays pending.
    void updateRecord();
    /// Shows the field's value again, dropping a pending change.
    void reset();

    /// The binding of a control, or of the control that a focused part belongs to (the
    /// buttons of a radio group, the editor of a combo box); nullptr when there is none.
    static FieldBinding *of(const QWidget *widget);

protected:
    FieldBinding(QWidget *control, DataSource *source, const QString &fieldName);

    /// Shows a value in the control (Null: an empty field, or no record at all).
    virtual void display(const db::Value &value) = 0;
    /// The value the control holds now.
    virtual db::Value controlValue() const = 0;

    /// The user has changed the control: puts the dataset into edit state and marks the
    /// change. When the dataset cannot be edited the control shows the field again and
    /// false is returned.
    bool beginChange();
    /// For controls whose change is complete with one click (check boxes, lists): marks it
    /// and writes it into the field at once.
    void changeNow();
    /// True while display() runs: the control's change signals are then not the user's.
    bool displaying() const { return displaying_; }
    /// Shows the field's current value (each subclass calls it once it is built).
    void showField();

private:
    friend class PendingDisplays;

    void attach(db::Query *dataset);
    /// showField() now, or when the control's window is shown again if it is closed.
    void showFieldWhenVisible();
    void connectDataset(db::Query *dataset);
    void datasetChanged();
    void focusMoved(QWidget *old, QWidget *now);
    void leave();
    void refocus();
    bool contains(const QWidget *widget) const;

    QPointer<QWidget> control_;
    QPointer<DataSource> source_;
    QString fieldName_;
    ExitHandler exitHandler_;
    bool modified_ = false;
    bool displaying_ = false;
    bool displayPending_ = false;  // the field changed while the window was closed
    std::vector<QMetaObject::Connection> datasetConnections_;
};

}  // namespace korva::ui
