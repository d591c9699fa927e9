// The list window: permissions and the buttons they allow, sorting by column titles, the
// filter's criteria kept while the window is open, Enter, menus, and the language.
#include "demo_cut_windows.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Listagem5.h"
#include "framework/sql_clauses.h"
#include "framework_fixture.h"
#include "platform/core/failure_handler.h"
#include "platform/db/error.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QComboBox>
#include <QLineEdit>

using namespace korva;
using namespace korva::test;

namespace {

class EntryGridTest : public FrameworkTest {
protected:
    // Records a fatal failure when showActive returns false; as a gtest assertion inside a helper,
    // it leaves only this helper and not the calling test.
    static void showList(TF_Corte &w) { ASSERT_TRUE(showActive(w)); }
    // Counts the statement lines that contain part anywhere in the line, not only at its start.
    // After three title clicks, the sorting test expects 1 for each marker and 1 for "ORDER BY
    // \"".
    static int linesContaining(const db::Query &q, const QString &part)
    {
        return int(std::count_if(q.sql().lines().begin(), q.sql().lines().end(),
                                 [&](const QString &l) { return l.contains(part); }));
    }
};

// One row of the permission table. The three restriction flags go to restrictUser as written, rows
// false empties the list before it opens, and the last four are the expected enabled state of New,
// Change, Delete and Print.
struct PermissionCase {
    const char *name;
    int noInsert, noUpdate, noDelete;
    bool rows;
    bool novo, altera, exclui, imprime;
};

class EntryGridPermissions : public EntryGridTest, public ::testing::WithParamInterface<PermissionCase> {};

}  // namespace

