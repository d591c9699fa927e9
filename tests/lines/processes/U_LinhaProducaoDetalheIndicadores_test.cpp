// The indicators of a line: at most seven, each once (a new row is offered only the
// indicators the line does not have), a changed row keeping its indicator, and the items
// of an indicator: ranges that start where the last one ended, refused overlaps, the
// colour, and the drop-down locked once a row has items.
#include "lines/processes/U_LinhaProducaoDetalheIndicadores.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadoresItens.h"
#include "framework/NumEdit.h"
#include "lines/processes/color_combo_box.h"
#include "lines/processes/indicators_page.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>

using namespace korva;
using namespace korva::test;

namespace {

// Each test gets an indicators page that is already shown and active; the helpers write indicator
// and item rows straight into the tables, so a test can set up a line without going through the
// windows and read back what the windows saved.
class IndicatorsTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        ProcessesTest::SetUp();
        // The page must be the active window before any button is clicked, and ASSERT stops the
        // test if it never becomes active.
        ASSERT_TRUE(showActive(page));
    }
    /// Puts an indicator on the test line directly; returns its row's key.
    int addIndicator(int indicator)
    {
        // The key is taken from the sequence before the insert, so the helper can return the key
        // that rowOf and addItem later use.
        const int id = value(QStringLiteral("select korva_pcp.sq_linha_producao_indicador.nextval from dual")).toInt();
        exec(QStringLiteral("insert into korva_pcp.linha_producao_indicador (id_linha_producao_indicador, id_indicador, "
                            "id_linha_producao) values (%1, %2, %3)")
                 .arg(id)
                 .arg(indicator)
                 .arg(line));
        return id;
    }
    // The item's key comes from the sequence inside the insert, so nothing is returned. The
    // default colour 0xFF0000 is stored as 16711680, which the segment test expects for the item
    // it adds.
    void addItem(int row, double from, double to, int rgb = 0xFF0000)
    {
        exec(QStringLiteral("insert into korva_pcp.linha_producao_indicador_item (id_linha_producao_indicador_it, "
                            "id_linha_producao_indicador, limite_inicial, limite_final, cor) values "
                            "(korva_pcp.sq_linha_producao_indicador_it.nextval, %1, %2, %3, %4)")
                 .arg(row)
                 .arg(from)
                 .arg(to)
                 .arg(rgb));
    }
    /// Chooses a named colour in the item editor's drop-down as a user does.
    static void chooseColour(TF_LinhaProducaoDetalheIndicadoresItens &i, int index)
    {
        i.DBComboCor->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
        // signal is sent by hand to run what the editor connects to a user's choice.
        emit i.DBComboCor->activated(index);
    }
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting all first makes the typed text replace what the edit holds. Focus stays in the
        // edit, so no exit check runs here.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    /// The items stored, in key order: "segment:initial:final:colour" (numbers as read).
    QStringList storedItems()
    {
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select descricao_segmento, limite_inicial, limite_final, cor from "
                                             "korva_pcp.linha_producao_indicador_item order by id_linha_producao_indicador_it")};
        q.open();
        QStringList items;
        const auto number = [&](int column) {
            // A null column becomes an empty string, and 'g' with 12 digits drops trailing zeros,
            // so 9.999 reads "9.999" and 10 reads "10". A null segment therefore gives a string
            // such as ":10:25:40960".
            return q.field(column).isNull() ? QString() : QString::number(q.field(column).asFloat(), 'g', 12);
        };
        for (q.first(); !q.eof(); q.next())
            items << QStringList{q.field(0).asString(), number(1), number(2), number(3)}.join(u':');
        return items;
    }
    /// The key of the test line's row of an indicator.
    int rowOf(int indicator)
    {
        // The count helper reads the first column of the first row as an integer, here the row's
        // key.
        return count(QStringLiteral("select id_linha_producao_indicador from korva_pcp.linha_producao_indicador where "
                                    "id_linha_producao = %1 and id_indicador = %2")
                         .arg(line)
                         .arg(indicator));
    }

    // The page lives with the fixture; SetUp shows it, and each test opens it on the test line
    // with abre.
    IndicatorsPage page;
};

}  // namespace

