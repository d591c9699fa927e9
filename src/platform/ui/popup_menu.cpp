/*
 * Builds a named context menu whose items carry object names and shortcuts. attach() adds each
 * item to the target widget so its shortcut works without the menu open, in a window-wide or
 * control-only context, and pops the menu up at the right-click point.
 */
#include "platform/ui/popup_menu.h"

namespace korva::ui {

PopupMenu::PopupMenu(const QString &objectName, QWidget *owner) : QMenu(owner)
{
    setObjectName(objectName);
}

QAction *PopupMenu::addItem(const QString &objectName, const QString &text, const QList<QKeySequence> &shortcuts)
{
    QAction *item = addAction(text);
    item->setObjectName(objectName);
    item->setShortcuts(shortcuts);
    return item;
}

void PopupMenu::attachToWindow(QWidget *window)
{
    attach(window, Qt::WindowShortcut);
}

void PopupMenu::attachToControl(QWidget *control)
{
    attach(control, Qt::WidgetWithChildrenShortcut);
}

void PopupMenu::attach(QWidget *widget, Qt::ShortcutContext context)
{
    // Only items present at attach time get the context and join the widget; items added later
    // stay in the menu alone.
    for (QAction *item : actions()) {
        item->setShortcutContext(context);
        widget->addAction(item);
    }
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint &at) { popup(widget->mapToGlobal(at)); });
}

}  // namespace korva::ui
