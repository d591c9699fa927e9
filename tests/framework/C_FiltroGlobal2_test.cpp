// The filter dialog on a list window: the WHERE lines it writes, the order and parameters
// it keeps, values written only as literals, checked numbers or checked dates, its
// messages, and the criteria rows as the user edits them.
#include "demo_cut_windows.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/sql_clauses.h"
#include "framework_fixture.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QLineEdit>

using namespace korva;
using namespace korva::test;

namespace {

// One criteria row as the dialog stores it. value2 defaults to empty and is only read by two-value
// operators such as ENTRE.
struct Criterion {
    const char *connector;
    const char *column;
    const char *op;
    const char *value1;
    const char *value2 = "";
};

class FiltroTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Every test starts with a cut list that is built and shown. The ASSERT stops the test
        // before its body runs if the list cannot open.
        list = std::make_unique<TF_Corte>();
        ASSERT_TRUE(showActive(*list));
    }
    void TearDown() override
    {
        // The list window is destroyed before the base fixture's own teardown runs.
        list.reset();
        FrameworkTest::TearDown();
    }

    /// Runs the filter with these criteria (replacing the ones offered); returns the text
    /// of the message shown, if any (the message is answered with OK).
    QString filter(const std::vector<Criterion> &criteria, bool refused = false)
    {
        // Only modal records added from here on belong to this run; the loop below skips the
        // earlier entries in asked().
        const size_t before = modals.asked().size();
        modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &dialog) {
            db::Query &q = *dialog.Q_Criterio;
            // Removes the criteria kept from an earlier accepted filter, so only the given rows
            // are sent. An empty vector therefore sends no criteria at all, which removes the
            // filter.
            while (!q.isEmpty())
                q.remove();
            for (const Criterion &c : criteria) {
                q.append();
                q.field(QStringLiteral("CONECTOR")).setAsString(QString::fromUtf8(c.connector));
                q.field(QStringLiteral("CAMPO")).setAsString(QString::fromUtf8(c.column));
                q.field(QStringLiteral("OPERADOR")).setAsString(QString::fromUtf8(c.op));
                q.field(QStringLiteral("VALOR1")).setAsString(QString::fromUtf8(c.value1));
                q.field(QStringLiteral("VALOR2")).setAsString(QString::fromUtf8(c.value2));
                // Each row is posted so it is in the dataset when OK is clicked.
                q.post();
            }
            dialog.B_OK->click();
        });
        // A refused criterion raises a message box, so an OK answer is queued for it before the
        // dialog opens.
        if (refused)
            modals.answerMessage(QMessageBox::Ok);
        // Opening the dialog runs the handler set above, and the filter is applied when OK is
        // clicked there.
        list->B_Filtro->click();
        QString message;
        // Keeps the text of the last message among the new records; the result is an empty string
        // when none was shown.
        for (size_t i = before; i < modals.asked().size(); ++i)
            if (modals.asked()[i].kind == ui::ModalRecord::Kind::Message)
                message = modals.asked()[i].text;
        return message;
    }
    QStringList whereLines() const
    {
        const QStringList &lines = list->MainTable->sql().lines();
        const int at = clauses::lastMarkerLine(lines, clauses::kWhereMarker);
        const int end = clauses::lastMarkerLine(lines, clauses::kOrderByMarker);
        // Returns the lines from the last WHERE marker up to the ORDER BY marker after it, without
        // that marker, or to the end when there is none; it is empty when there is no WHERE
        // marker. Example: a WHERE marker at 5 and an ORDER BY marker at 8 give mid(5, 3), which
        // is the marker, "WHERE " and one condition.
        return at < 0 ? QStringList() : lines.mid(at, end > at ? end - at : -1);
    }

    std::unique_ptr<TF_Corte> list;
};

}  // namespace

