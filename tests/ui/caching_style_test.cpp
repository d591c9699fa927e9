// The caching style paints what the style it wraps paints: a panel of the common controls,
// in the states a window shows them, grabbed once through the plain style and twice through
// the caching one (the second time from its caches), gives the same picture.
#include "platform/ui/caching_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace korva;

namespace {

// Every state of the controls a data window shows.
std::unique_ptr<QWidget> panel()
{
    // The panel has three columns: labels in the first, check boxes and radios in the second,
    // edits, buttons and tabs in the third. The row counter goes back to 0 for each column so that
    // each one starts at the top.
    auto window = std::make_unique<QWidget>();
    auto *grid = new QGridLayout(window.get());
    // The four alignments give left, right and centred text, and top, centre and bottom placement,
    // so each placement is drawn and compared.
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                        Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom};
    int row = 0;
    for (const Qt::Alignment alignment : alignments) {
        auto *label = new QLabel(QStringLiteral("Almoxarifado Produção"), window.get());
        label->setAlignment(alignment);
        // The minimum size gives the alignment room to place the text inside the label.
        label->setMinimumSize(220, 30);
        grid->addWidget(label, row++, 0);
    }
    auto *narrow = new QLabel(QStringLiteral("Código Fábrica (uso código barras)"), window.get());
    narrow->setFixedWidth(60);  // cut: clipped to its rectangle
    grid->addWidget(narrow, row++, 0);
    // The ampersand marks a mnemonic on a label that has no buddy.
    grid->addWidget(new QLabel(QStringLiteral("&Linha"), window.get()), row++, 0);
    auto *buddyLabel = new QLabel(QStringLiteral("&Empresa"), window.get());
    grid->addWidget(buddyLabel, row++, 0);
    auto *disabledLabel = new QLabel(QStringLiteral("Descrição"), window.get());
    disabledLabel->setEnabled(false);
    grid->addWidget(disabledLabel, row++, 0);

    row = 0;
    for (const Qt::CheckState state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        auto *check = new QCheckBox(QStringLiteral("Utiliza Plano de Armazenagem"), window.get());
        // Only the third box is tristate, which gives it a partial state it can hold.
        check->setTristate(state == Qt::PartiallyChecked);
        check->setCheckState(state);
        grid->addWidget(check, row++, 1);
    }
    auto *disabledCheck = new QCheckBox(QStringLiteral("Ativa"), window.get());
    disabledCheck->setChecked(true);
    disabledCheck->setEnabled(false);
    grid->addWidget(disabledCheck, row++, 1);
    auto *radios = new QGroupBox(QStringLiteral("Tipo Processo"), window.get());
    auto *radiosLayout = new QVBoxLayout(radios);
    for (const char *text : {"Desossa", "Abate", "Industrializados"})
        radiosLayout->addWidget(new QRadioButton(QString::fromUtf8(text), radios));
    // The layout holds the radios in the order they were added, so item 1 is the second radio.
    // Checking it leaves one checked and two unchecked radios to be painted.
    static_cast<QRadioButton *>(radiosLayout->itemAt(1)->widget())->setChecked(true);
    // The group box spans three rows of the second column.
    grid->addWidget(radios, row++, 1, 3, 1);