TEST_F(IndicatorsTest, ALineHasAtMostSevenIndicators)
{
    for (int indicator = 1; indicator <= 7; ++indicator)
        addIndicator(indicator);
    page.abre(line);
    // Once the line has seven rows, the include button is disabled, and neither the button nor the
    // popup's add entry brings up any window or question.
    EXPECT_FALSE(page.B_IncluiIndicador->isEnabled());
    page.B_IncluiIndicador->click();
    page.PopupMenuIndicadores.Adiciona1->trigger();
    EXPECT_TRUE(modals.asked().empty());

    // The answer is scripted before the click because the question is modal and comes up inside
    // the click.
    modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir registro?"));
    page.B_ExcluiIndicador->click();
    EXPECT_EQ(page.Q_Indicadores->recordCount(), 6);
    EXPECT_TRUE(page.B_IncluiIndicador->isEnabled());
    // The one place left takes the only indicator the line does not have.
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([](TF_LinhaProducaoDetalheIndicadores &d) {
        EXPECT_EQ(ProcessesTest::rows(*d.Q_Disponiveis, QStringLiteral("ID_INDICADOR")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("8")}));
        // Saving without touching the drop-down stores its first offer, indicator 1, which the
        // count at the end checks.
        d.B_Grava->click();
    });
    page.B_IncluiIndicador->click();
    EXPECT_EQ(page.Q_Indicadores->recordCount(), 7);
    EXPECT_FALSE(page.B_IncluiIndicador->isEnabled());
    // Exactly one row for indicator 1 means the deleted indicator came back once and was not added
    // twice.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao_indicador where id_indicador = 1")), 1);
}