TEST_F(FiltroTest, ConnectorsOfLaterRowsJoinTheConditionsAndTheFirstIsIgnored)
{
    // The first row's OU is dropped, and its line starts with two blanks. Later rows begin with OR
    // for OU and AND for E. Text is quoted, ATIVO's 1 is written bare, and INICIADO becomes LIKE
    // with a trailing %.
    EXPECT_EQ(filter({{"OU", "ESPECIE", "IGUAL", "S"}, {"OU", "DESCRICAO", "INICIADO", "Pic"}, {"E", "ATIVO", "IGUAL", "1"}}),
              QString());
    EXPECT_EQ(whereLines(), (QStringList{clauses::kWhereMarker, QStringLiteral("WHERE "), QStringLiteral("  \"ESPECIE\" = 'S'"),
                                         QStringLiteral("OR  \"DESCRICAO\" LIKE 'Pic%'"), QStringLiteral("AND  \"ATIVO\" = 1")}));
    // Five cuts match, and all three accepted rows are kept for the next opening.
    EXPECT_EQ(list->MainTable->recordCount(), 5);
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 3);
}

TEST_F(FiltroTest, ASecondFilterReplacesTheFirstAndTheSortStays)
{
    filter({{"E", "ESPECIE", "IGUAL", "B"}});
    // Column 3 is PESO_MEDIO; the sort is set between the two filters. The second filter's 5,5 is
    // written as 5.5.
    list->CliqueTitulo(list->DBGrid1, 3);
    filter({{"E", "PESO_MEDIO", "MAIOR", "5,5"}});
    const QStringList &lines = list->MainTable->sql().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), clauses::kWhereMarker), 1);
    // In the last five lines, the new WHERE block comes before the ORDER BY block, which survives
    // the replacement.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{clauses::kWhereMarker, QStringLiteral("WHERE "), QStringLiteral("  \"PESO_MEDIO\" > 5.5"),
                           clauses::kOrderByMarker, QStringLiteral("ORDER BY \"PESO_MEDIO\"")}));
    ASSERT_EQ(list->MainTable->recordCount(), 3);
    // Three cuts weigh more than 5.5, and with the weight order Paleta Suína comes first.
    EXPECT_EQ(list->MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Paleta Suína"));
}

TEST_F(FiltroTest, TheListsParameterKeepsItsValueThroughTheFilter)
{
    filter({{"E", "ESPECIE", "IGUAL", "B"}});
    // Rewriting the statement keeps the :ativo value of 1, so the B cuts are still limited to
    // active ones.
    EXPECT_EQ(list->MainTable->param(QStringLiteral("ativo")).asFloat(), 1.0);
    EXPECT_EQ(list->MainTable->recordCount(), 7);  // the inactive cut stays out
}

