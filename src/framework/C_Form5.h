#pragma once
// C_Form5: the framework's plain base windows. TF_Global_Form5 is the bare window with the
// white tool bar strip; TF_Single_Form5 adds "&Sair" (also Escape) and Enter moving
// between fields, for single windows that are not lists or edit windows.

#include "framework/tool_bar_strip.h"
#include "platform/ui/form.h"

class QVBoxLayout;
class QAction;

namespace korva {

namespace ui {
class PopupMenu;
class SpeedButton;
}  // namespace ui

class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    QWidget *Panel_Separator_1;

protected:
    /// The window's layout: the tool bar strip first, then what a derived window adds.
    QVBoxLayout *mainLayout() const { return mainLayout_; }

private:
    QVBoxLayout *mainLayout_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu3;
    QAction *Sair1;

protected:
    virtual void B_SairClick();
    bool FormKeyPress(QKeyEvent *event) override;
};

}  // namespace korva
