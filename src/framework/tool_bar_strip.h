#pragma once
// The white tool bar strip at the top of the framework's windows (Panel_ToolBar): a thin
// white strip at the top (Panel_TopToolBar), the row of flat buttons (the tool bar), and a
// line below (Bevel_Panel).

#include <QFrame>
#include <QSize>

class QHBoxLayout;

namespace korva::ui {
class SpeedButton;
}

namespace korva {

class ToolBarStrip : public QFrame {
    Q_OBJECT
public:
    ToolBarStrip(QWidget *parent, const QString &toolBarName = QStringLiteral("ToolBar1"),
                 QSize buttonSize = QSize(70, 26), int height = 37);

    QWidget *toolBar() const { return toolBar_; }
    QWidget *topStrip() const { return topStrip_; }
    QFrame *bevel() const { return bevel_; }

    ui::SpeedButton *addButton(const QString &objectName, const QString &text, const QString &hint = {});
    /// A divider between groups of buttons.
    QFrame *addSeparator(const QString &objectName = {});
    /// A blank gap of a few pixels between buttons.
    QWidget *addSpace(const QString &objectName, int width);
    /// Space after the buttons added so far, so that later widgets sit at the right end.
    void addStretch();
    /// Any widget in the row (a panel of the preview, a label).
    void addWidget(QWidget *widget);

private:
    QWidget *topStrip_;
    QWidget *toolBar_;
    QHBoxLayout *row_;
    QFrame *bevel_;
    QSize buttonSize_;
};

}  // namespace korva