TEST_F(FiltroTest, ValuesBecomeLiteralsNumbersOrDates)
{
    // Each case gives the condition line expected at index 2 of whereLines, after the marker and
    // "WHERE ", and the number of rows found. Text is trimmed and quotes doubled, so " D'Á "
    // becomes '%D''Á%'. 1/6/2023 is padded to 01/06/2023 inside TO_DATE. A DENTRO list loses only
    // its outer blanks. A decimal may also be given with a dot. NULO writes IS NULL and ignores
    // its value.
    const struct {
        Criterion criterion;
        const char *line;
        int rows;
    } cases[] = {
        {{"E", "DESCRICAO", "CONTENDO", " D'Á "}, "  \"DESCRICAO\" LIKE '%D''Á%'", 1},
        {{"E", "DESCRICAO", "IGUAL", "x' or '1'='1"}, "  \"DESCRICAO\" = 'x'' or ''1''=''1'", 0},
        {{"E", "DESCRICAO", "FINALIZADO", "nha"}, "  \"DESCRICAO\" LIKE '%nha'", 3},
        {{"E", "DATA_CADASTRO", "ENTRE", "01/03/2023", "05/03/2023"},
         "  \"DATA_CADASTRO\" BETWEEN TO_DATE('01/03/2023', 'DD-MM-YYYY') AND TO_DATE('05/03/2023', 'DD-MM-YYYY')", 5},
        {{"E", "DATA_CADASTRO", "MAIOR IGUAL", "1/6/2023"}, "  \"DATA_CADASTRO\" >= TO_DATE('01/06/2023', 'DD-MM-YYYY')", 4},
        {{"E", "ID_CORTE", "DENTRO", " 1, 2,3 "}, "  \"ID_CORTE\" IN (1, 2,3)", 3},
        {{"E", "DESCRICAO", "DENTRO", "'Pernil', 'Cupim'"}, "  \"DESCRICAO\" IN ('Pernil', 'Cupim')", 2},
        {{"E", "ID_CORTE", "DIFERENTE", "-1"}, "  \"ID_CORTE\" <> -1", 11},
        {{"E", "PESO_MEDIO", "MENOR IGUAL", "1.25"}, "  \"PESO_MEDIO\" <= 1.25", 2},
        {{"E", "OBSERVACAO", "NULO", "ignorado"}, "  \"OBSERVACAO\" IS NULL ", 11},
    };
    // Each run replaces the previous filter, so every row count is measured against the full
    // active list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(filter({c.criterion}), QString());
        // value(2) gives an empty string when no condition line was written, so a missing block
        // fails the comparison instead of throwing.
        EXPECT_EQ(whereLines().value(2), QString::fromUtf8(c.line));
        EXPECT_EQ(list->MainTable->recordCount(), c.rows);
    }
}

TEST_F(FiltroTest, InvalidCriteriaAreRefusedAndTheListStaysAsItWas)
{
    // A valid filter first, so the test can see that each refused one leaves the statement, the 4
    // rows and the kept criterion as they were.
    filter({{"E", "ESPECIE", "IGUAL", "S"}});
    const QStringList before = list->MainTable->sql().lines();
    // Refused cases: a number column given text or extra SQL; a DENTRO list with a non-number, a
    // parenthesis, an unclosed quote, or nothing at all; a text operator on a number column; an
    // unknown column or operator; a date that does not exist or is not a date.
    const struct {
        Criterion criterion;
        const char *message;
    } cases[] = {
        {{"E", "PESO_MEDIO", "MAIOR", "abc"}, "Erro no Critério de Seleção!"},
        {{"E", "PESO_MEDIO", "MAIOR", "1 or 1=1"}, "Erro no Critério de Seleção!"},
        {{"E", "ID_CORTE", "DENTRO", "1, abc"}, "Erro no Critério de Seleção!"},
        {{"E", "ID_CORTE", "DENTRO", "1) or (1=1"}, "Erro no Critério de Seleção!"},
        {{"E", "DESCRICAO", "DENTRO", "'a', 'b"}, "Erro no Critério de Seleção!"},
        {{"E", "ID_CORTE", "DENTRO", ""}, "Erro no Critério de Seleção!"},
        {{"E", "ID_CORTE", "INICIADO", "1"}, "Erro no Critério de Seleção!"},
        {{"E", "NAO_EXISTE", "IGUAL", "1"}, "Erro no Critério de Seleção!"},
        {{"E", "ID_CORTE", "PARECIDO", "1"}, "Erro no Critério de Seleção!"},
        {{"E", "DATA_CADASTRO", "IGUAL", "31/02/2023"}, "Data Inválida!\nFormato válido : DD/MM/AAAA"},
        {{"E", "DATA_CADASTRO", "ENTRE", "01/01/2023", "ontem"}, "Data Inválida!\nFormato válido : DD/MM/AAAA"},
    };
    // The date message's two lines (a line feed and a carriage return between them) show as two lines.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.criterion.value1);
        // With refused set, filter answers the message with OK and returns its text for
        // comparison.
        EXPECT_EQ(filter({c.criterion}, true), QString::fromUtf8(c.message));
        EXPECT_EQ(list->MainTable->sql().lines(), before);
        EXPECT_EQ(list->MainTable->recordCount(), 4);
        ASSERT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);  // the accepted criteria are kept
        // Compared trimmed, so blanks stored around the column name do not matter.
        EXPECT_EQ(list->Q_Criterio_Filtro2->field(QStringLiteral("CAMPO")).asString().trimmed(), QStringLiteral("ESPECIE"));
    }
}

