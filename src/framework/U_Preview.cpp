/*
 * Shows a banded report in a print preview and prints it. The viewer draws on printer_, which
 * Execute gives the report's page layout, and each repaint or print renders the report through
 * paintRequested. All page moves go through goToPage, which clamps the page and calls pageChanged
 * to refresh the page field and the status line. The page field is watched by eventFilter.
 * Entering it builds the preview once per show, leaving it or pressing Enter jumps to the typed
 * page, and scrolling keys move the view or turn pages.
 */
#include "framework/U_Preview.h"

#include "framework/NumEdit.h"
#include "framework/preview_icons.h"
#include "framework/tool_bar_strip.h"
#include "platform/print/banded_report.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace korva {

namespace {
const QStringList kZoomEntries = {QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                                  QStringLiteral("Tamanho Normal"),    QStringLiteral("10%"),
                                  QStringLiteral("25%"),              QStringLiteral("50%"),
                                  QStringLiteral("75%"),              QStringLiteral("100%"),
                                  QStringLiteral("150%")};
}  // namespace

TF_Preview::TF_Preview(QWidget *parent) : ui::Form(parent), printer_(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(900, 680);
    buildControls();

    onClicked(B_Sair, &TF_Preview::B_SairClick);
    onClicked(B_Imprime, &TF_Preview::B_ImprimeClick);
    // The navigation buttons work only through goToPage, so out-of-range targets such as page 0
    // are clamped there.
    connect(SpeedButton3, &QAbstractButton::clicked, this, [this] { goToPage(1); });
    connect(SpeedButton4, &QAbstractButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(SpeedButton5, &QAbstractButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(SpeedButton6, &QAbstractButton::clicked, this, [this] { goToPage(pageCount()); });
    connect(AdrockComboBox1, &QComboBox::activated, this, &TF_Preview::AdrockComboBox1Change);
    connect(Imprime1, &QAction::triggered, B_Imprime, &QAbstractButton::click);
    connect(Sair1, &QAction::triggered, B_Sair, &QAbstractButton::click);
    // Ctrl+G and Ctrl+Z only move the focus; the page field and the zoom list do the rest.
    connect(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, &TF_Preview::pageChanged);
    // The viewer asks for pages both on preview updates and on print(), so this is the single
    // place the report is drawn; nothing is drawn before Execute sets report_.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        guarded([&] {
            if (report_)
                report_->render(printer);
        });
    });
    // Routes the page field's focus and key events to eventFilter before the edit itself sees
    // them.
    NumEdit1->installEventFilter(this);
}

