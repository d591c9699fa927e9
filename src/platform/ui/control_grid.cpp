/*
 * Paints a fixed number of rows over a dataset, one record per row from top_ down, and keeps one
 * real panel of controls over the current record's row. follow recomputes top_ so the current
 * record stays in view and resyncs the scroll bar, and placePanel moves the panel. paintEvent
 * draws every other row by imitating each bound control with style primitives. The scroll bar and
 * the wheel only move top_, while a click moves the dataset, whose currentChanged comes back
 * through follow.
 */
#include "platform/ui/control_grid.h"

#include "platform/core/failure_handler.h"
#include "platform/ui/field_binding.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace korva::ui {

ControlGrid::ControlGrid(QWidget *parent)
    : QWidget(parent), panel_(new QWidget(this)), scrollBar_(new QScrollBar(Qt::Vertical, this))
{
    panel_->setObjectName(QStringLiteral("Panel_Row"));
    panel_->setAutoFillBackground(true);
    QPalette p = panel_->palette();
    // The panel's background is a much lighter shade of the highlight colour, marking the current
    // row.
    p.setColor(QPalette::Window, palette().color(QPalette::Highlight).lighter(185));
    panel_->setPalette(p);
    // Scrolling moves only the view, never the current record; the panel hides when its row
    // scrolls away.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        top_ = value;
        placePanel();
        update();
    });
    // With no dataset yet, follow sets an empty range and hides the panel.
    follow();
}

void ControlGrid::setDataset(db::Query *dataset)
{
    // The previous dataset's signals are cut so they no longer reach this grid.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset) {
        connect(dataset, &db::Query::reset, this, &ControlGrid::follow);
        connect(dataset, &db::Query::currentChanged, this, &ControlGrid::follow);
        connect(dataset, &db::Query::rowInserted, this, &ControlGrid::follow);
        connect(dataset, &db::Query::rowRemoved, this, &ControlGrid::follow);
        // A changed row only needs repainting; the scroll position does not depend on row values.
        connect(dataset, &db::Query::rowChanged, this, qOverload<>(&ControlGrid::update));
    }
    follow();
}

void ControlGrid::setRowCount(int rows)
{
    // At least one row, since it is the page size of the scroll bar and the multiplier of
    // sizeHint.
    rows_ = std::max(1, rows);
    updateGeometry();
    follow();
}

void ControlGrid::setRowHeight(int height)
{
    // Rows are at least 8 pixels high, which also keeps the division in mousePressEvent off zero.
    rowHeight_ = std::max(8, height);
    updateGeometry();
    follow();
}

QSize ControlGrid::sizeHint() const
{
    return {400, rows_ * rowHeight_};
}

void ControlGrid::follow()
{
    const int count = dataset_ && dataset_->isActive() ? dataset_->recordCount() : 0;
    const int current = dataset_ && dataset_->isActive() ? dataset_->recNo() : -1;
    // Example: rows_ 8, top_ 0, current 10 gives top_ 3, showing records 3 to 10 with the current
    // one last; current 2 with top_ 5 gives top_ 2.
    if (current >= 0 && current < top_)
        top_ = current;
    else if (current >= top_ + rows_)
        top_ = current - rows_ + 1;
    // The clamp keeps the last page full: count 5 with rows_ 8 gives top_ 0.
    top_ = std::clamp(top_, 0, std::max(0, count - rows_));
    // Blocked so setValue does not run the valueChanged handler, which would place the panel and
    // repaint a second time.
    scrollBar_->blockSignals(true);
    scrollBar_->setRange(0, std::max(0, count - rows_));
    scrollBar_->setPageStep(rows_);
    scrollBar_->setValue(top_);
    scrollBar_->blockSignals(false);
    placePanel();
    update();
}

void ControlGrid::placePanel()
{
    const int current = dataset_ && dataset_->isActive() ? dataset_->recNo() : -1;
    const bool shown = current >= top_ && current < top_ + rows_;
    const int width = this->width() - scrollBar_->sizeHint().width();
    // A current record of -1 or outside the view gets a geometry off the rows, but then shown is
    // false and the panel is hidden.
    panel_->setGeometry(0, (current - top_) * rowHeight_, width, rowHeight_);
    panel_->setVisible(shown);
}

void ControlGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll bar is pinned to the right edge at full height; the panel's width depends on it,
    // so the panel is placed again.
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    placePanel();
}

void ControlGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int width = this->width() - scrollBar_->sizeHint().width();
    const int count = dataset_ && dataset_->isActive() ? dataset_->recordCount() : 0;
    for (int row = 0; row < rows_; ++row) {
        const QRect rowRect(0, row * rowHeight_, width, rowHeight_);
        const int record = top_ + row;
        // The current record's row is skipped because the live panel covers it; rows past the last
        // record get only their dividing line.
        if (record < count && record != dataset_->recNo())
            paintRecord(painter, record, rowRect);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
    }
}

// Draws a record the way the live panel would show it: each bound control's frame with
// the record's value of its field.
void ControlGrid::paintRecord(QPainter &painter, int record, const QRect &rowRect)
{
    // Only direct children of the panel are imitated, and only those with a binding that are not
    // hidden on the panel.
    for (QWidget *control : panel_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const FieldBinding *binding = FieldBinding::of(control);
        if (!binding || !control->isVisibleTo(panel_))
            continue;
        const int field = dataset_->fieldIndex(binding->fieldName());
        // A field the dataset lacks paints an empty box; values are trimmed as padded text columns
        // need.
        const QString text = field >= 0 ? dataset_->valueAt(record, field).toText().trimmed() : QString();
        const QRect box = control->geometry().translated(rowRect.topLeft());
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = box;
            option.currentText = text;
            // initFrom copies focus and hover from the live control, and a painted copy must not
            // look focused.
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
            style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
        } else {
            QStyleOptionFrame option;
            option.initFrom(control);
            option.rect = box;
            option.lineWidth = 1;
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
            painter.setPen(palette().color(QPalette::Text));
            // A 4-pixel inset on each side keeps the text off the frame.
            painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

void ControlGrid::mousePressEvent(QMouseEvent *event)
{
    // The row under the pointer: y 70 with rowHeight_ 29 gives row 2, so record top_ + 2. The move
    // runs inside guarded; on success, currentChanged brings follow.
    const int record = top_ + int(event->position().y()) / rowHeight_;
    if (dataset_ && dataset_->isActive() && record < dataset_->recordCount())
        guarded([&] { dataset_->setRecNo(record); });
}

void ControlGrid::wheelEvent(QWheelEvent *event)
{
    // One record per wheel notch, a notch being 120 units; wheeling up lowers the value, and the
    // scroll bar clamps it to its range.
    scrollBar_->setValue(scrollBar_->value() - event->angleDelta().y() / 120);
}

}  // namespace korva::ui
