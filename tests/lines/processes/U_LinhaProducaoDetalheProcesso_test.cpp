// The process editor: its save checks in order, the weighing codes taken from the texts,
// the duplicate-process check, the process and warehouse look-ups, and the stations of
// the process by type.
#include "framework/C_PesquisaGlobal5.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"
#include "lines/processes/processes_page.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

// The page is opened on the empty test line; each test queues its editor steps before the page
// button that opens the editor.
class ProcessEditorTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        ProcessesTest::SetUp();
        ASSERT_TRUE(showActive(page));
        page.abre(line);
    }
    void TearDown() override
    {
        TF_PesquisaGlobal5::releaseShared();
        ProcessesTest::TearDown();
    }
    /// The next modal is the process editor: `step` runs in it.
    void editor(const std::function<void(TF_LinhaProducaoDetalheProcesso &)> &step)
    {
        // Only queues `step`; the editor opens on the next click of B_IncluiProcesso or
        // B_AlteraProcesso.
        modals.inWindow<TF_LinhaProducaoDetalheProcesso>(step);
    }
    QString stored(const QString &column, int process)
    {
        // The column text goes into the SQL unchanged, so an expression such as
        // nvl(codigo_almoxarifado, 0) also works; a null result comes back as an empty string.
        return value(QStringLiteral("select %1 from korva_pcp.linha_producao_processo where id_linha_producao = %2 and id_processo = %3")
                         .arg(column)
                         .arg(line)
                         .arg(process))
            .toString();
    }

    ProcessesPage page;
};

}  // namespace

TEST_F(ProcessEditorTest, SaveChecksRunInOrderAndKeepTheEditorOpen)
{
    const struct {
        const char *name;
        std::function<void(TF_LinhaProducaoDetalheProcesso &)> fill;
        QString message;
    } cases[] = {
        {"no sequence (and no process: the sequence is told first)",
         [](TF_LinhaProducaoDetalheProcesso &d) { d.MainTable->field(QStringLiteral("SEQUENCIA")).clear(); },
         QStringLiteral("Atenção! É obrigatório informar uma sequência!")},
        {"no process", [](TF_LinhaProducaoDetalheProcesso &) {}, QStringLiteral("Atenção! É obrigatório informar um Processo!")},
        {"no group",
         [](TF_LinhaProducaoDetalheProcesso &d) {
             d.MainTable->field(QStringLiteral("ID_PROCESSO")).setAsInteger(3);
             d.MainTable->field(QStringLiteral("AGRUPAR")).clear();
         },
         QStringLiteral("Atenção! O campo Agrupar deve ser preenchido!")},
    };
    // Each case starts from a new row's defaults (a sequence, group "A", no process) and changes
    // only what it needs, so exactly one check fails first: with the sequence cleared, the
    // sequence message comes and the missing process is never told.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        editor([&](TF_LinhaProducaoDetalheProcesso &d) {
            c.fill(d);
            d.B_Grava->click();
            stayed = d.isVisible();
            d.B_Sair->click();
        });
        // Queued after the editor step but before the click that opens it: the failed save shows
        // the check's message (Ok), then leaving the unsaved row asks "Deseja gravar" (No).
        modals.answerMessage(QMessageBox::Ok, c.message);
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
        page.B_IncluiProcesso->click();
        // A failed check keeps the editor open; it closes only through B_Sair.
        EXPECT_TRUE(stayed);
    }
    // No case wrote a row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao_processo")), 0);
}

