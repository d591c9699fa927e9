/*
 * Builds the framework's two plain base windows. TF_Global_Form5 puts the tool bar strip first in
 * a vertical layout with no margins or spacing, which derived windows extend through mainLayout().
 * TF_Single_Form5 makes the window sizeable with the usual title-bar buttons and adds a Sair
 * button. A popup item bound to Escape clicks that button, and Enter moves to the next field.
 */
#include "framework/C_Form5.h"

#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace korva {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setBorderStyle(BorderStyle::Single);

    Panel_ToolBar = new ToolBarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    Panel_Separator_1 = Panel_ToolBar->addSpace(QStringLiteral("Panel_Separator_1"), 4);

    mainLayout_ = new QVBoxLayout(this);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(0);
    mainLayout_->addWidget(Panel_ToolBar);
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setBorderStyle(BorderStyle::Sizeable);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    PopupMenu3 = new ui::PopupMenu(QStringLiteral("PopupMenu3"), this);
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    PopupMenu3->attachToWindow(this);

    onClicked(B_Sair, &TF_Single_Form5::B_SairClick);
    // The menu item clicks the button instead of calling the handler itself, so Escape and the
    // button both go through the one click path.
    connect(Sair1, &QAction::triggered, B_Sair, &QAbstractButton::click);
    processMessages();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    // Any key other than Return or Enter returns false and is left unhandled here; for Enter the
    // result is whatever moveOnEnter reports.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return moveOnEnter(true);
}

}  // namespace korva