TEST_P(EntryGridPermissions, ButtonsAndMenuItemsFollowPermissionsAndRows)
{
    const PermissionCase &c = GetParam();
    // Each case restricts the same user with its own three flags before the window is built, so
    // the window sees them when it opens.
    restrictUser(QStringLiteral("SUPERVISOR"), c.noInsert, c.noUpdate, c.noDelete);
    TF_Corte w;
    // An ativo parameter of 2 leaves the list with no rows; the EmptyList case and the empty-list
    // test below both rely on this. It must be set before showList opens the table.
    if (!c.rows)
        w.MainTable->param(QStringLiteral("ativo")).setAsFloat(2);
    showList(w);
    // Each button and its menu item are checked against the same flag, so the two must always
    // agree.
    EXPECT_EQ(w.B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(w.B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(w.B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(w.B_Print->isEnabled(), c.imprime);
    EXPECT_EQ(w.Novo1->isEnabled(), c.novo);
    EXPECT_EQ(w.Altera1->isEnabled(), c.altera);
    EXPECT_EQ(w.Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(w.Imprime1->isEnabled(), c.imprime);
}

// The name generator uses each case's name, so gtest reports cases such as
// Cases/EntryGridPermissions.ButtonsAndMenuItemsFollowPermissionsAndRows/NoDelete. EmptyList keeps
// New on and turns every row-dependent control off; Operator restricts all three flags yet keeps
// Change on.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryGridPermissions,
    ::testing::Values(PermissionCase{"AllAllowed", 0, 0, 0, true, true, true, true, true},
                      PermissionCase{"NoInsert", 1, 0, 0, true, false, true, true, true},
                      // An update restriction leaves "Altera" on: the edit window shows the record read only.
                      PermissionCase{"NoUpdate", 0, 1, 0, true, true, true, true, true},
                      PermissionCase{"NoDelete", 0, 0, 1, true, true, true, false, true},
                      PermissionCase{"EmptyList", 0, 0, 0, false, true, false, false, false},
                      PermissionCase{"Operator", 1, 1, 1, true, false, true, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EntryGridTest, InsertShortcutDoesNothingWithoutInsertPermission)
{
    restrictUser(QStringLiteral("OPERADOR"), 1, 1, 1);
    TF_Corte w;
    showList(w);
    // With inserting restricted, Insert on the grid must neither ask anything through a modal nor
    // leave Browse for an insert state.
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    EXPECT_TRUE(modals.asked().empty());
    EXPECT_EQ(w.MainTable->state(), db::DatasetState::Browse);
}

TEST_F(EntryGridTest, FirstPostedRecordOfAnEmptyListEnablesTheButtons)
{
    TF_Corte w;
    w.MainTable->param(QStringLiteral("ativo")).setAsFloat(2);
    showList(w);
    // Precondition: with ativo 2 the list opened empty, so Change starts disabled.
    ASSERT_FALSE(w.B_Altera->isEnabled());
    w.MainTable->insert();
    w.MainTable->field(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Cupim"));
    // Posting the first record must, by itself, turn on the controls that need rows; the list is
    // not reopened in between.
    w.MainTable->post();
    EXPECT_TRUE(w.B_Altera->isEnabled());
    EXPECT_TRUE(w.B_Exclui->isEnabled());
    EXPECT_TRUE(w.Imprime1->isEnabled());
}

TEST_F(EntryGridTest, PermissionFailureReportsAndShowsNoRows)
{
    std::vector<QString> failures;
    // Failures go to this handler instead of the current one. The previous handler is put back
    // right after show, before any assertion can end the test.
    const auto previous = setFailureHandler([&](std::exception_ptr e) { failures.push_back(failureMessage(e)); });
    exec(QStringLiteral("drop table korva.permissao_programa"));
    TF_Corte w;
    // show rather than showList, because the table is expected not to open.
    w.show();
    setFailureHandler(previous);
    // Exactly one report, the table left closed, and a grid with no rows.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(w.MainTable->isActive());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
}

TEST_F(EntryGridTest, ThreeTitleClicksLeaveOneOrderForTheLastColumn)
{
    TF_Corte w;
    showList(w);
    auto *header = w.DBGrid1->horizontalHeader();
    // Real clicks on the header, 5 pixels into each section: column 1, then 3, then 0. Each click
    // must replace the previous ORDER BY and never add a second one.
    for (int column : {1, 3, 0})
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    EXPECT_EQ(linesContaining(*w.MainTable, clauses::kWhereMarker), 1);
    EXPECT_EQ(linesContaining(*w.MainTable, clauses::kOrderByMarker), 1);
    EXPECT_EQ(linesContaining(*w.MainTable, QStringLiteral("ORDER BY \"")), 1);
    // Column 0 of this grid is ID_CORTE, the last title clicked.
    EXPECT_EQ(w.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"ID_CORTE\""));
    ASSERT_TRUE(w.MainTable->isActive());

    w.CliqueTitulo(w.DBGrid1, 3);  // Peso Médio: the lightest cut comes first
    EXPECT_EQ(w.MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Fraldinha"));
    EXPECT_EQ(linesContaining(*w.MainTable, QStringLiteral("ORDER BY \"")), 1);
}

TEST_F(EntryGridTest, TitleClickQuotesAFieldNameWithADoubleQuote)
{
    TF_Corte w;
    // The column alias holds double quotes. The statement is wrapped in an outer select so ORDER
    // BY can name the alias, and each inner quote must be doubled: Corte "A" is written "Corte
    // ""A""".
    w.MainTable->sql() = QStringList{QStringLiteral("select * from ("),
                                     QStringLiteral("select id_corte \"Corte \"\"A\"\"\", descricao from korva_pcp.corte"),
                                     QStringLiteral("where ativo >= :ativo)")};
    w.MainTable->param(QStringLiteral("ativo")).setAsFloat(1);
    // A second grid on the same table, used only for its titles; its column 0 carries the quoted
    // alias.
    ui::DatasetGrid grid(&w);
    grid.setDataset(w.MainTable);
    showList(w);
    w.CliqueTitulo(&grid, 0);
    EXPECT_EQ(w.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"Corte \"\"A\"\"\""));
    EXPECT_TRUE(w.MainTable->isActive());
    // With ativo 1 the outer select returns 11 records, so the sorted statement really ran.
    EXPECT_EQ(w.MainTable->recordCount(), 11);
}

TEST_F(EntryGridTest, SortingByAColumnTheQueryLacksFailsAndLeavesItClosed)
{
    TF_Corte w;
    showList(w);
    // The Enter test shows this grid's columns end at 5, so the added column is 6, and it names a
    // field the query does not return.
    w.DBGrid1->addColumn(QStringLiteral("NAO_EXISTE"), QStringLiteral("?"), 40);
    // The failed reopen comes out as db::Error, and the table stays closed rather than returning
    // to the old order.
    EXPECT_THROW(w.CliqueTitulo(w.DBGrid1, 6), db::Error);
    EXPECT_FALSE(w.MainTable->isActive());
}

TEST_F(EntryGridTest, CriteriaAreKeptWhileOpenAndDroppedOnClose)
{
    TF_Corte w;
    showList(w);
    // inWindow sets up what to do once the next filter dialog opens; the dialog only opens at the
    // Ctrl+F below.
    modals.inWindow<TF_FiltroGlobal2>([](TF_FiltroGlobal2 &filter) {
        filter.Q_Criterio->append();
        filter.Q_Criterio->field(QStringLiteral("CAMPO")).setAsString(QStringLiteral("ESPECIE"));
        filter.Q_Criterio->field(QStringLiteral("VALOR1")).setAsString(QStringLiteral("S"));
        filter.B_OK->click();
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_F, Qt::ControlModifier);
    // ESPECIE S leaves 4 cuts, and the single accepted criterion is kept in Q_Criterio_Filtro2.
    EXPECT_EQ(w.MainTable->recordCount(), 4);
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 1);

    int offered = -1;
    modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &filter) {
        // The second opening of the dialog is offered the kept criterion; the test reads the count
        // and then cancels.
        offered = filter.Q_Criterio->recordCount();
        filter.B_Cancela->click();
    });
    w.B_Filtro->click();
    EXPECT_EQ(offered, 1);

    // Closing the window closes the kept-criteria dataset, so a reopened list offers no criteria
    // while its statement still filters.
    w.close();
    EXPECT_FALSE(w.Q_Criterio_Filtro2->isActive());
    showList(w);
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 0);
    EXPECT_EQ(w.MainTable->recordCount(), 4);  // the filter stays in the statement until replaced
}

TEST_F(EntryGridTest, EnterMovesTheGridColumnAndWraps)
{
    TF_Corte w;
    showList(w);
    w.DBGrid1->setFocus();
    // Column 5 is the last of this grid, so Enter moves from 4 to 5, and the next Enter wraps back
    // to 0.
    w.DBGrid1->setSelectedColumn(4);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 5);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 0);
}

