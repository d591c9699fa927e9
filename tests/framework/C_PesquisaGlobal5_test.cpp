// The lookup dialog: word search with its case options and operators, a search that finds
// one row closing the dialog, sorting by titles, ROWID columns, the shared instance, and
// searches or queries the database refuses.
#include "framework/C_PesquisaGlobal5.h"
#include "framework/sql_clauses.h"
#include "framework_fixture.h"
#include "platform/core/failure_handler.h"
#include "platform/db/error.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/dataset_table_model.h"
#include "platform/ui/speed_button.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

using namespace korva;
using namespace korva::test;

namespace {

// The company lookup. Its quoted aliases become the grid titles and the column names the search
// writes into WHERE.
const QString kEmpresas = QStringLiteral(
    "SELECT e.codigo_empresa \"Código\", e.razao_social \"Razão Social\" FROM korva_fis.empresa e");
// The cut lookup over every cut, with no ativo condition; later tests count 12 rows here.
const QString kCortes = QStringLiteral("select id_corte \"Código\", descricao \"Descrição\" from korva_pcp.corte");

class PesquisaTest : public FrameworkTest {
protected:
    void TearDown() override
    {
        // The dialog is one shared instance. Releasing it after each test gives the next test a
        // new one, with no search text or option carried over.
        TF_PesquisaGlobal5::releaseShared();
        FrameworkTest::TearDown();
    }
    static TF_PesquisaGlobal5 &dialog() { return TF_PesquisaGlobal5::shared(); }
    static void search(TF_PesquisaGlobal5 &d, const QString &text)
    {
        d.Word_Search->setFocus();
        d.Word_Search->clear();
        QTest::keyClicks(d.Word_Search, text);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    }
    // Counts lines that start with "WHERE ", so a repeated search shows 1 only when it replaced
    // the first condition.
    static int whereLines(const TF_PesquisaGlobal5 &d)
    {
        return int(std::count_if(d.Query->sql().lines().begin(), d.Query->sql().lines().end(),
                                 [](const QString &l) { return l.startsWith(QLatin1String("WHERE ")); }));
    }
};

}  // namespace

TEST_F(PesquisaTest, ASearchFindingOneRowClosesTheDialogWithIt)
{
    // inWindow sets what runs once the dialog is shown, and Open then shows it and returns when it
    // closes. oeste matches one company, so the search itself closes the dialog.
    modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &) { search(dialog(), QStringLiteral("oeste")); });
    // The first number picks the result column, counting from 1; here that is Código.
    const db::Value chosen = dialog().Open(kEmpresas, 1, 2, 3, pgWordSearch, {});
    EXPECT_EQ(chosen.toInt64(), 2);
    // Once Open has returned, the dialog's query is closed.
    EXPECT_FALSE(dialog().Query->isActive());
}

TEST_F(PesquisaTest, SeveralRowsKeepTheDialogOnTheFirstAndASecondSearchReplacesTheFirst)
{
    int rows = 0, firstRow = -1, wheres = 0;
    bool focusInSearch = false;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        search(d, QStringLiteral("a"));
        // frigo matches two companies. The dialog stays open on the first row with focus still in
        // the search, and OK returns that row's code, 1.
        search(d, QStringLiteral("frigo"));
        rows = d.Query->recordCount();
        firstRow = d.Query->recNo();
        wheres = whereLines(d);
        focusInSearch = d.Word_Search->hasFocus();
        d.B_OK->click();
    });
    const db::Value chosen = dialog().Open(kEmpresas, 1, 2, 3, pgWordSearch, {});
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(firstRow, 0);
    EXPECT_EQ(wheres, 1);
    EXPECT_TRUE(focusInSearch);
    EXPECT_EQ(chosen.toInt64(), 1);
}

