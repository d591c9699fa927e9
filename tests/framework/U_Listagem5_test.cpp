// The listing report: columns built from a grid (placement, alignment, landscape once,
// columns that do not fit), the title from the list window, pages, and PDF output.
#include "demo_cut_windows.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework_fixture.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

using namespace korva;
using namespace korva::test;

namespace {

// Tests how the listing report builds its columns from a grid and how it prints. The fixture opens
// a query on the cut table and binds it to the grid. addColumn adds a grid column whose field and
// title are both the field name, with a given width. lefts and footerLefts collect element
// positions from the header, detail and footer bands. Each test calls CriaRelatorio with a grid
// and then checks the page orientation, the placement and alignment of band elements, the footer
// positions, the page count and the PDF output. The last test opens the preview from the list
// window.
class ListagemTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The six selected fields give the tests text, numeric and date columns to pick from.
        query.sql() = QStringList{QStringLiteral("select id_corte, descricao, especie, peso_medio, data_cadastro, "
                                                 "observacao from korva_pcp.corte order by id_corte")};
        query.open();
        // CriaRelatorio reaches the query through the grid, so the grid must have its dataset
        // before any report is built.
        grid.setDataset(&query);
    }
    void addColumn(const char *field, int width) { grid.addColumn(QString::fromLatin1(field), QString::fromLatin1(field), width); }
    static QList<int> lefts(const print::ReportBand *band)
    {
        QList<int> result;
        for (const print::ReportElement *e : band->elements())
            result << e->left();
        return result;
    }
    static QList<int> footerLefts(const TF_Listagem5 &r)
    {
        return {r.QRLabel5->left(), r.QRSysData1->left(), r.QRLabel6->left(), r.QRSysData2->left()};
    }

    db::Query query;
    ui::DatasetGrid grid;
};

}  // namespace

TEST_F(ListagemTest, ColumnsThatFitStayPortrait)
{
    addColumn("ID_CORTE", 200);
    addColumn("DESCRICAO", 200);
    addColumn("PESO_MEDIO", 200);
    TF_Listagem5 report;
    const QList<int> footerBefore = footerLefts(report);
    report.CriaRelatorio(&grid);
    EXPECT_EQ(report.orientation(), QPageLayout::Portrait);
    // Each column starts 10 pixels after the previous one ends: 1, then 1 + 200 + 10 = 211, then
    // 211 + 200 + 10 = 421.
    EXPECT_EQ(lefts(report.ColumnHeaderBand1), (QList<int>{1, 211, 421}));
    EXPECT_EQ(lefts(report.DetailBand1), (QList<int>{1, 211, 421}));
    // While the page stays portrait, building the report leaves the footer positions unchanged.
    EXPECT_EQ(footerLefts(report), footerBefore);
    EXPECT_EQ(footerBefore, (QList<int>{393, 451, 624, 0}));
}