void TF_Preview::buildControls()
{
    ToolBar1 = new ToolBarStrip(this, QStringLiteral("ToolBar1"), QSize(87, 50), 62);
    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Imprime = ToolBar1->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    // Both drawn alike: our picture over the caption, flat until the mouse is over them.
    for (auto [button, icon] : {std::pair{B_Sair, PreviewIcon::Exit}, std::pair{B_Imprime, PreviewIcon::Print}}) {
        button->setIcon(previewIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    ToolBar1->addSeparator();

    auto *pages = new QWidget(this);
    pages->setObjectName(QStringLiteral("Panel_Paginas"));
    auto *pagesRow = new QHBoxLayout(pages);
    pagesRow->setContentsMargins(4, 0, 4, 0);
    const struct {
        // A reference to the member pointer, so the loop below assigns SpeedButton3 to
        // SpeedButton6 themselves.
        ui::SpeedButton *&button;
        const char *name;
        const char *text;
        const char *hint;
        PreviewIcon icon;
    } navigation[] = {{SpeedButton3, "SpeedButton3", "|<", "Primeira página", PreviewIcon::FirstPage},
                      {SpeedButton4, "SpeedButton4", "<", "Página anterior", PreviewIcon::PreviousPage},
                      {SpeedButton5, "SpeedButton5", ">", "Próxima página", PreviewIcon::NextPage},
                      {SpeedButton6, "SpeedButton6", ">|", "Última página", PreviewIcon::LastPage}};
    for (const auto &n : navigation) {
        n.button = new ui::SpeedButton(QString::fromLatin1(n.name), QString::fromUtf8(n.text), QString::fromUtf8(n.hint), pages);
        n.button->setIcon(previewIcon(n.icon));
        n.button->setIconSize(QSize(24, 24));
        n.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        n.button->setFixedSize(32, 32);
        pagesRow->addWidget(n.button);
    }
    pagesRow->addSpacing(6);
    auto *pageLabel = new QLabel(QStringLiteral("Paginação"), pages);
    pageLabel->setObjectName(QStringLiteral("L_Paginacao"));
    pagesRow->addWidget(pageLabel);
    NumEdit1 = new TNumEdit(pages);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setValueAlignment(TNumEdit::TAlignment::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(60);
    pagesRow->addWidget(NumEdit1);
    pageLabel->setBuddy(NumEdit1);
    // The panels keep their width: a maximized window widens the tool bar's free space,
    // never the gap between a caption and its field.
    pages->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ToolBar1->addWidget(pages);

    auto *zoom = new QWidget(this);
    zoom->setObjectName(QStringLiteral("Panel_Zoom"));
    auto *zoomRow = new QHBoxLayout(zoom);
    zoomRow->setContentsMargins(4, 0, 4, 0);
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom"), zoom));
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->addItems(kZoomEntries);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    zoomRow->addWidget(AdrockComboBox1);
    zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ToolBar1->addWidget(zoom);

    ppViewer1 = new QPrintPreviewWidget(&printer_, this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *statusRow = new QHBoxLayout(Panel1);
    statusRow->setContentsMargins(6, 2, 6, 2);
    L_Status = new QLabel(Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    statusRow->addWidget(L_Status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
    setTabOrder(NumEdit1, AdrockComboBox1);

    PopupMenu1 = new ui::PopupMenu(QStringLiteral("PopupMenu1"), this);
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = PopupMenu1->addItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                       QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachToWindow(this);
}

void TF_Preview::Execute(print::BandedReport *report)
{
    report_ = report;
    // The layout is set before the window is shown, so the first preview already uses the report's
    // page size and orientation.
    printer_.setPageLayout(report->pageLayout());
    printer_.setDocName(report->title());
    setWindowTitle(report->title());
    setWindowState(windowState() | Qt::WindowMaximized);
    ShowModal();
}

int TF_Preview::currentPage() const
{
    return ppViewer1->currentPage();
}

int TF_Preview::pageCount() const
{
    return ppViewer1->pageCount();
}

void TF_Preview::FormShow()
{
    // Cleared before the zoom is applied, because AdrockComboBox1Change ends by focusing the page
    // field, and that focus is what builds the preview for this showing.
    Executed = false;
    AdrockComboBox1->setCurrentIndex(initialZoom_);
    AdrockComboBox1Change();
}

void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    // Built once per showing; later focus changes would otherwise re-render the whole report.
    ppViewer1->updatePreview();
    Executed = true;
    pageChanged();
}

void TF_Preview::NumEdit1Exit()
{
    goToPage(int(NumEdit1->Value()));
}

void TF_Preview::goToPage(int page)
{
    if (pageCount() <= 0)
        return;
    // The early return keeps the upper bound at least 1. E.g. with 5 pages, 0 goes to 1 and 9 goes
    // to 5.
    ppViewer1->setCurrentPage(std::clamp(page, 1, pageCount()));
    pageChanged();
}

void TF_Preview::pageChanged()
{
    // Keeps the page field in step with the viewer even when a button or key changed the page.
    NumEdit1->setValue(currentPage());
    L_Status->setText(pageCount() > 0 ? QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount())
                                      : QStringLiteral("Nenhuma página"));
}

void TF_Preview::AdrockComboBox1Change()
{
    const int entry = AdrockComboBox1->currentIndex();
    // Entries 0 to 2 are named modes. The rest are percent texts such as "25%": the last character
    // is dropped and 25 / 100 gives a factor of 0.25. An index of -1 (nothing chosen) changes no
    // zoom.
    if (entry == 0) {
        ppViewer1->fitToWidth();
    } else if (entry == 1) {
        ppViewer1->fitInView();
    } else if (entry == 2) {
        ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        ppViewer1->setZoomFactor(1.0);
    } else if (entry > 2) {
        ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        ppViewer1->setZoomFactor(AdrockComboBox1->currentText().chopped(1).toDouble() / 100.0);
    }
    // Focus returns to the page field so the keyboard keeps scrolling and paging right after a
    // zoom change.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

QScrollBar *TF_Preview::verticalBar() const
{
    // The preview widget scrolls through a child graphics view; this returns null when no such
    // child is found.
    auto *view = ppViewer1->findChild<QGraphicsView *>();
    return view ? view->verticalScrollBar() : nullptr;
}

QScrollBar *TF_Preview::horizontalBar() const
{
    auto *view = ppViewer1->findChild<QGraphicsView *>();
    return view ? view->horizontalScrollBar() : nullptr;
}

bool TF_Preview::NumEdit1KeyDown(QKeyEvent *event)
{
    QScrollBar *vertical = verticalBar();
    QScrollBar *horizontal = horizontalBar();
    // Without both bars the key is not consumed, so the line edit handles it as usual.
    if (!vertical || !horizontal)
        return false;
    const bool ctrlAlone = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // At the top of a page, PageUp goes to the previous page and shows its bottom, so reading
        // continues upward without a jump. Otherwise it scrolls ten single steps.
        if (vertical->value() == vertical->minimum()) {
            goToPage(currentPage() - 1);
            vertical->setValue(vertical->maximum());
        } else {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // Mirror of PageUp: at the bottom it opens the next page at its top.
        if (vertical->value() == vertical->maximum()) {
            goToPage(currentPage() + 1);
            vertical->setValue(vertical->minimum());
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_Home:
        // Ctrl must be the only modifier: Ctrl+Shift+Home scrolls to the top instead of opening
        // page 1.
        if (ctrlAlone)
            goToPage(1);
        else
            vertical->setValue(vertical->minimum());
        return true;
    case Qt::Key_End:
        if (ctrlAlone)
            goToPage(pageCount());
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    // Digits and editing keys fall through so the field still takes the page number.
    default:
        return false;
    }
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1) {
        // Leaving the field runs NumEdit1Exit and jumps to its page. Losing focus to another
        // window or to a popup menu does not, so opening the context menu keeps the page.
        if (event->type() == QEvent::FocusIn)
            guarded([this] { NumEdit1Enter(); });
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            guarded([this] { NumEdit1Exit(); });
        else if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            // Returning true consumes the key so the edit does not also act on it.
            guarded([&] { handled = NumEdit1KeyDown(static_cast<QKeyEvent *>(event)); });
            return handled;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::B_ImprimeClick()
{
    // The dialog edits printer_ itself, the same printer the viewer draws on, so the chosen
    // printer and its settings apply to the print below.
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    if (!printer_.isValid())
        throw Failure(QStringLiteral("A impressora escolhida não está disponível."));
    // Makes the viewer emit paintRequested on printer_, so the report is rendered again by the
    // handler set in the constructor.
    ppViewer1->print();
}

}  // namespace korva