TEST_F(PesquisaTest, ASingleQuoteInTheSearchFindsTheRowAndKeepsTheStatementWhole)
{
    modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &) {
        // With exact case, D' is matched as typed. It finds one cut, so the dialog closes with
        // that cut's code, 12.
        dialog().RadioIdentico->setChecked(true);
        search(dialog(), QStringLiteral("D'"));
    });
    EXPECT_EQ(dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {}).toInt64(), 12);
    // Predicado trims the value, doubles its quotes and ends with a blank. The LIKE operators
    // place % where their name says, >= quotes the value as text, and an unknown operator throws
    // Failure rather than being written into the statement.
    EXPECT_EQ(TF_PesquisaGlobal5::Predicado(QStringLiteral("Contendo"), QStringLiteral(" D'Água ")),
              QStringLiteral("LIKE '%D''Água%' "));
    EXPECT_EQ(TF_PesquisaGlobal5::Predicado(QStringLiteral("Iniciado"), QStringLiteral("x")), QStringLiteral("LIKE 'x%' "));
    EXPECT_EQ(TF_PesquisaGlobal5::Predicado(QStringLiteral("Finalizado"), QStringLiteral("x")), QStringLiteral("LIKE '%x' "));
    EXPECT_EQ(TF_PesquisaGlobal5::Predicado(QStringLiteral(">="), QStringLiteral("5")), QStringLiteral(">= '5' "));
    EXPECT_THROW(TF_PesquisaGlobal5::Predicado(QStringLiteral("= 1 or 1 ="), QStringLiteral("5")), Failure);
}

TEST_F(PesquisaTest, CaseOptionsDecideHowLettersCompare)
{
    const struct {
        const char *option;
        const char *text;
        int rows;
        const char *where;
    } cases[] = {
        {"RadioMaiuscula", "picanha", 1, "WHERE Upper(\"Descrição\") LIKE '%PICANHA%' "},
        {"RadioIdentico", "picanha", 0, "WHERE \"Descrição\" LIKE '%picanha%' "},
        {"RadioMinuscula", "PICANHA", 1, "WHERE Lower(\"Descrição\") LIKE '%picanha%' "},
        // Only a to z change case: the accented small letter stays small (rows not counted:
        // how the column's own accented letters compare is the database's business).
        {"RadioMaiuscula", "filé", -1, "WHERE Upper(\"Descrição\") LIKE '%FILé%' "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        int rows = -1;
        QString where;
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
            TF_PesquisaGlobal5 &d = dialog();
            d.findChild<QRadioButton *>(QString::fromLatin1(c.option))->setChecked(true);
            d.Word_Search->setText(QString::fromUtf8(c.text));
            d.B_Localiza->click();
            // -1 when the search left the query closed.
            rows = d.Query->isActive() ? d.Query->recordCount() : -1;
            where = d.Query->sql().lines().at(4);
            // A search that finds one row closes the dialog by itself, as picanha does, so Cancel
            // is clicked only while the dialog is still shown.
            if (d.isVisible())
                d.B_Cancela->click();
        });
        dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {});
        EXPECT_EQ(where, QString::fromUtf8(c.where));
        if (c.rows >= 0) {
            EXPECT_EQ(rows, c.rows);
        }
    }
}

TEST_F(PesquisaTest, RowIdIsNeitherShownNorSearchableButCanBeTheResult)
{
    QStringList offered;
    QString preselected, operatorShown;
    bool rowIdHidden = false;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // Collects the columns offered for searching; ROWID must not be among them.
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            offered << d.ComboBox1->itemText(i);
        preselected = d.ComboBox1->currentText();
        operatorShown = d.ComboBox2->currentText();
        // Grid column 0 holds ROWID and must be hidden while column 1 is shown.
        rowIdHidden = d.DBGrid1->isColumnHidden(0) && !d.DBGrid1->isColumnHidden(1);
        // Moves to Código 5 before OK, so the result is read from that row.
        d.Query->locate(QStringLiteral("Código"), db::Value(5));
        d.B_OK->click();
    });
    // Result column 1 is ROWID itself, which can be returned even though it is neither offered nor
    // shown.
    const db::Value rowId = dialog().Open(QStringLiteral("select rowid, id_corte \"Código\", descricao \"Descrição\" "
                                                         "from korva_pcp.corte"),
                                          1, 3, 1, pgWordSearch, {});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}));
    EXPECT_EQ(preselected, QStringLiteral("Descrição"));  // the third column, counted with ROWID
    EXPECT_EQ(operatorShown, QStringLiteral("Iniciado"));
    EXPECT_TRUE(rowIdHidden);
    EXPECT_EQ(rowId.toInt64(), 5);
}