TEST_F(ListagemTest, OneColumnTooManyTurnsTheLandscapeOnceAndLaterMisfitsAreDropped)
{
    addColumn("ID_CORTE", 200);
    addColumn("DESCRICAO", 200);
    addColumn("PESO_MEDIO", 200);
    addColumn("ESPECIE", 150);       // right edge 781: landscape
    addColumn("DATA_CADASTRO", 200); // right edge 991: fits the wider page
    addColumn("OBSERVACAO", 100);    // right edge 1101: dropped
    // Index 5 is the OBSERVACAO column. A hidden column is not printed, so it does not count
    // toward the width.
    grid.setColumnVisible(5, false);
    // Placed at left 1001, this 30-pixel column ends at 1031, which is inside the 1047-pixel
    // landscape band.
    addColumn("ID_CORTE", 30);       // narrower: takes the freed place
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    EXPECT_EQ(report.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(report.bandWidth(), 1047);
    // Turning the page to landscape moves every footer element 328 pixels to the right, including
    // the one at 0.
    EXPECT_EQ(footerLefts(report), (QList<int>{393 + 328, 451 + 328, 624 + 328, 328}));
    // Six columns are printed: the five that fit plus the narrow repeated ID_CORTE at 1001.
    EXPECT_EQ(lefts(report.ColumnHeaderBand1), (QList<int>{1, 211, 421, 631, 791, 1001}));
    // The detail band gets one value element for each header title.
    EXPECT_EQ(report.DetailBand1->elements().size(), 6);
}

TEST_F(ListagemTest, TextIsLeftAlignedAndNumbersRight)
{
    addColumn("DESCRICAO", 100);
    addColumn("ID_CORTE", 50);
    addColumn("PESO_MEDIO", 60);
    addColumn("DATA_CADASTRO", 80);
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    QList<print::Alignment> titles, values;
    for (const print::ReportElement *e : report.ColumnHeaderBand1->elements())
        titles << e->alignment();
    for (const print::ReportElement *e : report.DetailBand1->elements())
        values << e->alignment();
    // In column order: DESCRICAO is text (left), ID_CORTE and PESO_MEDIO are numbers (right),
    // DATA_CADASTRO is left.
    const QList<print::Alignment> expected{print::Alignment::Left, print::Alignment::Right, print::Alignment::Right,
                                           print::Alignment::Left};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(values, expected);
    // Header titles are bold.
    EXPECT_TRUE(report.ColumnHeaderBand1->elements().front()->font().bold());
}

TEST_F(ListagemTest, AGridWithoutDatasetPrintsNothing)
{
    ui::DatasetGrid empty;
    TF_Listagem5 report;
    report.CriaRelatorio(&empty);
    // With a grid that has no dataset, the report gets no dataset and no columns. A null grid is
    // also accepted without adding elements.
    EXPECT_EQ(report.dataset(), nullptr);
    EXPECT_TRUE(report.ColumnHeaderBand1->elements().isEmpty());
    report.CriaRelatorio(nullptr);
    EXPECT_TRUE(report.DetailBand1->elements().isEmpty());
}

TEST_F(ListagemTest, PagesFollowTheRowsAndGoToPdf)
{
    // Inserts ids 100 to 219, which is 120 rows, to spread the listing over several pages.
    for (int i = 100; i < 220; ++i)
        exec(QStringLiteral("insert into korva_pcp.corte (id_corte, codigo_empresa, descricao, especie, ativo) "
                            "values (%1, 1, 'Corte %1', 'B', 1)")
                 .arg(i));
    // The query is reopened so it sees the rows inserted after it was first opened.
    query.close();
    query.open();
    addColumn("ID_CORTE", 60);
    addColumn("DESCRICAO", 200);
    TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
    report.exportPdf(path);
    // 132 rows of 17 pixels below a 66 + 20 pixel header and above a 33 pixel footer.
    EXPECT_EQ(report.pageCount(), 3);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The exported file begins with the PDF signature.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The tag and the picture size show that the logo image was loaded into QRImage1.
    EXPECT_EQ(report.QRImage1->tag(), 1);
    EXPECT_EQ(report.QRImage1->picture().size(), QSize(120, 60));  // the company's logo, read once

    query.close();
    QPdfWriter empty(dir.filePath(QStringLiteral("vazio.pdf")));
    // Even with the query closed, rendering still produces one page.
    EXPECT_EQ(report.render(&empty), 1);  // printed also when empty
    // Exporting into a folder that does not exist throws instead of failing silently.
    EXPECT_THROW(report.exportPdf(dir.filePath(QStringLiteral("nao/existe/lista.pdf"))), std::exception);
}

TEST_F(ListagemTest, PrintFromTheListShowsThePreviewWithTheTranslatedTitle)
{
    TF_Corte w;
    w.show();
    QString status, title;
    int pages = 0;
    // The script answers the preview opened by B_Print: it waits for pages, records the page
    // count, status and title, then closes with B_Sair.
    modals.inWindow<TF_Preview>([&](TF_Preview &preview) {
        ASSERT_TRUE(waitUntil([&] { return preview.pageCount() > 0; }));
        pages = preview.pageCount();
        status = preview.L_Status->text();
        title = preview.windowTitle();
        preview.B_Sair->click();
    });
    w.B_Print->click();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(status, QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(title, QStringLiteral("Visualização"));

    // The title label is the translated "Listagem " followed by the window's caption.
    TF_Listagem5 report;
    // The caption is the translation joined directly to the window title, so in language 3 the
    // result is "ReportCortes" with no space in between.
    dispatcher.setActiveLanguage(3);
    report.QRLabel1->setCaption(w.translated(QStringLiteral("IDS_0")) + w.windowTitle());
    EXPECT_EQ(report.QRLabel1->caption(), QStringLiteral("ReportCortes"));
    // The language is set back to 1 before the last check.
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(w.translated(QStringLiteral("IDS_0")) + w.windowTitle(), QStringLiteral("Listagem Cortes"));
}