TEST_F(EntryGridTest, EnterInAnEditMovesToTheNextControl)
{
    TF_Corte w;
    // Two edits are added to the window's layout in tab order. Enter in the first must act like
    // Tab and move the focus to the second.
    auto *first = new QLineEdit(&w);
    auto *second = new QLineEdit(&w);
    w.layout()->addWidget(first);
    w.layout()->addWidget(second);
    QWidget::setTabOrder(first, second);
    showList(w);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(EntryGridTest, SwitchingTheLanguageRetranslatesTheOpenWindow)
{
    TF_Corte w;
    showList(w);
    EXPECT_EQ(w.B_Localiza->text(), QStringLiteral("&Localiza"));
    // Switching the language updates the captions and menu items of a window that is already open,
    // and IDS_0 lookups follow. Switching back to 1 restores the first texts.
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(w.B_Localiza->text(), QStringLiteral("En&contra"));
    EXPECT_EQ(w.Exclui1->text(), QStringLiteral("&Borra"));
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(w.B_Sair->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(w.translated(QStringLiteral("IDS_0")), QStringLiteral("Report"));
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(w.translated(QStringLiteral("IDS_0")), QStringLiteral("Listagem "));
}

TEST_F(EntryGridTest, FindTakesTheFocusAwayAndExitCloses)
{
    TF_Corte w;
    showList(w);
    w.DBGrid1->setFocus();
    w.B_Localiza->click();
    // Find leaves no widget in the window with focus.
    EXPECT_EQ(w.focusWidget(), nullptr);
    // The Sair1 action hides the window.
    w.Sair1->trigger();
    EXPECT_FALSE(w.isVisible());
}

// "Peso Médio" is a NUMBER(10,3) column: the grid and the listing printed from it show its
// three decimals for every row.
TEST_F(EntryGridTest, NumbersShowTheDecimalsTheirColumnKeeps)
{
    TF_Corte w;
    showList(w);
    TF_Listagem5 report;
    // The report is built from the grid, and the test expects detail element 3 to print the same
    // values as grid column 3.
    report.CriaRelatorio(w.DBGrid1);
    const print::ReportElement *printed = report.DetailBand1->elements().at(3);
    QStringList grid, listing;
    for (int row = 0; row < 3; ++row) {
        grid << w.DBGrid1->model()->index(row, 3).data().toString();
        print::PaintContext context;
        // The context's record picks the row that is printed, so rows 0 to 2 line up with the
        // grid's rows.
        context.record = row;
        listing << printed->text(context);
    }
    // A comma decimal separator and all three decimals, even where they end in zero, as 1,250
    // does.
    const QStringList expected{QStringLiteral("1,250"), QStringLiteral("4,800"), QStringLiteral("5,300")};
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(listing, expected);
}
