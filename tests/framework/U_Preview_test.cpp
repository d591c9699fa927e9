// The preview window: page navigation by buttons, page field and keys, zoom entries,
// status text, and closing.
#include "framework/NumEdit.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework_fixture.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>

using namespace korva;
using namespace korva::test;

namespace {

// Tests the preview window on a three-page listing. Before each test the fixture inserts 150 cut
// rows and builds a two-column report from a grid bound to them. inPreview registers a step with
// the modal script, and the script runs that step when a TF_Preview appears during Execute. The
// step waits until pages exist, acts on the window, and then closes it. Values are recorded inside
// the step and asserted after Execute returns.
class PreviewTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Ids 100 to 249 are enough rows for the "Página 1 de 3" status the tests expect.
        for (int i = 100; i < 250; ++i)
            exec(QStringLiteral("insert into korva_pcp.corte (id_corte, codigo_empresa, descricao, especie, ativo) "
                                "values (%1, 1, 'Corte %1', 'B', 1)")
                     .arg(i));
        query.sql() = QStringList{QStringLiteral("select id_corte, descricao from korva_pcp.corte order by id_corte")};
        query.open();
        grid.setDataset(&query);
        report.CriaRelatorio(&grid);
    }
    /// Shows the report and runs `step` in the preview once its pages are there.
    void inPreview(const std::function<void(TF_Preview &)> &step)
    {
        // The step is registered before Execute, because the script acts on the preview that
        // Execute opens.
        modals.inWindow<TF_Preview>([step](TF_Preview &p) {
            // The page count may still be zero when the window appears, so every step waits for
            // pages first.
            ASSERT_TRUE(waitUntil([&] { return p.pageCount() > 0; }));
            step(p);
            p.close();
        });
        TF_Preview preview;
        preview.Execute(&report);
    }

    db::Query query;
    ui::DatasetGrid grid;
    TF_Listagem5 report;
};

}  // namespace

TEST_F(PreviewTest, ButtonsMoveBetweenPagesAndTheFieldAndStatusFollow)
{
    std::vector<std::tuple<int, double, QString>> seen;
    inPreview([&](TF_Preview &p) {
        // Each note records the current page, the page field's value and the status text.
        auto note = [&] { seen.emplace_back(p.currentPage(), p.NumEdit1->Value(), p.L_Status->text()); };
        note();
        // The recorded pages show the button roles: SpeedButton6 goes to page 3, 4 goes back to 2,
        // 3 goes to 1, and 5 goes forward to 2.
        p.SpeedButton6->click();
        note();
        p.SpeedButton4->click();
        note();
        p.SpeedButton3->click();
        note();
        p.SpeedButton5->click();
        note();
    });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_tuple(1, 1.0, QStringLiteral("Página 1 de 3")));
    EXPECT_EQ(seen[1], std::make_tuple(3, 3.0, QStringLiteral("Página 3 de 3")));
    EXPECT_EQ(std::get<0>(seen[2]), 2);
    EXPECT_EQ(std::get<0>(seen[3]), 1);
    EXPECT_EQ(std::get<0>(seen[4]), 2);
}

TEST_F(PreviewTest, PageFieldAndItsKeys)
{
    std::vector<int> pages;
    bool fieldFocusedFirst = false;
    inPreview([&](TF_Preview &p) {
        // The page field already has focus when the preview opens.
        fieldFocusedFirst = p.NumEdit1->hasFocus();
        p.NumEdit1->setFocus();
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, QStringLiteral("2"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        pages.push_back(p.currentPage());
        p.NumEdit1->selectAll();
        // A page past the end is clamped, so both the viewer and the field show page 3.
        QTest::keyClicks(p.NumEdit1, QStringLiteral("9"));  // beyond the last page
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        pages.push_back(p.currentPage());
        pages.push_back(int(p.NumEdit1->Value()));
        // Ctrl+Home in the page field goes to the first page, and Ctrl+End goes to the last.
        QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        pages.push_back(p.currentPage());
        QTest::keyClick(p.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        pages.push_back(p.currentPage());
    });
    EXPECT_TRUE(fieldFocusedFirst);
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 3, 1, 3}));
}

TEST_F(PreviewTest, ZoomEntriesAndShortcuts)
{
    std::vector<QPrintPreviewWidget::ZoomMode> modes;
    double hundred = 0, fifty = 0;
    bool zoomFocused = false, closedByEscape = false;
    modals.inWindow<TF_Preview>([&](TF_Preview &p) {
        // The preview starts at fit-to-width.
        modes.push_back(p.ppViewer1->zoomMode());
        for (int entry : {1, 2, 5}) {
            p.AdrockComboBox1->setCurrentIndex(entry);
            // setCurrentIndex does not emit activated, which QComboBox emits only on user choice,
            // so the test emits it itself. Entry 1 fits the page in view, entry 2 is a custom zoom
            // of 1.0, and entry 5 is a custom zoom of 0.5.
            emit p.AdrockComboBox1->activated(entry);
            modes.push_back(p.ppViewer1->zoomMode());
            if (entry == 2)
                hundred = p.ppViewer1->zoomFactor();
            if (entry == 5)
                fifty = p.ppViewer1->zoomFactor();
        }
        // Ctrl+Z pressed in the page field moves focus to the zoom list.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        zoomFocused = p.AdrockComboBox1->hasFocus();
        // Escape closes the preview, so this script does not close it itself.
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_Escape);
        closedByEscape = !p.isVisible();
    });
    TF_Preview preview;
    preview.Execute(&report);
    EXPECT_EQ(modes, (std::vector<QPrintPreviewWidget::ZoomMode>{QPrintPreviewWidget::FitToWidth, QPrintPreviewWidget::FitInView,
                                                               QPrintPreviewWidget::CustomZoom, QPrintPreviewWidget::CustomZoom}));
    EXPECT_DOUBLE_EQ(hundred, 1.0);
    EXPECT_DOUBLE_EQ(fifty, 0.5);
    EXPECT_TRUE(zoomFocused);
    EXPECT_TRUE(closedByEscape);
}