// A new row must not be offered an indicator the line already has: the NULL current
// indicator of a new row once made the exclusion match nothing.
TEST_F(IndicatorsTest, ANewRowIsOfferedOnlyIndicatorsTheLineDoesNotHave)
{
    addIndicator(1);
    addIndicator(3);
    page.abre(line);
    QStringList offered;
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
        offered = rows(*d.Q_Disponiveis, QStringLiteral("ID_INDICADOR"));
        // The first indicator the line lacks, 2, is the drop-down's default, and saving it gives
        // the stored list 1, 2, 3.
        EXPECT_EQ(d.DBLookupComboIndicador->currentText(), QStringLiteral("Faixa de Peso da Caixa"));
        d.B_Grava->click();
    });
    page.B_IncluiIndicador->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                    QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(column(QStringLiteral("select id_indicador from korva_pcp.linha_producao_indicador order by id_indicador")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(IndicatorsTest, AChangedRowKeepsItsIndicatorAndMayTakeAnother)
{
    addIndicator(1);
    addIndicator(3);
    page.abre(line);
    page.Q_Indicadores->last();  // indicator 3
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
        const QStringList offered = rows(*d.Q_Disponiveis, QStringLiteral("ID_INDICADOR"));
        // A changed row is offered its own indicator, 3, along with those the line lacks, while 1,
        // held by the other row, is left out.
        EXPECT_TRUE(offered.contains(QStringLiteral("3")));
        EXPECT_FALSE(offered.contains(QStringLiteral("1")));
        EXPECT_EQ(d.DBLookupComboIndicador->currentText(), QStringLiteral("Rendimento da Desossa"));
        EXPECT_FALSE(d.indicadorTravado());  // no items yet
        d.B_Sair->click();  // nothing changed: nothing asked
    });
    page.B_AlteraIndicador->click();
    EXPECT_TRUE(modals.messages().isEmpty());
    // Leaving with nothing changed keeps the row, so its key is still found.
    EXPECT_GT(rowOf(3), 0);

    page.Q_Indicadores->last();
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
        const int index = d.DBLookupComboIndicador->findText(QStringLiteral("Temperatura da Câmara"));
        d.DBLookupComboIndicador->setCurrentIndex(index);
        emit d.DBLookupComboIndicador->activated(index);
        // Choosing this indicator switches the editor to type 2, which shows the range columns of
        // the item grid and hides the segment column.
        EXPECT_EQ(d.tipoIndicador(), 2);
        EXPECT_FALSE(d.DBGridItens->isColumnHidden(2));  // "Faixa Inicial"
        EXPECT_TRUE(d.DBGridItens->isColumnHidden(0));   // "Segmento"
        d.B_Grava->click();
    });
    page.B_AlteraIndicador->click();
    // The same row now holds indicator 5 instead of 3, so the line still has two rows.
    EXPECT_EQ(column(QStringLiteral("select id_indicador from korva_pcp.linha_producao_indicador order by id_indicador")),
              (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
}

TEST_F(IndicatorsTest, RangesStartAtZeroThenJustAboveTheHighestFinalLimit)
{
    page.abre(line);
    QStringList starts;
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
        // A new row starts as type 1 before any indicator is chosen.
        EXPECT_EQ(d.tipoIndicador(), 1);
        const int index = d.DBLookupComboIndicador->findText(QStringLiteral("Faixa de Peso da Caixa"));
        d.DBLookupComboIndicador->setCurrentIndex(index);
        emit d.DBLookupComboIndicador->activated(index);
        // "9,999" is typed with a comma as the decimal separator and is stored as 9.999, as
        // storedItems shows.
        for (const QString &final : {QStringLiteral("9,999"), QStringLiteral("25")}) {
            modals.inWindow<TF_LinhaProducaoDetalheIndicadoresItens>([&](TF_LinhaProducaoDetalheIndicadoresItens &i) {
                EXPECT_TRUE(i.Panel_Faixa->isVisible());
                EXPECT_FALSE(i.Panel_Segmento->isVisible());
                EXPECT_EQ(i.height(), 194);
                // Each new item's initial limit is filled in before the user types: 0 for the
                // first item, then 10.000 for the second, just above the 9.999 final limit of the
                // item before it.
                starts << QString::number(i.MainTable->field(QStringLiteral("LIMITE_INICIAL")).asFloat(), 'f', 3);
                typeInto(i.DBEditFaixaFinal, final);
                // Colour index 3 is stored as 40960 in both items below.
                chooseColour(i, 3);
                i.B_Grava->click();
            });
            d.B_IncluiItem->click();
        }
        // With an item saved, the drop-down is locked.
        EXPECT_TRUE(d.indicadorTravado());
        // The window is left with "Sair", yet both items are stored, as the check below shows.
        d.B_Sair->click();
    });
    page.B_IncluiIndicador->click();
    EXPECT_EQ(starts, (QStringList{QStringLiteral("0.000"), QStringLiteral("10.000")}));
    EXPECT_EQ(storedItems(), (QStringList{QStringLiteral(":0:9.999:40960"), QStringLiteral(":10:25:40960")}));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(IndicatorsTest, OverlappingRangesAreRefusedNamingTheLimit)
{
    const QString tail = QStringLiteral(" informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.");
    // The new item is 10 to 20 in every case, checked against one stored item of otherFrom to
    // otherTo. An empty refused means the item is saved, so the table then holds two items.
    const struct {
        const char *name;
        double otherFrom;
        double otherTo;
        QString refused;  // empty: saved
    } cases[] = {
        {"another range starts inside", 15, 30, QStringLiteral("Atenção! A Faixa Final") + tail},
        {"another range ends inside", 5, 12, QStringLiteral("Atenção! A Faixa Inicial") + tail},
        {"another range touches the start", 1, 10, QStringLiteral("Atenção! A Faixa Inicial") + tail},
        {"a range wholly inside another is not seen", 5, 30, QString()},
        {"apart", 20.001, 30, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty indicator table, and the count at the end expects only
        // this case's one or two items.
        exec(QStringLiteral("delete from korva_pcp.linha_producao_indicador"));
        const int row = addIndicator(2);
        addItem(row, c.otherFrom, c.otherTo);
        page.abre(line);
        modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
            // The stored item locks the drop-down before the new item is added.
            EXPECT_TRUE(d.indicadorTravado());
            modals.inWindow<TF_LinhaProducaoDetalheIndicadoresItens>([&](TF_LinhaProducaoDetalheIndicadoresItens &i) {
                typeInto(i.DBEditFaixaInicial, QStringLiteral("10"));
                typeInto(i.DBEditFaixaFinal, QStringLiteral("20"));
                chooseColour(i, 0);
                if (!c.refused.isEmpty())
                    modals.answerMessage(QMessageBox::Ok, c.refused);
                i.B_Grava->click();
                if (c.refused.isEmpty())
                    return;
                // A refused item keeps its window open. Leaving it asks about saving, and
                // answering No drops the item.
                EXPECT_TRUE(i.isVisible());
                modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
                i.B_Sair->click();
            });
            d.B_IncluiItem->click();
            d.B_Sair->click();
        });
        page.B_AlteraIndicador->click();
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao_indicador_item")), c.refused.isEmpty() ? 2 : 1);
    }
}