TEST_F(FiltroTest, AStatementTheDatabaseRefusesLeavesTheListsRows)
{
    // The cut table is dropped after the list has read its rows, so the filtered statement fails
    // inside the database.
    exec(QStringLiteral("drop table korva_pcp.corte"));
    // A database failure shows the same message as a refused criterion, the 11 rows already read
    // stay, and no WHERE block is left in the statement.
    EXPECT_EQ(filter({{"E", "ESPECIE", "IGUAL", "S"}}, true), QStringLiteral("Erro no Critério de Seleção!"));
    EXPECT_EQ(list->MainTable->recordCount(), 11);
    EXPECT_TRUE(whereLines().isEmpty());
}

TEST_F(FiltroTest, NoCriteriaRemoveTheFilterAndKeepTheOrder)
{
    filter({{"E", "ESPECIE", "IGUAL", "S"}});
    // Column 1 is DESCRICAO.
    list->CliqueTitulo(list->DBGrid1, 1);
    // Sending no criteria removes the WHERE block and keeps the ORDER BY, so all 11 cuts come back
    // in name order, starting with Alcatra.
    filter({});
    EXPECT_TRUE(whereLines().isEmpty());
    EXPECT_EQ(list->MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
    EXPECT_EQ(list->MainTable->recordCount(), 11);
    EXPECT_EQ(list->MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Alcatra"));
}

TEST_F(FiltroTest, RowsAsTheUserEditsThem)
{
    // A snapshot of the current criteria row and of whether each value edit is read only.
    struct Seen {
        QString connector, column, op;
        bool value1ReadOnly, value2ReadOnly;
    };
    std::vector<Seen> seen;
    modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &dialog) {
        auto look = [&] {
            db::Query &q = *dialog.Q_Criterio;
            seen.push_back({q.field(QStringLiteral("CONECTOR")).asString().trimmed(),
                            q.field(QStringLiteral("CAMPO")).asString().trimmed(),
                            q.field(QStringLiteral("OPERADOR")).asString().trimmed(), dialog.DBEdit1->isReadOnly(),
                            dialog.DBEdit2->isReadOnly()});
        };
        // setCurrentIndex alone does not emit activated, since QComboBox sends that signal only
        // for a user's choice. Emitting it here runs the dialog's reaction to a chosen operator.
        auto chooseOperator = [&](const QString &op) {
            dialog.DBComboBox2->setCurrentIndex(dialog.DBComboBox2->findText(op));
            emit dialog.DBComboBox2->activated(dialog.DBComboBox2->currentIndex());
        };
        // A new row starts as E, ID_CORTE, IGUAL, with only the first value editable.
        dialog.nbInsert->click();
        look();
        // ENTRE makes the second value editable, and NULO then makes both values read only.
        chooseOperator(QStringLiteral("ENTRE"));
        look();
        chooseOperator(QStringLiteral("NULO"));
        look();
        chooseOperator(QStringLiteral("IGUAL"));
        dialog.DBComboBox1->setCurrentIndex(dialog.DBComboBox1->findText(QStringLiteral("ESPECIE")));
        emit dialog.DBComboBox1->activated(dialog.DBComboBox1->currentIndex());
        dialog.DBEdit1->setFocus();
        // The typed S is not posted; the comment below notes that OK still takes it.
        QTest::keyClicks(dialog.DBEdit1, QStringLiteral("S"));
        dialog.B_OK->click();  // the value still in the edit goes along
    });
    list->B_Filtro->click();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].connector, QStringLiteral("E"));
    EXPECT_EQ(seen[0].column, QStringLiteral("ID_CORTE"));
    EXPECT_EQ(seen[0].op, QStringLiteral("IGUAL"));
    EXPECT_FALSE(seen[0].value1ReadOnly);
    EXPECT_TRUE(seen[0].value2ReadOnly);
    EXPECT_FALSE(seen[1].value2ReadOnly);
    EXPECT_TRUE(seen[2].value1ReadOnly);
    EXPECT_TRUE(seen[2].value2ReadOnly);
    // The typed value reached the statement: ESPECIE = S gives 4 rows.
    EXPECT_EQ(list->MainTable->recordCount(), 4);
}