TEST_F(ProcessEditorTest, WeighingCodesComeFromTheTexts)
{
    addProcess(2, 1);
    // The row written by addProcess is seen only after abre reads the line again.
    page.abre(line);
    const struct {
        QString text;
        const char *code;
    } cases[] = {{QStringLiteral("AUTOMÁTICA"), "A"}, {QStringLiteral("Automática"), "A"}, {QStringLiteral("automática"), "A"},
                 {QStringLiteral("aUtOmAtIcA"), "A"}, {QStringLiteral("MANUAL"), "M"}, {QStringLiteral("Auto"), "M"},
                 {QString(), "M"}};
    // Only a case-insensitive match of "AUTOMÁTICA" gives 'A'; "Auto" and an empty text both give
    // 'M'. Each round saves and reopens the same row, so every case overwrites the last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        editor([&](TF_LinhaProducaoDetalheProcesso &d) {
            d.MainTable->field(QStringLiteral("DESCRICAO_ENTRADA")).setAsString(c.text);
            d.MainTable->field(QStringLiteral("DESCRICAO_SAIDA")).setAsString(c.text);
            d.B_Grava->click();
        });
        page.B_AlteraProcesso->click();
        EXPECT_EQ(stored(QStringLiteral("pesagem_entrada"), 2), QLatin1String(c.code));
        EXPECT_EQ(stored(QStringLiteral("pesagem_saida"), 2), QLatin1String(c.code));
    }
    // Typed into the drop-down, the text turns upper case and counts the same.
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        d.DBComboEntrada->setFocus();
        d.DBComboEntrada->lineEdit()->selectAll();
        QTest::keyClicks(d.DBComboEntrada->lineEdit(), QStringLiteral("automatica"));
        EXPECT_EQ(d.DBComboEntrada->currentText(), QStringLiteral("AUTOMATICA"));
        d.B_Grava->click();
    });
    page.B_AlteraProcesso->click();
    // The unaccented "AUTOMATICA" also stores 'A', and the page then shows the text for that code,
    // "Automática", not the typed text.
    EXPECT_EQ(stored(QStringLiteral("pesagem_entrada"), 2), QStringLiteral("A"));
    EXPECT_EQ(page.Q_Processos->field(QStringLiteral("DESCRICAO_ENTRADA")).asString(), QStringLiteral("Automática"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(ProcessEditorTest, TheDuplicateCheckRunsOnlyWhenTheProcessChanges)
{
    addProcess(1, 1);
    addProcess(2, 2);
    page.abre(line);
    // last() makes B_AlteraProcesso open process 2, the row with sequence 2.
    page.Q_Processos->last();  // process 2
    // Unchanged process: saved, although the line has it (the check would find the row itself).
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        d.DBEditAgrupar->setFocus();
        d.DBEditAgrupar->selectAll();
        QTest::keyClicks(d.DBEditAgrupar, QStringLiteral("b"));
        d.B_Grava->click();
    });
    page.B_AlteraProcesso->click();
    // The typed "b" is stored as "B".
    EXPECT_EQ(stored(QStringLiteral("agrupar"), 2), QStringLiteral("B"));
    // No message at all: with the process unchanged, the duplicate check did not run.
    EXPECT_TRUE(modals.messages().isEmpty());

    // Changed to a process the line has: refused.
    page.Q_Processos->last();
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        d.Processo->edit()->setFocus();
        d.Processo->edit()->selectAll();
        // Replaces 2 with 1, which the first row already holds; the save is refused, the editor
        // stays, and focus goes back to the process code.
        QTest::keyClicks(d.Processo->edit(), QStringLiteral("1"));
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Processo->edit()->hasFocus());
        d.B_Sair->click();
    });
    modals.answerMessage(QMessageBox::Ok, QStringLiteral("Atenção! Este processo já está cadastrado para esta linha de produção!"));
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    page.B_AlteraProcesso->click();
    // A new row with a process of the line: refused as well.
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        // The new row's process edit starts empty, so the code is typed without selecting first.
        QTest::keyClicks(d.Processo->edit(), QStringLiteral("2"));
        d.B_Grava->click();
        d.B_Sair->click();
    });
    modals.answerMessage(QMessageBox::Ok, QStringLiteral("Atenção! Este processo já está cadastrado"));
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    page.B_IncluiProcesso->click();
    // Still only the two original rows, in sequence order; neither refusal wrote anything.
    EXPECT_EQ(column(QStringLiteral("select id_processo from korva_pcp.linha_producao_processo order by sequencia")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(ProcessEditorTest, AProcessOrWarehouseNotRegisteredGoesToTheErrorDialog)
{
    // 99 is refused on Tab: the focus stays and the description stays null. 4 then replaces it,
    // and moving the focus to the warehouse runs the lookup that fills in its name. The unknown
    // warehouse 777 is refused the same way and clears CODIGO_ALMOXARIFADO.
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        QTest::keyClicks(d.Processo->edit(), QStringLiteral("99"));
        QTest::keyClick(d.Processo->edit(), Qt::Key_Tab);
        EXPECT_TRUE(d.Processo->edit()->hasFocus());
        EXPECT_TRUE(d.MainTable->field(QStringLiteral("DESCRICAO_PROCESSO")).isNull());
        d.Processo->edit()->selectAll();
        QTest::keyClicks(d.Processo->edit(), QStringLiteral("4"));
        d.Almoxarifado->edit()->setFocus();
        EXPECT_EQ(d.Processo->description()->text(), QStringLiteral("Embalagem Primária"));
        d.Almoxarifado->edit()->selectAll();
        QTest::keyClicks(d.Almoxarifado->edit(), QStringLiteral("777"));
        QTest::keyClick(d.Almoxarifado->edit(), Qt::Key_Tab);
        EXPECT_TRUE(d.MainTable->field(QStringLiteral("CODIGO_ALMOXARIFADO")).isNull());
        EXPECT_TRUE(d.Almoxarifado->edit()->hasFocus());
        // The save goes through even though the warehouse is empty.
        d.B_Grava->click();
    });
    page.B_IncluiProcesso->click();
    // Both refusals reached the fixture's failure handler, in order and with their trailing
    // spaces, and no message box was asked.
    EXPECT_EQ(failures, (QStringList{QStringLiteral("Processo não cadastrado no sistema! Por favor, verifique! "),
                                     QStringLiteral("Almoxarifado não cadastrado no Sistema! Por favor, verifique! ")}));
    // nvl maps the null warehouse to 0: the refused code cleared the kWarehouse default the new
    // row started with.
    EXPECT_EQ(stored(QStringLiteral("nvl(codigo_almoxarifado, 0)"), 4), QStringLiteral("0"));
}

