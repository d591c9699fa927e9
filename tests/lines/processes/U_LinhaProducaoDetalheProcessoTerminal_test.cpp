// The work-station editor: the station typed by its code (the one already on the row is
// taken without asking the database), refused when unknown or already used with the
// row's type, and the products the station is restricted to, written at once.
#include "framework/C_PesquisaGlobal5.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"
#include "lines/processes/processes_page.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

// Each test starts with the test line holding process 2 at sequence 1, with entry station 1 (row
// 901) and exit station 2 (row 902) on it, plus the two test products, and the page already opened
// on the line.
class StationEditorTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        ProcessesTest::SetUp();
        // addProcess returns the new row's id, which the station rows below point at through
        // id_linha_producao_processo.
        process = addProcess(2, 1);
        // Station 1 feeds the process; station 2 takes from it.
        exec(QStringLiteral("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, "
                            "id_linha_producao_processo, tipo, id_parametro_balanca) values (901, %1, 'E', 1), (902, %1, 'S', 2)")
                 .arg(process));
        // The "T-" codes let the product lookup's rows be filtered down to these two among the
        // demo plant's own products.
        exec(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida) "
                            "values (8801, 'T-01', 'Produto de Teste 1', 'KG'), (8802, 'T-02', 'Produto de Teste 2', 'UN')"));
        ASSERT_TRUE(showActive(page));
        // Called after the inserts so that abre reads the process and its stations; other tests
        // call it again after writing rows for the same reason.
        page.abre(line);
    }
    void TearDown() override
    {
        TF_PesquisaGlobal5::releaseShared();
        ProcessesTest::TearDown();
    }
    /// Runs `step` in the station editor on the process's entry station.
    void onEntryStation(const std::function<void(TF_LinhaProducaoDetalheProcessoTerminal &)> &step)
    {
        // Steps are queued in the order the windows open: the process editor's button opens the
        // station editor, which runs `step`, and B_Sair then closes the process editor. The click
        // on B_AlteraProcesso, made after both are queued, opens the editor on the line's only
        // process.
        modals.inWindow<TF_LinhaProducaoDetalheProcesso>([](TF_LinhaProducaoDetalheProcesso &d) {
            d.B_AlteraTerminalEntrada->click();
            d.B_Sair->click();
        });
        modals.inWindow<TF_LinhaProducaoDetalheProcessoTerminal>(step);
        page.B_AlteraProcesso->click();
    }
    /// Types a code into the station's edit and leaves it.
    static void typeStation(TF_LinhaProducaoDetalheProcessoTerminal &t, const QString &code)
    {
        t.Estacao->edit()->setFocus();
        t.Estacao->edit()->selectAll();
        // keyClicks with an empty string types nothing, so without the Backspace the selected old
        // code would stay in the edit.
        if (code.isEmpty())
            QTest::keyClick(t.Estacao->edit(), Qt::Key_Backspace);
        QTest::keyClicks(t.Estacao->edit(), code);
        // Tab moves the focus out of the edit, which is when the typed code is checked.
        QTest::keyClick(t.Estacao->edit(), Qt::Key_Tab);
    }

    ProcessesPage page;
    int process = 0;
};

}  // namespace

TEST_F(StationEditorTest, TypedStationsAreCheckedAgainstTheStationsOfTheSameType)
{
    // An answer is queued only for refused cases, so a message that should not appear shows up in
    // the asked count instead of being answered.
    const QString refused = QStringLiteral("Estação não cadastrada no Sistema ou já cadastrada para este processo!");
    const struct {
        const char *name;
        QString code;
        bool accepted;
        double remembered;  // vIdParametroBalancaOld afterwards
    } cases[] = {
        {"the station already on the row, taken without a query", QStringLiteral("1"), true, 1},
        {"a station used by the process with the other type", QStringLiteral("2"), true, 2},
        {"an unknown station", QStringLiteral("999"), false, 0},
        {"back to the row's own station: used with this type now", QStringLiteral("1"), false, 0},
        {"no station", QString(), true, 0},
    };
    // The cases run in order on one editor, each from the state the last one left:
    // vIdParametroBalancaOld starts at 1, so "1" is taken; "2" is used by this process only as
    // exit ('S') and is accepted for this entry row; "999" is refused and clears it to 0; "1" then
    // no longer matches the remembered 0, so the lookup runs, finds row 901 using station 1 as
    // entry, and refuses it; an empty code is accepted with 0.
    onEntryStation([&](TF_LinhaProducaoDetalheProcessoTerminal &t) {
        EXPECT_EQ(t.vIdParametroBalancaOld, 1);
        EXPECT_EQ(t.DBTextNomeAlias->text(), QStringLiteral("Balança Desossa 1"));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Counting before and after each code means an accepted code must ask nothing and a
            // refused one exactly one message.
            const int before = int(modals.asked().size());
            if (!c.accepted)
                modals.answerMessage(QMessageBox::Ok, refused);
            typeStation(t, c.code);
            EXPECT_EQ(int(modals.asked().size()), before + (c.accepted ? 0 : 1));
            EXPECT_EQ(t.vIdParametroBalancaOld, c.remembered);
            // The station's name label is blank exactly when no station is remembered.
            EXPECT_EQ(t.DBTextEstacao->text().isEmpty(), c.remembered == 0);
        }
        // Answering No to "Deseja gravar" drops every change made above, so row 901 still holds
        // station 1; the helper returns the selected value as an int, here the station id rather
        // than a count.
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
        t.B_Sair->click();
    });
    EXPECT_EQ(count(QStringLiteral("select id_parametro_balanca from korva_pcp.linha_producao_proc_terminal where "
                                   "id_linha_producao_proc_term = 901")),
              1);
}