    row = 0;
    auto *edit = new QLineEdit(QStringLiteral("Linha Desossa Bovinos"), window.get());
    grid->addWidget(edit, row++, 2);
    auto *readOnly = new QLineEdit(QStringLiteral("1"), window.get());
    readOnly->setReadOnly(true);
    grid->addWidget(readOnly, row++, 2);
    auto *disabledEdit = new QLineEdit(QStringLiteral("Matriz"), window.get());
    disabledEdit->setEnabled(false);
    grid->addWidget(disabledEdit, row++, 2);
    grid->addWidget(new QLineEdit(window.get()), row++, 2);
    // The buddy can only be set once the edit exists. It gives the "&Empresa" mnemonic a target.
    buddyLabel->setBuddy(edit);
    // These texts cover three cases: plain text, a mnemonic, and a doubled ampersand drawn as one
    // literal ampersand.
    for (const char *text : {"...", "&Sair", "Fechar && Sair"}) {
        auto *button = new QToolButton(window.get());
        button->setText(QString::fromUtf8(text));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        grid->addWidget(button, row++, 2);
    }
    grid->addWidget(new QCheckBox(QStringLiteral("&Gravar ao sair"), window.get()), row++, 2);
    auto *tabs = new QTabWidget(window.get());
    // Document-mode tabs are drawn without a frame. The tabs added next are framed, so both looks
    // are painted.
    tabs->setDocumentMode(true);
    for (const char *title : {"Geral", "Matéria-Prima/Insumos", "Usuários"})
        tabs->addTab(new QWidget(tabs), QString::fromUtf8(title));
    grid->addWidget(tabs, row++, 2, 2, 1);
    // The tabs span two rows, but the previous step moved the counter past only one of them, so
    // this skips the second.
    row++;
    auto *framedTabs = new QTabWidget(window.get());
    for (const char *title : {"Contabilidade", "Automação"})
        framedTabs->addTab(new QWidget(framedTabs), QString::fromUtf8(title));
    // Selecting the second tab paints a current tab that is not the first.
    framedTabs->setCurrentIndex(1);
    grid->addWidget(framedTabs, row++, 2, 2, 1);
    return window;
}

// A style set on a widget does not reach its existing children, so each child is given the style
// as well.
void setStyleEverywhere(QWidget &window, QStyle *style)
{
    window.setStyle(style);
    for (QWidget *child : window.findChildren<QWidget *>())
        child->setStyle(style);
}

// The number of pixels differing by more than `tolerance` in a channel (compositing a cached
// frame may round an edge pixel's blend by one step).
int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    // Pictures of different sizes count every pixel of the first as differing.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is not compared: both images are converted to RGB32, where it is always
            // opaque.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

QImage grabWith(QStyle *style)
{
    // Every grab builds a new panel, so the only thing carried from one grab to the next is the
    // style object and whatever it holds.
    std::unique_ptr<QWidget> window = panel();
    setStyleEverywhere(*window, style);
    // Sizing to the size hint lays the panel out the same way each time, so the pictures have
    // equal sizes. If they differed, every pixel would count.
    window->resize(window->sizeHint());
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CachingStyleTest, PaintsWhatTheWrappedStylePaints)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    // Each of the two grabs uses its own fusion instance, so the plain style shares nothing with
    // the one that is wrapped.
    ui::CachingStyle caching(QStyleFactory::create(QStringLiteral("fusion")));
    const QImage expected = grabWith(plain.get());
    const QImage first = grabWith(&caching);
    // The same caching instance is used a second time, so this grab is drawn from what the first
    // one cached.
    const QImage again = grabWith(&caching);
    ASSERT_FALSE(expected.isNull());
    // A tolerance of 1 per channel allows the one-step rounding of blends described above, and
    // nothing more.
    EXPECT_EQ(differingPixels(expected, first, 1), 0);
    EXPECT_EQ(differingPixels(expected, again, 1), 0);
}

TEST(CachingStyleTest, IsInstalledOnceAroundTheApplicationStyle)
{
    // The name is read before installing, so it can be checked against the wrapped base style
    // afterwards.
    const QString name = QApplication::style()->name();
    ui::installCachingStyle();
    auto *installed = qobject_cast<ui::CachingStyle *>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->baseStyle()->name(), name);
    // Installing a second time must leave the same object in place rather than wrap the wrapper.
    ui::installCachingStyle();
    EXPECT_EQ(QApplication::style(), installed);
    QApplication::setStyle(QStyleFactory::create(name));  // the other tests keep the plain style
}

}  // namespace
