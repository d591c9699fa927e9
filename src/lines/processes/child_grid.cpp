/*
 * Turns a child grid's menu items and double click into clicks of its include, alter and delete
 * buttons, so every action runs through the button's own handler and respects its enabled state.
 * The first overload creates the three items with their shortcuts and hands over to the second,
 * which does the wiring.
 */
#include "lines/processes/child_grid.h"

#include "platform/ui/dataset_grid.h"
#include "platform/ui/popup_menu.h"

#include <QAbstractButton>
#include <QAction>

namespace korva {

namespace {

void clickWhenEnabled(QAbstractButton *button)
{
    // A null or disabled button is ignored.
    if (button && button->isEnabled())
        button->click();
}

}  // namespace

ChildGridMenu ligaGradeFilha(ui::DatasetGrid *grid, const char *menuName, QAbstractButton *add, QAbstractButton *modify,
                             QAbstractButton *remove)
{
    ChildGridMenu m;
    // Parented to the grid, so the menu is deleted with it.
    m.menu = new ui::PopupMenu(QString::fromLatin1(menuName), grid);
    m.Adiciona1 = m.menu->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    // Both Return and keypad Enter trigger the alter action.
    m.Modifica1 = m.menu->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                  {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m.Exclui1 = m.menu->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ligaGradeFilha(grid, m, add, modify, remove);
    return m;
}

void ligaGradeFilha(ui::DatasetGrid *grid, const ChildGridMenu &menu, QAbstractButton *add, QAbstractButton *modify,
                    QAbstractButton *remove)
{
    menu.menu->attachToControl(grid);
    // The grid is the context object of each connection, so the connections end when the grid is
    // destroyed.
    QObject::connect(menu.Adiciona1, &QAction::triggered, grid, [add] { clickWhenEnabled(add); });
    QObject::connect(menu.Modifica1, &QAction::triggered, grid, [modify] { clickWhenEnabled(modify); });
    QObject::connect(menu.Exclui1, &QAction::triggered, grid, [remove] { clickWhenEnabled(remove); });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid, [modify] { clickWhenEnabled(modify); });
}

}  // namespace korva
