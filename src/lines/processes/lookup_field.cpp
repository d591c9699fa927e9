/*
 * Builds the lookup row in the constructor and opens the lookup dialog on demand. setLookup only
 * stores the query builder, the default search column and operator, and the chosen handler.
 * pesquisa builds the query text at each call, opens the shared lookup dialog and passes a
 * non-Null result to the handler. The edit's key presses pass through eventFilter, which turns F3
 * into a button click.
 */
#include "lines/processes/lookup_field.h"

#include "framework/C_PesquisaGlobal5.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/text_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace korva {

LookupField::LookupField(const QString &name, ui::DataSource *source, const QString &typedColumn,
                         const QString &nameColumn, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Lookup") + name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("DBEdit") + name);
    // Room for twelve digit widths plus 12 pixels: with a '0' 7 pixels wide the edit is 96 pixels
    // wide.
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    button_ = new ui::SpeedButton(QStringLiteral("B_Pesquisa") + name, QStringLiteral("..."), QStringLiteral("Pesquisa (F3)"),
                                  this);
    button_->setAutoRaise(false);
    // The button takes the edit's height so both sit level in the row, and it never takes focus
    // from the edit.
    button_->setFixedSize(26, edit_->sizeHint().height());
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edit_);
    row->addWidget(button_);
    binding_ = new ui::LineEditBinding(edit_, source, typedColumn);
    // An empty name column leaves name_ null and puts a stretch where the label would go, so
    // nameLabel() returns nullptr.
    if (!nameColumn.isEmpty()) {
        name_ = new QLabel(this);
        name_->setObjectName(QStringLiteral("DBText") + name);
        name_->setFrameShape(QFrame::StyledPanel);
        name_->setMinimumWidth(200);
        name_->setMinimumHeight(edit_->sizeHint().height());
        new ui::TextBinding(name_, source, nameColumn);
        row->addWidget(name_, 1);
    } else {
        row->addStretch(1);
    }
    edit_->installEventFilter(this);
    connect(button_, &QAbstractButton::clicked, this, [this] { guarded([this] { pesquisa(); }); });
}

void LookupField::setLookup(SqlText sql, int defaultField, int defaultOperator, Chosen chosen)
{
    sql_ = std::move(sql);
    defaultField_ = defaultField;
    defaultOperator_ = defaultOperator;
    chosen_ = std::move(chosen);
}

void LookupField::pesquisa()
{
    // With no query builder set, or one that returns empty text, nothing opens and the handler is
    // not called.
    const QString sql = sql_ ? sql_() : QString();
    if (sql.isEmpty())
        return;
    if (focusesEdit_)
        edit_->setFocus(Qt::OtherFocusReason);
    // After the query come result column 1, the stored default search column and operator, word
    // search and an empty string.
    const db::Value chosen = TF_PesquisaGlobal5::shared().Open(sql, 1, defaultField_, defaultOperator_, pgWordSearch, QString());
    if (!chosen.isNull() && chosen_)
        chosen_(chosen);
}

bool LookupField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (button_->isEnabled())
            button_->click();
        // F3 is consumed even while the button is disabled, so the edit never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korva