TEST_F(StationEditorTest, ProductsOfAStationAreWrittenAtOnce)
{
    onEntryStation([&](TF_LinhaProducaoDetalheProcessoTerminal &t) {
        // Queued before the click on B_IncluiProdutos that opens the lookup; filtering on "T-"
        // leaves just the two test products, and T-02 is picked.
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &p) {
            EXPECT_EQ(rows(*p.Query, QStringLiteral("Código")).filter(QStringLiteral("T-")),
                      (QStringList{QStringLiteral("T-01"), QStringLiteral("T-02")}));
            p.Query->locate(QStringLiteral("Código"), db::Value(QStringLiteral("T-02")));
            p.B_OK->click();
        });
        t.B_IncluiProdutos->click();
        // Checked while the editor is still open and without B_Grava: the product row is written
        // as soon as it is picked.
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_proc_terminal_produto where "
                                       "id_linha_producao_proc_term = 901 and sequencial_produto = 8802")),
                  1);
        EXPECT_EQ(rows(*t.Q_Produtos, QStringLiteral("DESCRICAO")), QStringList{QStringLiteral("Produto de Teste 2")});
        // The product on the station is not offered again.
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &p) {
            // T-02 is already on station 901, so only T-01 is left to offer.
            EXPECT_EQ(rows(*p.Query, QStringLiteral("Código")).filter(QStringLiteral("T-")), QStringList{QStringLiteral("T-01")});
            p.B_Cancela->click();
        });
        t.B_IncluiProdutos->click();
        // The delete asks for confirmation first; Yes removes the selected product from
        // Q_Produtos.
        modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir o(s) registro(s) selecionado(s)?"));
        t.B_ExcluiProdutos->click();
        EXPECT_TRUE(t.Q_Produtos->isEmpty());
        t.B_Sair->click();
    });
    // After leaving, with no "Deseja gravar" answer queued, the table is empty again, so the
    // delete was written at once as well.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_proc_terminal_produto")), 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(StationEditorTest, ANewStationTakesTheTypeOfItsTabAndIsWrittenWithTheProcess)
{
    // The click on B_IncluiTerminalSaida opens the station editor queued below and returns after
    // it saves; the exit list then holds the new station 1 and the existing 2, each with no
    // products.
    modals.inWindow<TF_LinhaProducaoDetalheProcesso>([&](TF_LinhaProducaoDetalheProcesso &d) {
        d.PageControlTerminais->setCurrentWidget(d.TabSaida);
        d.B_IncluiTerminalSaida->click();
        EXPECT_EQ(rows(*d.Q_Terminais, QStringLiteral("ID_PARAMETRO_BALANCA")).join(u','), QStringLiteral("1,2"));
        EXPECT_EQ(rows(*d.Q_Terminais, QStringLiteral("QUANTIDADE_PRODUTOS")).join(u','), QStringLiteral("0,0"));
        modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir o(s) registro(s) selecionado(s)?"));
        // Selects the existing exit row 902 (station 2) so that B_ExcluiTerminalSaida removes it,
        // confirmed with Yes.
        d.Q_Terminais->locate(QStringLiteral("ID_PARAMETRO_BALANCA"), db::Value::int32(2));
        d.B_ExcluiTerminalSaida->click();
        d.B_Sair->click();
    });
    modals.inWindow<TF_LinhaProducaoDetalheProcessoTerminal>([&](TF_LinhaProducaoDetalheProcessoTerminal &t) {
        // The new row's TIPO is 'S' because it was added from the exit tab.
        EXPECT_EQ(t.MainTable->field(QStringLiteral("TIPO")).asString(), QStringLiteral("S"));
        // Station 1 is used by this process only with type 'E', so as an exit it is accepted.
        typeStation(t, QStringLiteral("1"));
        EXPECT_EQ(t.DBTextNomeAlias->text(), QStringLiteral("Balança Desossa 1"));
        t.B_Grava->click();
    });
    // Opens the process editor, which runs both queued steps in turn.
    page.B_AlteraProcesso->click();
    // One entry row and one exit row are left, both on station 1; ordering by tipo gives "E1" then
    // "S1".
    EXPECT_EQ(column(QStringLiteral("select tipo || id_parametro_balanca from korva_pcp.linha_producao_proc_terminal "
                                    "order by tipo")),
              (QStringList{QStringLiteral("E1"), QStringLiteral("S1")}));
    EXPECT_EQ(rows(*page.Q_TerminaisSaida, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringList{QStringLiteral("1")});
}