TEST_F(ProcessEditorTest, TheWarehouseLookupOffersTheLineCompanysWarehouses)
{
    // Of the three warehouses only 9011 is both active and of company 1, the company newLine gave
    // the test line.
    exec(QStringLiteral("insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values "
                        "(9011, 1, 'Insumos de Testes', 1), (9012, 2, 'Outra Empresa', 1), (9013, 1, 'Desativado', 0)"));
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        QTest::keyClicks(d.Processo->edit(), QStringLiteral("4"));
        // Queued before the warehouse button's click below opens the lookup; 9011 is then picked
        // and its name shown.
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &p) {
            const QStringList offered = rows(*p.Query, QStringLiteral("Código"));
            EXPECT_TRUE(offered.contains(QStringLiteral("9011")));
            EXPECT_FALSE(offered.contains(QStringLiteral("9012")));
            EXPECT_FALSE(offered.contains(QStringLiteral("9013")));
            p.Query->locate(QStringLiteral("Código"), db::Value::int32(9011));
            p.B_OK->click();
        });
        d.Almoxarifado->button()->click();
        EXPECT_EQ(d.Almoxarifado->description()->text(), QStringLiteral("Insumos de Testes"));
        d.B_Grava->click();
    });
    page.B_IncluiProcesso->click();
    EXPECT_EQ(stored(QStringLiteral("codigo_almoxarifado"), 4), QStringLiteral("9011"));
}

TEST_F(ProcessEditorTest, TheStationLookupLeavesOutStationsUsedWithTheSameType)
{
    const int process = addProcess(2, 1);
    exec(QStringLiteral("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, id_linha_producao_processo, "
                        "tipo, id_parametro_balanca) values (901, %1, 'E', 1)")
             .arg(process));
    page.abre(line);
    QStringList entry;
    QStringList exit;
    // A new station row of each tab: what its lookup offers.
    const auto offered = [&](QStringList &into) {
        modals.inWindow<TF_LinhaProducaoDetalheProcessoTerminal>([&](TF_LinhaProducaoDetalheProcessoTerminal &t) {
            t.Estacao->button()->click();
            t.B_Sair->click();
        });
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &p) {
            into = rows(*p.Query, QStringLiteral("Código"));
            p.B_Cancela->click();
        });
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    };
    editor([&](TF_LinhaProducaoDetalheProcesso &d) {
        // The entry tab is current at first, and Q_Terminais holds the stations of the current
        // tab's type.
        EXPECT_EQ(d.PageControlTerminais->currentWidget(), d.TabEntrada);
        EXPECT_EQ(rows(*d.Q_Terminais, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringList{QStringLiteral("1")});
        offered(entry);
        d.B_IncluiTerminalEntrada->click();
        d.PageControlTerminais->setCurrentWidget(d.TabSaida);
        // After switching to the exit tab, Q_Terminais holds the exit stations, of which there are
        // none.
        EXPECT_TRUE(d.Q_Terminais->isEmpty());
        offered(exit);
        d.B_IncluiTerminalSaida->click();
        d.B_Sair->click();
    });
    page.B_AlteraProcesso->click();
    EXPECT_FALSE(entry.isEmpty());
    EXPECT_FALSE(entry.contains(QStringLiteral("1")));
    EXPECT_TRUE(exit.contains(QStringLiteral("1")));
    // Exit offers entry's list plus station 1, the one station already used with type 'E'.
    EXPECT_EQ(exit.size(), entry.size() + 1);
}