TEST_F(IndicatorsTest, SegmentsTakeAnyLimitsButNeedAColour)
{
    const int row = addIndicator(1);
    addItem(row, 0, 0);
    page.abre(line);
    modals.inWindow<TF_LinhaProducaoDetalheIndicadores>([&](TF_LinhaProducaoDetalheIndicadores &d) {
        // Indicator 1 is a segment indicator, so the grid shows column 0, "Segmento", and hides
        // the range column 3.
        EXPECT_FALSE(d.DBGridItens->isColumnHidden(0));
        EXPECT_TRUE(d.DBGridItens->isColumnHidden(3));
        modals.inWindow<TF_LinhaProducaoDetalheIndicadoresItens>([&](TF_LinhaProducaoDetalheIndicadoresItens &i) {
            EXPECT_TRUE(i.Panel_Segmento->isVisible());
            EXPECT_FALSE(i.Panel_Faixa->isVisible());
            // Unlike a range item, a segment item's lower limit starts empty rather than
            // prefilled.
            EXPECT_TRUE(i.DBEditLimiteInferior->text().isEmpty());
            typeInto(i.DBEditSegmento, QStringLiteral("Media"));
            typeInto(i.DBEditLimiteInferior, QStringLiteral("0"));
            // With no colour chosen, the save is refused with this message and the editor stays
            // open for the next attempt.
            modals.answerMessage(QMessageBox::Ok, QStringLiteral("É Necessário informar a Cor"));
            i.B_Grava->click();
            // Any colour, through the colour dialog.
            modals.inWindow<QColorDialog>([](QColorDialog &dialog) { dialog.setCurrentColor(QColor(0x12, 0x34, 0x56)); },
                                          ui::ModalResponder::Then::Accept);
            // The other-colour entry is chosen as a user would choose it. The colour dialog it
            // brings up is answered by the script above, and 0x123456 is stored as 1193046
            // (0x12·65536 + 0x34·256 + 0x56).
            i.DBComboCor->setCurrentIndex(i.DBComboCor->otherColourIndex());
            emit i.DBComboCor->activated(i.DBComboCor->otherColourIndex());
            i.B_Grava->click();
        });
        d.B_IncluiItem->click();
        d.B_Sair->click();
    });
    page.B_AlteraIndicador->click();
    // The new segment item stores no final limit, so its third part is empty.
    EXPECT_EQ(storedItems(), (QStringList{QStringLiteral(":0:0:16711680"), QStringLiteral("Media:0::1193046")}));
}