TEST_F(FiltroTest, CancelLeavesListAndCriteriaAlone)
{
    filter({{"E", "ESPECIE", "IGUAL", "S"}});
    const QStringList before = list->MainTable->sql().lines();
    modals.inWindow<TF_FiltroGlobal2>([](TF_FiltroGlobal2 &dialog) {
        // A row that is appended but never posted, followed by Cancel: neither the statement nor
        // the kept criterion may change.
        dialog.Q_Criterio->append();
        dialog.B_Cancela->click();
    });
    list->B_Filtro->click();
    EXPECT_EQ(list->MainTable->sql().lines(), before);
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);
}

TEST_F(FiltroTest, AMarkersTextInAValueIsNoMarker)
{
    // For each marker's text, a value equal to it must stay plain text inside a literal. It is
    // never taken as a marker, whether through a filter, a title click or a replacing filter.
    for (const QString &marker : {clauses::kWhereMarker, clauses::kOrderByMarker}) {
        SCOPED_TRACE(marker.toStdString());
        const QString criterion = QStringLiteral("  \"DESCRICAO\" LIKE '%") + marker + QStringLiteral("%'");
        // A LIKE on the marker's text matches no cut.
        EXPECT_EQ(filter({{"E", "DESCRICAO", "CONTENDO", marker.toUtf8().constData()}}), QString());
        EXPECT_EQ(list->MainTable->recordCount(), 0);

        list->CliqueTitulo(list->DBGrid1, 1);  // the title click keeps the criterion
        // The WHERE block ends at the real ORDER BY marker added by the click, so the line that
        // holds the marker's text is still the only condition.
        EXPECT_EQ(whereLines(), (QStringList{clauses::kWhereMarker, QStringLiteral("WHERE "), criterion}));
        EXPECT_EQ(list->MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
        EXPECT_EQ(list->MainTable->recordCount(), 0);

        EXPECT_EQ(filter({{"E", "ESPECIE", "IGUAL", "S"}}), QString());  // a later filter replaces it
        const QStringList &lines = list->MainTable->sql().lines();
        // There is exactly one WHERE marker, so the replaced condition with the marker's text left
        // nothing behind.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), clauses::kWhereMarker), 1);
        EXPECT_EQ(whereLines(), (QStringList{clauses::kWhereMarker, QStringLiteral("WHERE "), QStringLiteral("  \"ESPECIE\" = 'S'")}));
        EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
        EXPECT_EQ(list->MainTable->recordCount(), 4);
        // Clears the filter so the next marker starts from the unfiltered list.
        filter({});
    }
}

// A lone UTF-16 surrogate before a quote must not eat the quote's double: the value stays
// one literal, finds nothing, and what follows it never runs as SQL.
TEST_F(FiltroTest, ALoneSurrogateStaysInsideTheLiteral)
{
    const QString value = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("' OR korva_pcp.sq_corte.nextval > 0 --");
    // The lone surrogate is written as ? and the quote after it is doubled, so everything that
    // follows stays inside the literal.
    const QString written = QStringLiteral("x?'' OR korva_pcp.sq_corte.nextval > 0 --");
    // The sequence query runs once here and once at the end. The end result must be exactly
    // nextBefore + 1, so neither filtered statement may have drawn from the sequence.
    const int nextBefore = count(QStringLiteral("select korva_pcp.sq_corte.nextval from dual"));
    const struct {
        const char *op;
        QString line;
    } cases[] = {
        {"IGUAL", QStringLiteral("  \"DESCRICAO\" = '") + written + u'\''},
        {"CONTENDO", QStringLiteral("  \"DESCRICAO\" LIKE '%") + written + QStringLiteral("%'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        // The criterion is built by hand, with no connector, because a QString holding a lone
        // surrogate cannot pass through the char-based Criterion and fromUtf8.
        modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &dialog) {
            db::Query &q = *dialog.Q_Criterio;
            while (!q.isEmpty())
                q.remove();
            q.append();
            q.field(QStringLiteral("CAMPO")).setAsString(QStringLiteral("DESCRICAO"));
            q.field(QStringLiteral("OPERADOR")).setAsString(QString::fromLatin1(c.op));
            q.field(QStringLiteral("VALOR1")).setAsString(value);
            q.post();
            dialog.B_OK->click();
        });
        list->B_Filtro->click();
        EXPECT_EQ(whereLines().value(2), c.line);
        EXPECT_EQ(list->MainTable->recordCount(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("select korva_pcp.sq_corte.nextval from dual")), nextBefore + 1);
}

TEST_F(FiltroTest, AValueTooLongForTheCriteriaIsRefusedAndTheListStaysOpen)
{
    filter({{"E", "ESPECIE", "IGUAL", "S"}});
    const QStringList before = list->MainTable->sql().lines();
    // Values of 60000 and 41 characters are refused, and the 40-character value at the end is
    // accepted, so 40 is the longest value taken.
    for (const QByteArray &value : {QByteArray(60000, 'a'), QByteArray(41, 'b')}) {
        SCOPED_TRACE(value.size());
        EXPECT_EQ(filter({{"E", "DESCRICAO", "CONTENDO", value.constData()}}, true), QStringLiteral("Erro no Critério de Seleção!"));
        EXPECT_EQ(list->MainTable->sql().lines(), before);
        // A refused value leaves the table open with its 4 filtered rows and the statement
        // unchanged.
        EXPECT_TRUE(list->MainTable->isActive());
        EXPECT_EQ(list->MainTable->recordCount(), 4);
    }
    EXPECT_EQ(filter({{"E", "DESCRICAO", "CONTENDO", QByteArray(40, 'b').constData()}}), QString());
}

TEST_F(FiltroTest, ReopeningShowsTheFieldsOfTheKeptCriteria)
{
    // The sets hold one and then two kept criteria. Each is applied, and the dialog is then
    // reopened only to look at them.
    const std::vector<std::vector<Criterion>> kept = {
        {{"E", "DESCRICAO", "CONTENDO", "Cost"}},
        {{"E", "DESCRICAO", "CONTENDO", "Cost"}, {"OU", "ESPECIE", "IGUAL", "S"}},
    };
    for (const auto &criteria : kept) {
        SCOPED_TRACE(criteria.size());
        filter(criteria);
        QStringList shown;
        modals.inWindow<TF_FiltroGlobal2>([&](TF_FiltroGlobal2 &dialog) {
            // DBComboBox1 shows the CAMPO of the current row, so walking the rows collects each
            // kept column in order.
            for (dialog.Q_Criterio->first(); !dialog.Q_Criterio->eof(); dialog.Q_Criterio->next())
                shown << dialog.DBComboBox1->currentText();
            dialog.B_Cancela->click();
        });
        list->B_Filtro->click();
        QStringList expected;
        for (const Criterion &c : criteria)
            expected << QString::fromLatin1(c.column);
        EXPECT_EQ(shown, expected);
    }
}
