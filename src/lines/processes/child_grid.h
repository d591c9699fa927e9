#pragma once
// The grid of a child list with its include, alter and delete buttons, as every child list
// of a production line works: a double click on the grid alters, and the grid's context
// menu "&Adiciona" (Insert), "&Modifica" (Enter), "&Exclui" (Ctrl+Del) clicks the three
// buttons. A disabled button does nothing, whichever way it is reached.

class QAbstractButton;
class QAction;

namespace korva {

namespace ui {
class DatasetGrid;
class PopupMenu;
}  // namespace ui

struct ChildGridMenu {
    ui::PopupMenu *menu;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;
};

/// Builds the grid's menu (named `menuName`, owned by the grid) and wires it.
ChildGridMenu ligaGradeFilha(ui::DatasetGrid *grid, const char *menuName, QAbstractButton *add, QAbstractButton *modify,
                             QAbstractButton *remove);
/// Wires an existing menu (the edit window's PopupMenu2) to the grid.
void ligaGradeFilha(ui::DatasetGrid *grid, const ChildGridMenu &menu, QAbstractButton *add, QAbstractButton *modify,
                    QAbstractButton *remove);

}  // namespace korva