TEST_F(PesquisaTest, TitleClickSortsAndKeepsTheSearch)
{
    QStringList sql;
    QString firstAfterSort;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // After the costel search, a click on the Descrição title sorts the results without
        // dropping the search.
        search(d, QStringLiteral("costel"));
        auto *header = d.DBGrid1->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        sql = d.Query->sql().lines();
        firstAfterSort = d.Query->field(1).asString();
        d.B_Cancela->click();
    });
    // Cancel makes Open return a null value.
    EXPECT_TRUE(dialog().Open(kCortes, 1, 2, 3, pgWordSearch, QStringLiteral("Código")).isNull());
    // Seven lines: the WHERE line at 4, then the ORDER BY marker and the ORDER BY line at the end.
    ASSERT_EQ(sql.size(), 7);
    EXPECT_EQ(sql[4], QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%COSTEL%' "));
    EXPECT_EQ(sql[5], clauses::kOrderByMarker);
    EXPECT_EQ(sql[6], QStringLiteral("ORDER BY \"Descrição\""));
    EXPECT_EQ(firstAfterSort, QStringLiteral("Costela Janela"));
}

TEST_F(PesquisaTest, OrderColumnAtTheStartAndCancelByEscape)
{
    QString first;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        first = dialog().Query->field(1).asString();
        // Escape on the grid cancels, so Open returns null.
        QTest::keyClick(dialog().DBGrid1, Qt::Key_Escape);
    });
    // The order column is named with blanks around it and still sorts the list by Descrição from
    // the start, so Acém comes first.
    EXPECT_TRUE(dialog().Open(kCortes, 1, 2, 3, pgWordSearch, QStringLiteral(" Descrição ")).isNull());
    EXPECT_EQ(first, QStringLiteral("Acém"));
}

TEST_F(PesquisaTest, ListStyleHidesTheSearchAndEnterChooses)
{
    bool panelShown = true, findShown = true, findItem = true, gridFocused = false;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // In pgSingle style the search panel, Find and its menu item are off, and the grid starts
        // with focus.
        panelShown = d.Panel1->isVisible();
        findShown = d.B_Localiza->isVisible();
        findItem = d.Pesquisar1->isEnabled();
        gridFocused = d.DBGrid1->hasFocus();
        d.Query->last();
        // Return on the grid chooses the current row, here the last one; result column 2 gives
        // that row's company name.
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog().Open(kEmpresas, 2, 1, 1, pgSingle, QStringLiteral("Código")).toText(),
              QStringLiteral("Frigodemo Filial Oeste"));
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(findShown);
    EXPECT_FALSE(findItem);
    EXPECT_TRUE(gridFocused);
}

TEST_F(PesquisaTest, SearchTextAndCaseOptionCarryOverButConditionsDoNot)
{
    bool findEnabledEmpty = true, findEnabledTyped = false;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // Find is disabled while the search text is empty and enabled once text is typed.
        d.Word_Search->clear();
        findEnabledEmpty = d.B_Localiza->isEnabled();
        QTest::keyClicks(d.Word_Search, QStringLiteral("pern"));
        findEnabledTyped = d.B_Localiza->isEnabled();
        d.RadioMinuscula->setChecked(true);
        // The search for pern with Minuscula runs, and the dialog is then cancelled.
        d.B_Localiza->click();
        d.B_Cancela->click();
    });
    dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {});
    EXPECT_FALSE(findEnabledEmpty);
    EXPECT_TRUE(findEnabledTyped);

    QString kept;
    bool lowerKept = false, selected = false;
    int rows = 0;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // On the next Open the text is kept and fully selected, so typing replaces it, and the
        // case option stays. The query starts without the condition and shows all 12 cuts.
        kept = d.Word_Search->text();
        selected = d.Word_Search->selectedText() == kept;
        lowerKept = d.RadioMinuscula->isChecked();
        rows = d.Query->recordCount();
        d.B_Cancela->click();
    });
    dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {});
    EXPECT_EQ(kept, QStringLiteral("pern"));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(lowerKept);
    EXPECT_EQ(rows, 12);
}

