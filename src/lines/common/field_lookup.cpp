/*
 * Builds one looked-up field: an edit bound to the typed column, a lookup button and, when a
 * description column is given, a label bound to it. setLookup stores the query builder and the
 * chosen-value handler that pesquisa uses. setExitCheck passes the same check to the edit's
 * binding, so it runs when the edit is left, and check() runs it on demand. An event filter on the
 * edit turns F3 into a button click. store and isEmptyKey are shared helpers for the handlers.
 */
#include "lines/common/field_lookup.h"

#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/text_binding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace korva {

FieldLookup::FieldLookup(const QString &name, ui::DataSource *source, const QString &typedColumn,
                         const QString &descriptionColumn, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Lookup") + name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("DBEdit") + name);
    // Needs edit_ to exist, since the width comes from its font; six characters is the default.
    setEditChars(6);
    button_ = new ui::SpeedButton(QStringLiteral("B_Pesquisa") + name, QStringLiteral("..."),
                                  QStringLiteral("Pesquisa (F3)"), this);
    button_->setAutoRaise(false);
    // The button takes the edit's height so both sit flush in the row.
    button_->setFixedSize(26, edit_->sizeHint().height());
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edit_);
    row->addWidget(button_);
    binding_ = new ui::LineEditBinding(edit_, source, typedColumn);
    if (!descriptionColumn.isEmpty()) {
        description_ = new QLabel(this);
        description_->setObjectName(QStringLiteral("DBText") + name);
        description_->setFrameShape(QFrame::StyledPanel);
        description_->setMinimumWidth(170);
        description_->setMinimumHeight(edit_->sizeHint().height());
        new ui::TextBinding(description_, source, descriptionColumn);
        // Stretch 1 gives the label the spare width; without a label, the added stretch keeps edit
        // and button at the left.
        row->addWidget(description_, 1);
    } else {
        row->addStretch(1);
    }
    edit_->installEventFilter(this);
    connect(button_, &QAbstractButton::clicked, this, [this] { guarded([this] { pesquisa(); }); });
}

void FieldLookup::setLookup(SqlText sql, int defaultField, int defaultOperator, Chosen chosen)
{
    sql_ = std::move(sql);
    defaultField_ = defaultField;
    defaultOperator_ = defaultOperator;
    chosen_ = std::move(chosen);
}

void FieldLookup::setExitCheck(std::function<void()> check)
{
    check_ = std::move(check);
    // Kept here too, so check() can run the same function the binding runs on exit.
    binding_->setExitHandler(check_);
}

void FieldLookup::check()
{
    if (check_)
        check_();
}

void FieldLookup::pesquisa()
{
    // An unset builder or an empty query opens nothing and leaves the focus where it is.
    const QString sql = sql_ ? sql_() : QString();
    if (sql.isEmpty())
        return;
    if (focusesEdit_)
        edit_->setFocus(Qt::OtherFocusReason);
    // Result column 1 with word search; a Null result means nothing was chosen, and then the
    // handler is not called.
    const db::Value chosen = TF_PesquisaGlobal5::shared().Open(sql, 1, defaultField_, defaultOperator_, pgWordSearch, QString());
    if (!chosen.isNull() && chosen_)
        chosen_(chosen);
}

db::Query *FieldLookup::dataset() const
{
    return binding_->dataset();
}

void FieldLookup::store(db::Query &record, const QString &column, const db::Value &value)
{
    db::Field field = record.field(column);
    // Compares nullness and text. A field holding 5 and a value "5" count as equal, so nothing is
    // written, while Null and "" differ.
    if (field.value().isNull() == value.isNull() && field.value().toText() == value.toText())
        return;
    // Only a browsing record is put into edit state; a record in insert or edit state is written
    // directly.
    if (record.state() == db::DatasetState::Browse)
        record.edit();
    field.setValue(value);
}

bool FieldLookup::isEmptyKey(const db::Value &key)
{
    const QString text = key.toText().trimmed();
    // Null, "", "  " and " 0 " count as empty; "00" does not.
    return key.isNull() || text.isEmpty() || text == QLatin1String("0");
}

void FieldLookup::setActive(bool active)
{
    edit_->setEnabled(active);
    button_->setEnabled(active);
}

void FieldLookup::setEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    QPalette colours = edit_->palette();
    // Read-only uses the widget's Button colour as the edit's base, and editable restores the
    // widget's Base colour.
    colours.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    edit_->setPalette(colours);
    button_->setEnabled(editable);
}

void FieldLookup::setEditChars(int chars)
{
    const QFontMetrics metrics(edit_->font());
    // Width is the advance of '0' times chars plus 14, e.g. 7 px × 6 + 14 = 56 px.
    edit_->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('0')) * chars + 14);
}

bool FieldLookup::eventFilter(QObject *watched, QEvent *event)
{
    // Only F3 without modifiers is caught; Shift+F3 reaches the edit.
    if (watched == edit_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (button_->isEnabled())
            button_->click();
        // F3 is consumed even while the button is disabled, so the edit never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korva
