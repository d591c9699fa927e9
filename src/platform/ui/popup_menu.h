#pragma once
// A context menu of a window or of one control, with named items and their shortcuts.
// A window's menu answers its shortcuts anywhere in the window; a control's menu only
// while the focus is in that control.

#include <QKeySequence>
#include <QMenu>

namespace korva::ui {

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(const QString &objectName, QWidget *owner);

    QAction *addItem(const QString &objectName, const QString &text, const QList<QKeySequence> &shortcuts = {});
    QAction *addItem(const QString &objectName, const QString &text, const QKeySequence &shortcut)
    {
        return addItem(objectName, text, QList<QKeySequence>{shortcut});
    }
    /// Makes it the context menu of a window (shortcuts in the whole window) or of one
    /// control (shortcuts while the control has the focus).
    void attachToWindow(QWidget *window);
    void attachToControl(QWidget *control);

private:
    void attach(QWidget *widget, Qt::ShortcutContext context);
};

}  // namespace korva::ui