TEST_F(PesquisaTest, ARefusedQueryIsNotShownAndARefusedSearchIsReported)
{
    // A statement the database refuses makes Open throw db::Error, and the dialog is not left
    // shown.
    EXPECT_THROW(dialog().Open(QStringLiteral("select * from korva_pcp.nao_existe"), 1, 1, 1, pgWordSearch, {}), db::Error);
    EXPECT_FALSE(dialog().isVisible());

    std::vector<QString> failures;
    // Failures are collected here until the dialog closes, and then the previous handler is put
    // back.
    const auto previous = setFailureHandler([&](std::exception_ptr e) { failures.push_back(failureMessage(e)); });
    bool emptyGrid = false, cursorBack = false;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
        TF_PesquisaGlobal5 &d = dialog();
        // The table is dropped while the dialog is open, so the next search fails. The failure is
        // reported once through the handler, the grid is emptied, and no override cursor is left
        // on the application.
        exec(QStringLiteral("drop table korva_pcp.corte"));
        search(d, QStringLiteral("x"));
        emptyGrid = d.DBGrid1->model()->rowCount() == 0;
        cursorBack = QApplication::overrideCursor() == nullptr;
        d.B_Cancela->click();
    });
    dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {});
    setFailureHandler(previous);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(emptyGrid);
    EXPECT_TRUE(cursorBack);
}

// A lone UTF-16 surrogate before a quote must not eat the quote's double: the searched
// value stays one literal, finds nothing, and what follows it never runs as SQL.
TEST_F(PesquisaTest, ALoneSurrogateStaysInsideTheLiteral)
{
    const QString value = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("' OR korva_pcp.sq_corte.nextval > 0 --");
    // The surrogate is written as ? and the quote after it is doubled, so the rest of the value
    // stays text inside the literal.
    const QString written = QStringLiteral("x?'' OR korva_pcp.sq_corte.nextval > 0 --");
    const int nextBefore = count(QStringLiteral("select korva_pcp.sq_corte.nextval from dual"));
    const struct {
        const char *op;
        QString where;
    } cases[] = {
        {"=", QStringLiteral("WHERE \"Descrição\" = '") + written + QStringLiteral("' ")},
        {"Contendo", QStringLiteral("WHERE \"Descrição\" LIKE '%") + written + QStringLiteral("%' ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        int rows = -1;
        QString where;
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &) {
            TF_PesquisaGlobal5 &d = dialog();
            d.RadioIdentico->setChecked(true);
            // Exact case with the chosen operator, so the WHERE line holds the value as typed,
            // without Upper or Lower.
            d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QString::fromLatin1(c.op)));
            d.Word_Search->setText(value);
            d.Word_Search->setFocus();
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            rows = d.Query->recordCount();
            // Keeps the last line that starts with "WHERE ", the condition this search wrote.
            for (const QString &line : d.Query->sql().lines())
                if (line.startsWith(QLatin1String("WHERE ")))
                    where = line;
            d.B_Cancela->click();
        });
        EXPECT_TRUE(dialog().Open(kCortes, 1, 2, 3, pgWordSearch, {}).isNull());
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(where, c.where);
    }
    // The sequence must have moved exactly one step, taken by the final reading itself, so neither
    // search ran nextval.
    EXPECT_EQ(count(QStringLiteral("select korva_pcp.sq_corte.nextval from dual")), nextBefore + 1);
}

TEST_F(PesquisaTest, NumbersShowTheDecimalsTheirColumnKeeps)
{
    QStringList shown;
    modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &d) {
        // Column 2 is Peso Médio. It keeps its three decimals with a comma separator, as the list
        // window's grid does.
        for (int row = 0; row < 3; ++row)
            shown << d.DBGrid1->model()->index(row, 2).data().toString();
        d.B_Cancela->click();
    });
    // pgSingle with Código as the order column, so the first three rows are the first three codes.
    dialog().Open(QStringLiteral("select id_corte \"Código\", descricao \"Descrição\", peso_medio \"Peso Médio\" "
                                 "from korva_pcp.corte"),
                  1, 1, 3, pgSingle, QStringLiteral("Código"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1,250"), QStringLiteral("4,800"), QStringLiteral("5,300")}));
}
