#pragma once
// U_Preview: TF_Preview, the system's report preview window. Shows a report's pages with
// page navigation (buttons, a page field and its keys), a zoom list and a status line,
// and prints the report on a printer the user chooses (a PDF file among them).

#include "platform/ui/form.h"

#include <QPrinter>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QScrollBar;

namespace korva {

namespace print {
class BandedReport;
}
namespace ui {
class PopupMenu;
class SpeedButton;
}  // namespace ui

class ToolBarStrip;
class TNumEdit;

class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);

    /// Shows the report modally in the viewer; returns when the window is closed.
    void Execute(print::BandedReport *report);
    /// The zoom entry chosen when the window is shown (0, "Largura da Página", by default).
    void setInitialZoom(int entry) { initialZoom_ = entry; }

    QPrintPreviewWidget *ppViewer1;
    ToolBarStrip *ToolBar1;
    ui::SpeedButton *B_Sair;
    ui::SpeedButton *B_Imprime;
    ui::SpeedButton *SpeedButton3;
    ui::SpeedButton *SpeedButton4;
    ui::SpeedButton *SpeedButton5;
    ui::SpeedButton *SpeedButton6;
    TNumEdit *NumEdit1;
    QComboBox *AdrockComboBox1;
    QWidget *Panel1;
    QLabel *L_Status;
    ui::PopupMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;

    int currentPage() const;
    int pageCount() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual void B_SairClick();
    virtual void B_ImprimeClick();
    void AdrockComboBox1Change();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(QKeyEvent *event);

private:
    void buildControls();
    void pageChanged();
    void goToPage(int page);
    QScrollBar *verticalBar() const;
    QScrollBar *horizontalBar() const;

    QPrinter printer_;
    print::BandedReport *report_ = nullptr;
    bool Executed = false;
    int initialZoom_ = 0;
};

}  // namespace korva
