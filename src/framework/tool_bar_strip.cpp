/*
 * Builds the tool bar strip as a column of three children: a 5-pixel white top strip, the white
 * button row, and a sunken horizontal line. The row layout always ends with a stretch. Every add
 * method inserts before that last item, so widgets line up from the left in the order they were
 * added. Buttons take the strip's button size as their minimum and its height as their maximum.
 */
#include "framework/tool_bar_strip.h"

#include "platform/ui/speed_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

namespace {
void paintWhite(QWidget *w)
{
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}
}  // namespace

ToolBarStrip::ToolBarStrip(QWidget *parent, const QString &toolBarName, QSize buttonSize, int height)
    : QFrame(parent), topStrip_(new QWidget(this)), toolBar_(new QWidget(this)), bevel_(new QFrame(this)),
      buttonSize_(buttonSize)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    paintWhite(this);
    setMinimumHeight(height);
    // The fixed vertical policy keeps the strip at its height when the window grows taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    topStrip_->setObjectName(QStringLiteral("Panel_TopToolBar"));
    topStrip_->setFixedHeight(5);
    paintWhite(topStrip_);

    toolBar_->setObjectName(toolBarName);
    paintWhite(toolBar_);
    // Flat buttons whose hover is a flat tint: the button under the mouse when a window
    // opens is not drawn raised beside its flat neighbours.
    toolBar_->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
        "QToolButton:hover { background: #e8eef7; border-color: #b8c7de; }"
        "QToolButton:pressed { background: #d2ddef; }"
        "QToolButton:disabled { color: #a0a0a0; }"));
    row_ = new QHBoxLayout(toolBar_);
    row_->setContentsMargins(4, 0, 4, 2);
    row_->setSpacing(1);
    // This is the trailing stretch that every later insertion stays in front of.
    row_->addStretch();

    bevel_->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel_->setFrameShape(QFrame::HLine);
    bevel_->setFrameShadow(QFrame::Sunken);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topStrip_);
    column->addWidget(toolBar_);
    column->addWidget(bevel_);
}

ui::SpeedButton *ToolBarStrip::addButton(const QString &objectName, const QString &text, const QString &hint)
{
    auto *button = new ui::SpeedButton(objectName, text, hint, toolBar_);
    button->setMinimumSize(buttonSize_);
    button->setMaximumHeight(buttonSize_.height());
    addWidget(button);
    return button;
}

QFrame *ToolBarStrip::addSeparator(const QString &objectName)
{
    auto *line = new QFrame(toolBar_);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(10);
    // With the default 26-pixel buttons, the divider is 22 pixels tall.
    line->setFixedHeight(buttonSize_.height() - 4);
    addWidget(line);
    return line;
}

QWidget *ToolBarStrip::addSpace(const QString &objectName, int width)
{
    auto *gap = new QWidget(toolBar_);
    gap->setObjectName(objectName);
    gap->setFixedWidth(width);
    addWidget(gap);
    return gap;
}

void ToolBarStrip::addStretch()
{
    // The row ends with a stretch; one more before it pushes later widgets right.
    row_->insertStretch(row_->count() - 1);
}

void ToolBarStrip::addWidget(QWidget *widget)
{
    row_->insertWidget(row_->count() - 1, widget);
}

}  // namespace korva
