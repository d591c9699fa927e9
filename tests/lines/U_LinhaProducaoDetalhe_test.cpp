// The line's detail window: the header of a changed line, the dependency rules between its
// settings, each lookup (a value chosen in the dialog, a typed value not found, the dialog
// cancelled), the users of the line with their shift rules, the page list, and the pages
// of the line's processes, indicators and inputs accounting inside the window.
#include "lines_fixture.h"
#include "framework/C_PesquisaGlobal5.h"
#include "lines/check_column_delegate.h"
#include "lines/choice_column_delegate.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/indicators_page.h"
#include "lines/processes/inputs_accounting_grid.h"
#include "lines/processes/processes_page.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/lazy_page.h"
#include "platform/ui/radio_group.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Fixture for the detail-window tests, built on LinesTest. It adds two helpers: one queues an
// answer for the search dialog, the other reads whether a page's tab is visible.
class DetalheTest : public LinesTest {
protected:
    /// The dialog's next step: search `text`, letter case as typed (a search finding one row
    /// closes with it).
    void chooseInLookup(const QString &text)
    {
        // The handler is queued, not run. It fires when the next TF_PesquisaGlobal5 window opens,
        // so this helper must be called before the click that opens the dialog. The text is
        // captured by value because the lambda runs after this function has returned.
        modals.inWindow<TF_PesquisaGlobal5>([text](TF_PesquisaGlobal5 &dialog) {
            // The match mode is picked before any text is typed, so the search triggered by Return
            // already runs in that mode.
            dialog.RadioIdentico->setChecked(true);
            dialog.Word_Search->setFocus();
            dialog.Word_Search->setText(text);
            // Return starts the search. A text that matches more than one row does not close the
            // dialog by itself, so each search string in these tests is chosen to hit a single
            // row.
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        });
    }
    // Checks the tab's visibility flag, not whether the page is the current one, so a hidden page
    // stays hidden even after setCurrentWidget. A widget that is not a page of PageControl1 gives
    // index -1, which Qt reports as not visible.
    static bool tabShown(TF_LinhaProducaoDetalhe &d, QWidget *page)
    {
        return d.PageControl1->isTabVisible(d.PageControl1->indexOf(page));
    }
};

// The demo plant's first deboning line of each company comes with processes, indicators
// and inputs accounting rows; cost accounting is on and the lines have production steps.
class ChildPagesTest : public DetalheTest {
protected:
    // The base SetUp runs first so the database and the list exist before these updates touch
    // them.
    void SetUp() override
    {
        DetalheTest::SetUp();
        // Without cost accounting the accounting page is hidden, and the inputs-accounting grid
        // lives on that page.
        exec(QStringLiteral("update korva.config_korva set utiliza_ctb_custo = 1"));
        // No where clause, so every line gets production steps and the processes tab is shown for
        // whichever line is opened.
        exec(QStringLiteral("update korva_pcp.linha_producao set possui_etapas_producao = 1"));
    }
    /// The lowest ("min") or highest ("max") line that has processes.
    int lineWithProcesses(const char *which)
    {
        // `which` is pasted into the SQL as the aggregate's name, so only "min" or "max" make
        // sense here. count() just reads back the single integer the query returns.
        return count(QStringLiteral("select %1(id_linha_producao) from korva_pcp.linha_producao_processo").arg(QLatin1String(which)));
    }
    int rowsOf(const char *table, int line)
    {
        // Both the table name and the line id are pasted into the SQL text. `table` must therefore
        // name a korva_pcp table that has an id_linha_producao column.
        return count(QStringLiteral("select count(*) from korva_pcp.%1 where id_linha_producao = %2").arg(QLatin1String(table)).arg(line));
    }
    /// The entry weighing of the demo line's packing step, which follows the deboning step's
    /// automatic exit in the same group: automatic lets the window close, manual does not.
    void packingEntry(int line, bool automatic)
    {
        // Only the row with sequencia 3 is changed. 'A' marks the entry weighing as automatic and
        // 'M' as manual. The change goes straight to the database, even while a window on the line
        // is open.
        exec(QStringLiteral("update korva_pcp.linha_producao_processo set pesagem_entrada = '%1' where id_linha_producao = %2 "
                            "and sequencia = 3")
                 .arg(automatic ? QStringLiteral("A") : QStringLiteral("M"))
                 .arg(line));
    }
    // Compared word for word with the message the window shows, so it must match that text
    // exactly.
    const QString closeWarning = QStringLiteral("Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário "
                                                "ter um processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.");
};

}  // namespace

TEST_F(DetalheTest, AChangedLineKeepsCompanyAndPlantCodeAndStartsInTheDescription)
{
    inLine(9, [&](TF_LinhaProducaoDetalhe &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes Linha de Produção"));
        EXPECT_FALSE(d.Empresa->edit()->isEnabled());
        EXPECT_FALSE(d.Empresa->button()->isEnabled());
        EXPECT_FALSE(d.DBEditCodigoFabrica->isEnabled());
        EXPECT_TRUE(d.DBEditDescricao->hasFocus());
        EXPECT_EQ(d.Empresa->description()->text(), QStringLiteral("Frigodemo Filial Oeste"));
        EXPECT_EQ(d.AlmoxarifadoProducao->description()->text(), QStringLiteral("Câmara Fria Oeste"));
        EXPECT_EQ(d.PageControl1->currentWidget(), d.TabGeral);
        // Nothing was edited, so leaving raises no question. The check after the window closes
        // relies on that.
        d.B_Sair->click();
    });
    EXPECT_TRUE(modals.messages().isEmpty());
}

// Each row pairs a radio item of the process type with whether the five dependent settings are
// shown or enabled. For example, item 1 ("M") enables only the same-date box and shows only the
// slaughter-type panel.
TEST_F(DetalheTest, TheProcessTypeDecidesWhichSettingsApply)
{
    const struct {
        int item;  // D, M, T, I, B
        bool entryMode, sameDate, slaughterDays, slaughterType, cutMix;
    } cases[] = {
        {0, true, false, false, false, true},  {1, false, true, false, true, false}, {2, false, false, true, false, false},
        {3, true, false, false, false, false}, {4, false, false, false, false, false},
    };
    // The same-date flag is set first, so the test can see that leaving "M" for item 2 clears it.
    exec(QStringLiteral("update korva_pcp.linha_producao set data_producao_igual_program = 1 where id_linha_producao = 3"));
    inLine(3, [&](TF_LinhaProducaoDetalhe &d) {
        EXPECT_TRUE(d.caixa(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"))->isChecked());
        // The order of the rows matters. Item 1 is immediately followed by item 2, and that
        // transition is what the checks after the loop look at.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.item);
            d.DBRadioGroupTipoProcesso->button(c.item)->click();
            // Shown or hidden by the rule (the page holding them may not be the current one).
            EXPECT_EQ(!d.Panel_FormaEntrada->isHidden(), c.entryMode);
            EXPECT_EQ(d.caixa(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"))->isEnabled(), c.sameDate);
            EXPECT_EQ(!d.LabelDiasAbate->isHidden(), c.slaughterDays);
            // The days edit is judged by its container, because the container is what gets hidden
            // while the edit itself keeps its own flag.
            EXPECT_EQ(!d.DBEditDiasAbate->parentWidget()->isHidden(), c.slaughterDays);
            EXPECT_EQ(!d.Panel_TipoAbate->isHidden(), c.slaughterType);
            EXPECT_EQ(d.caixa(QStringLiteral("UTILIZA_MIX_CORTE"))->isEnabled(), c.cutMix);
        }
        // Leaving "Abate/Miúdos" switched "Data de Produção Igual ..." off.
        EXPECT_EQ(field(d, "DATA_PRODUCAO_IGUAL_PROGRAM").asInteger(), 0);
        EXPECT_FALSE(d.caixa(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"))->isChecked());

        // The radio goes back to "D" first, then the field is overwritten to "I" behind the
        // radio's back. Ticking cut mix then writes "D" back into the field and moves the radio to
        // item 0, even though the field no longer said "D".
        d.DBRadioGroupTipoProcesso->button(0)->click();
        set(d, "TIPO_PROCESSO", db::Value(QStringLiteral("I")));
        d.caixa(QStringLiteral("UTILIZA_MIX_CORTE"))->click();
        EXPECT_EQ(field(d, "TIPO_PROCESSO").asString(), QStringLiteral("D"));
        EXPECT_EQ(d.DBRadioGroupTipoProcesso->itemIndex(), 0);
        closeDiscarding(d);
    });
}

// A chain of three settings: the barcode search needs order selection, and the entry layout needs
// the barcode search.
TEST_F(DetalheTest, OrderSelectionBarcodeSearchAndItsLabelLayoutFollowEachOther)
{
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        QCheckBox *select = d.caixa(QStringLiteral("PERMITE_SELECIONAR_OP"));
        QCheckBox *barcode = d.caixa(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"));
        EXPECT_FALSE(barcode->isEnabled());
        EXPECT_FALSE(d.LayoutEntrada->edit()->isEnabled());
        select->click();
        EXPECT_TRUE(barcode->isEnabled());
        barcode->click();
        EXPECT_TRUE(d.LayoutEntrada->edit()->isEnabled());
        EXPECT_TRUE(d.LayoutEntrada->button()->isEnabled());
        // Leaving the edit runs the lookup. Key 501 fills the description next to it.
        typeAndLeave(d.LayoutEntrada->edit(), QStringLiteral("501"), d.DBEditDescricao);
        EXPECT_EQ(d.LayoutEntrada->description()->text(), QStringLiteral("Etiqueta de Entrada da Desossa"));

        select->click();  // off: the barcode search goes, and with it the layout
        EXPECT_FALSE(barcode->isEnabled());
        EXPECT_FALSE(barcode->isChecked());
        EXPECT_EQ(field(d, "LOCALIZA_OP_SAID_PROD_CODBARRA").asInteger(), 0);
        EXPECT_TRUE(field(d, "ID_LAYOUT_ETQ_ENTRADA_DESOSSA").isNull());
        EXPECT_TRUE(field(d, "DESCRICAO_ETIQUETA").isNull());
        EXPECT_FALSE(d.LayoutEntrada->edit()->isEnabled());
        d.B_Sair->click();  // every setting is back as it was: nothing to ask
    });
    EXPECT_TRUE(failures.empty());
}

// The lot and origin fields are cleared as soon as the box is unticked, not only when the line is
// saved.
TEST_F(DetalheTest, SwitchingRawMaterialGenerationOffEmptiesLotAndOriginAtOnce)
{
    // Raw material generation is switched on with a lot and an origin. The lot edit then shows the
    // lot number that id_parametro_lote points to, not the id itself.
    exec(QStringLiteral("update korva_pcp.linha_producao set gera_materia_prima_produto = 1, id_parametro_lote = 1, "
                        "id_procedencia = 2 where id_linha_producao = 1"));
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        EXPECT_EQ(d.Lote->edit()->text(), QStringLiteral("1001"));
        EXPECT_FALSE(d.Lote->edit()->isReadOnly());
        EXPECT_EQ(d.Procedencia->description()->text(), QStringLiteral("Compra de terceiros"));
        // The box was on, so this click turns generation off.
        d.caixa(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO"))->click();
        for (const char *column : {"NUMERO_LOTE", "DESCRICAO_LOTE", "ID_PROCEDENCIA", "DESCRICAO_PROCEDENCIA"})
            EXPECT_TRUE(field(d, column).isNull()) << column;
        EXPECT_EQ(d.Lote->edit()->text(), QString());
        EXPECT_TRUE(d.Lote->edit()->isReadOnly());
        EXPECT_FALSE(d.Procedencia->button()->isEnabled());
        closeDiscarding(d);
    });
}

TEST_F(DetalheTest, SettingsThatEnableOthersAndPagesThatFollowTheirBox)
{
    // The return of raw material starts on with movement type 2, so the movement lookup starts
    // enabled and already shows its description.
    exec(QStringLiteral("update korva_pcp.linha_producao set utiliza_retorno_materia_prima = 1, tp_mov_entrada_retorno_des = 2 "
                        "where id_linha_producao = 1"));
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        // Return of raw material: off disables and empties the movement type.
        EXPECT_TRUE(d.MovimentoRetorno->edit()->isEnabled());
        EXPECT_EQ(d.MovimentoRetorno->description()->text(), QStringLiteral("Retorno de Matéria-Prima ao Estoque"));
        d.caixa(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA"))->click();
        EXPECT_FALSE(d.MovimentoRetorno->edit()->isEnabled());
        EXPECT_TRUE(field(d, "TP_MOV_ENTRADA_RETORNO_DES").isNull());
        EXPECT_TRUE(field(d, "DESC_MOV_ENTRADA_RETORNO_DES").isNull());

        // Joint production enables its start date.
        EXPECT_FALSE(d.DBDateInicioConjunta->isEnabled());
        d.caixa(QStringLiteral("PRODUCAO_CONJUNTA"))->click();
        EXPECT_TRUE(d.DBDateInicioConjunta->isEnabled());

        // Manufacturing steps show the processes page.
        EXPECT_FALSE(tabShown(d, d.TabProcessos));
        // The tab appears as soon as the box is ticked, before anything is saved.
        d.caixa(QStringLiteral("POSSUI_ETAPAS_PRODUCAO"))->click();
        EXPECT_TRUE(tabShown(d, d.TabProcessos));

        // Slaughter-lot control: "Ativar" opens the group and switches the user's control off;
        // that control opens the default behaviour.
        QCheckBox *enable = d.caixa(QStringLiteral("LOTE_ABATE_ETIQUETA"));
        QCheckBox *userControl = d.caixa(QStringLiteral("LOTE_ABATE_ETIQUETA_OP"));
        EXPECT_FALSE(userControl->isEnabled());
        EXPECT_FALSE(d.DBRadioGroupComportamento->isEnabled());
        enable->click();
        EXPECT_TRUE(userControl->isEnabled());
        EXPECT_TRUE(d.caixa(QStringLiteral("LOTE_ABATE_ETIQUETA_OP_DESTINO"))->isEnabled());
        EXPECT_FALSE(d.DBRadioGroupComportamento->isEnabled());
        // The behaviour group opens only once both "Ativar" and the user's control are ticked.
        userControl->click();
        EXPECT_TRUE(d.DBRadioGroupComportamento->isEnabled());
        // Switching "Ativar" off and back on clears LOTE_ABATE_ETIQUETA_OP to 0 and leaves it at
        // 0. Re-enabling does not bring back the user's control, so the behaviour group stays
        // disabled.
        enable->click();
        enable->click();
        EXPECT_EQ(field(d, "LOTE_ABATE_ETIQUETA_OP").asInteger(), 0);
        EXPECT_FALSE(d.DBRadioGroupComportamento->isEnabled());
        closeDiscarding(d);
    });
}

// The cost-accounting setting is global (config_korva). The window reads it when the line is
// opened, so each case updates it before opening.
TEST_F(DetalheTest, WithoutCostAccountingThePageIsAbsent)
{
    const struct {
        int costAccounting;
        bool shown;
    } cases[] = {{1, true}, {0, false}};
    for (const auto &c : cases) {
        exec(QStringLiteral("update korva.config_korva set utiliza_ctb_custo = %1").arg(c.costAccounting));
        inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
            EXPECT_EQ(tabShown(d, d.TabContabilidade), c.shown);
            // UtilizaCtbCusto keeps the value read from config_korva, here 1 and then 0.
            EXPECT_EQ(d.UtilizaCtbCusto, c.costAccounting);
            // The other seven pages are shown whatever the setting is.
            for (QWidget *page : std::initializer_list<QWidget *>{d.TabGeral, d.TabMateriaPrima, d.TabLoteAbate, d.TabUsuarios, d.TabIndicadores,
                                  d.TabApiIntegracao, d.TabAutomacao})
                EXPECT_TRUE(tabShown(d, page)) << page->objectName().toStdString();
            d.B_Sair->click();
        });
    }
    // The window outlives each inLine call. Its tab count stays 9 after the case with accounting
    // off, so that page is hidden rather than removed.
    EXPECT_EQ(list->F_LinhaProducaoDetalhe->PageControl1->count(), 9);
}

// Each row drives one lookup through three paths: cancel the dialog, choose in the dialog, and
// type a key that does not exist. The kept/focus flags describe what the window does with the
// wrong key. For the cost object, typing "5" warns, keeps "5" in the edit and keeps the
// description of key 3. For the production warehouse, typing "13" empties both.
TEST_F(DetalheTest, EachLookupTakesTheChosenValueAndRefusesWhatItCannotFind)
{
    const auto rawMaterial = [](TF_LinhaProducaoDetalhe &d) {
        d.caixa(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO"))->click();
    };
    const struct {
        const char *name;
        std::function<FieldLookup *(TF_LinhaProducaoDetalhe &)> lookup;
        std::function<void(TF_LinhaProducaoDetalhe &)> prepare;
        const char *search;
        const char *keyColumn;
        const char *chosenKey;
        const char *chosenDescription;
        const char *typedWrong;
        const char *message;      // "" for none
        bool keyKept;             // the wrong value stays in the edit
        bool descriptionKept;     // the description of the value before stays
        bool focusBack;
    } cases[] = {
        {"cost object", [](auto &d) { return d.ObjetoCusto; }, {}, "Industrial", "CODIGO_OBJETO_CUSTO", "3", "Industrializados", "5",
         "Objeto de Custo inválido ou não cadastrado.", true, true, true},
        {"production warehouse", [](auto &d) { return d.AlmoxarifadoProducao; }, {}, "Expedi", "CODIGO_ALMOXARIFADO_PRODUCAO", "12",
         "Expedição", "13", "Almoxarifado não cadastrado ou inativo no Sistema!", false, false, true},
        {"warehouse address", [](auto &d) { return d.EnderecoAlmoxarifado; }, {}, "Congela", "ID_ENDERECO_ALMOXARIFADO", "102",
         "Túnel de Congelamento", "200",
         "Endereço almoxarifado não cadastrado ou não pertence ao Almoxarifado Produção informado!", true, false, true},
        {"entry label layout", [](auto &d) { return d.LayoutEntrada; },
         [](TF_LinhaProducaoDetalhe &d) {
             d.caixa(QStringLiteral("PERMITE_SELECIONAR_OP"))->click();
             d.caixa(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"))->click();
         },
         "Entrada", "ID_LAYOUT_ETQ_ENTRADA_DESOSSA", "501", "Etiqueta de Entrada da Desossa", "505", "Etiqueta não Cadastrada no Sistema!",
         true, true, true},
        {"return movement type", [](auto &d) { return d.MovimentoRetorno; },
         [](TF_LinhaProducaoDetalhe &d) { d.caixa(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA"))->click(); }, "Retorno",
         "TP_MOV_ENTRADA_RETORNO_DES", "2", "Retorno de Matéria-Prima ao Estoque", "3",
         "Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!", true, false, true},
        {"requisition movement type", [](auto &d) { return d.TipoMovimentacao; }, {}, "Requisição de Emb", "TIPO_MOVIMENTACAO_REQUISICAO",
         "4", "Requisição de Embalagens", "1", "Tipo Movimentação inválida ou não cadastrada.", false, false, true},
        {"inputs warehouse", [](auto &d) { return d.AlmoxarifadoInsumo; }, {}, "Almoxarifado de", "CODIGO_ALMOXARIFADO_INSUMO", "11",
         "Almoxarifado de Insumos", "21", "Almoxarifado inválido ou não cadastrado para essa empresa.", false, false, true},
        {"consumption account", [](auto &d) { return d.ContaConsumo; }, {}, "31010003", "CODIGO_CONTA_CONTABIL_CONSUMO", "5",
         "Consumo de Embalagens", "3101", "Conta Contabil não é de ultimo nível ou não cadastrada.", true, false, true},
        {"lot number", [](auto &d) { return d.Lote; }, rawMaterial, "Lote de reclass", "NUMERO_LOTE", "1002", "Lote de reclassificação",
         "2001", "ATENÇÃO! Lote não localizado. Por favor verfique.", true, false, false},
        {"origin", [](auto &d) { return d.Procedencia; }, rawMaterial, "3", "ID_PROCEDENCIA", "3", "Transferência entre unidades", "9",
         "ATENÇÃO! Procedência não localizada. Por favor verifique.", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(modals.asked().size());
        inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
            FieldLookup *lookup = c.lookup(d);
            if (c.prepare)
                c.prepare(d);
            // Walks up from the lookup to the page that holds it. A page's parent is the tab
            // widget's internal stack, whose parent is PageControl1. Making that page current lets
            // the lookup be clicked and take focus.
            for (QWidget *w = lookup; w; w = w->parentWidget()) {
                if (w->parentWidget() && w->parentWidget()->parentWidget() == d.PageControl1)
                    d.PageControl1->setCurrentWidget(w);
            }

            // Cancelled: nothing changes.
            const QString kept = field(d, c.keyColumn).asString();
            // The cancel handler is queued before the button opens the dialog.
            modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &dialog) { dialog.B_Cancela->click(); });
            lookup->button()->click();
            EXPECT_EQ(field(d, c.keyColumn).asString(), kept);

            // Chosen in the dialog.
            chooseInLookup(QString::fromUtf8(c.search));
            lookup->button()->click();
            EXPECT_EQ(field(d, c.keyColumn).asString(), QString::fromUtf8(c.chosenKey));
            EXPECT_EQ(lookup->description()->text(), QString::fromUtf8(c.chosenDescription));

            // Typed and not found.
            if (*c.message)
                modals.answerMessage(QMessageBox::Ok, QString::fromUtf8(c.message));
            typeAndLeave(lookup->edit(), QString::fromUtf8(c.typedWrong), d.DBEditDescricao);
            EXPECT_EQ(lookup->description()->text(), c.descriptionKept ? QString::fromUtf8(c.chosenDescription) : QString());
            EXPECT_EQ(lookup->edit()->text(), c.keyKept ? QString::fromUtf8(c.typedWrong) : QString());
            // A refused key either pulls focus back into the lookup's edit or leaves focus in the
            // description. Lot and origin are the two lookups that do not pull it back.
            if (c.focusBack) {
                // Focus is polled rather than read once, so a move that happens a little later
                // still counts.
                EXPECT_TRUE(waitUntil([&] { return lookup->edit()->hasFocus(); }));
            } else {
                EXPECT_TRUE(d.DBEditDescricao->hasFocus());
            }
            // The edit is emptied and left, so the window is closed with no unfound key in the
            // lookup.
            typeAndLeave(lookup->edit(), QString(), d.DBEditDescricao);
            closeDiscarding(d);
        });
        // Modal records for one case, in order: the detail window, the cancelled dialog, the
        // dialog with the choice, and the warning. So the warning sits at before + 3.
        ASSERT_GE(int(modals.asked().size()), before + 4) << c.name;  // window, cancel, choice, warning
        EXPECT_EQ(modals.asked()[size_t(before) + 3].text, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(failures.empty());
}

// The address is checked against the production warehouse, so an address typed while the warehouse
// is empty is refused and focus moves to the warehouse.
TEST_F(DetalheTest, AnAddressNeedsTheProductionWarehouseFirst)
{
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        set(d, "CODIGO_ALMOXARIFADO_PRODUCAO", {});
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Informe o Almoxarifado Produção!"));
        typeAndLeave(d.EnderecoAlmoxarifado->edit(), QStringLiteral("100"), d.DBEditDescricao);
        EXPECT_TRUE(waitUntil([&] { return d.AlmoxarifadoProducao->edit()->hasFocus(); }));
        closeDiscarding(d);
    });
    // Record 0 is the detail window itself, so the warning is record 1.
    EXPECT_EQ(modals.asked().at(1).caption, QStringLiteral("Atenção"));
}

// Users are written to usuario_linha_producao as soon as they are added, removed or edited in the
// grid, without saving the line. Shifts are only shown because this line has production shifts
// switched on.
TEST_F(DetalheTest, UsersAreAddedAndRemovedAtOnceAndKeepOneShiftUnlessManagers)
{
    exec(QStringLiteral("update korva_pcp.linha_producao set utiliza_turno_producao = 1 where id_linha_producao = 1"));
    QStringList offered;
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        d.PageControl1->setCurrentWidget(d.TabUsuarios);
        // Employees of the line's company with a database user, not yet on the line.
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &dialog) {
            for (int row = 0; row < dialog.Query->recordCount(); ++row)
                offered << dialog.Query->valueAt(row, 0).toText();
            // Moves the dialog's query to the wanted row in column 0, so OK takes that row.
            dialog.Query->locate(dialog.Query->field(0).fieldName(), db::Value(QStringLiteral("ACOSTA")));
            dialog.B_OK->click();
        });
        d.B_IncluiUsuario->click();
        EXPECT_EQ(d.Q_Usuarios->field(QStringLiteral("USUARIO")).asString(), QStringLiteral("ACOSTA"));
        // A new user starts with type 'O' and all four shift flags at 0.
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.usuario_linha_producao where usuario = 'ACOSTA' "
                                       "and id_linha_producao = 1 and tipo_usuario = 'O' and turno1 + turno2 + turno3 + turno4 = 0")),
                  1);

        // Visible columns: type and the shifts the plant has (1 to 3).
        EXPECT_FALSE(d.DBGridUsuarios->isColumnHidden(1));
        for (int shift = 1; shift <= 4; ++shift)
            EXPECT_EQ(d.DBGridUsuarios->isColumnHidden(1 + shift), shift == 4) << shift;

        auto *model = d.DBGridUsuarios->model();
        const int row = d.Q_Usuarios->recNo();
        // Concatenates the four flags in shift order. For example, "0100" means only shift 2.
        const auto shifts = [&] {
            return value(QStringLiteral("select turno1 || turno2 || turno3 || turno4 from korva_pcp.usuario_linha_producao "
                                        "where usuario = 'ACOSTA'")).toText();
        };
        d.TurnoColumn->toggle(model, model->index(row, 2));
        EXPECT_EQ(shifts(), QStringLiteral("1000"));
        // Ticking shift 2 while shift 1 is set moves the user to shift 2, so an 'O' user keeps a
        // single shift.
        d.TurnoColumn->toggle(model, model->index(row, 3));
        EXPECT_EQ(shifts(), QStringLiteral("0100"));
        model->setData(model->index(row, 1), QStringLiteral("G"));  // as the type's drop-down writes it
        // The signal is emitted by hand, because writing through the model alone does not run the
        // window's reaction to a type change.
        emit d.TipoUsuarioColumn->changed(model->index(row, 1));
        // Changing the type to "G" clears every shift. Toggling shift 3 afterwards still stores
        // "0000", so a "G" user gets no shift at all.
        EXPECT_EQ(shifts(), QStringLiteral("0000"));
        d.TurnoColumn->toggle(model, model->index(row, 4));
        EXPECT_EQ(shifts(), QStringLiteral("0000"));
        EXPECT_EQ(value(QStringLiteral("select tipo_usuario from korva_pcp.usuario_linha_producao where usuario = 'ACOSTA'")).toText(),
                  QStringLiteral("G"));

        // The first answer is No, so the first click must leave the row in place. The second
        // click, answered Yes, removes it from the table at once.
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja excluir o Registro?"));
        d.B_ExcluiUsuario->click();
        modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir o Registro?"));
        d.B_ExcluiUsuario->click();
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.usuario_linha_producao where usuario = 'ACOSTA'")), 0);

        // Without shifts the type and shift columns are hidden.
        d.caixa(QStringLiteral("UTILIZA_TURNO_PRODUCAO"))->setFocus();
        d.caixa(QStringLiteral("UTILIZA_TURNO_PRODUCAO"))->click();
        // The users tab is left and shown again, and only then are the columns checked. So the
        // layout is checked as the page presents itself afresh after the box was unticked.
        d.PageControl1->setCurrentWidget(d.TabGeral);
        d.PageControl1->setCurrentWidget(d.TabUsuarios);
        for (int column = 1; column <= 5; ++column)
            EXPECT_TRUE(d.DBGridUsuarios->isColumnHidden(column)) << column;
        closeDiscarding(d);
    });
    // SUPERVISOR, JPRADO and MSILVA are on the line; RLIMA and TSOUZA work for the branch only.
    EXPECT_EQ(offered, QStringList{QStringLiteral("ACOSTA")});
    EXPECT_TRUE(failures.empty());
}

// The new line has no row in the database yet, and adding a user needs one. The add therefore
// saves the line first and leaves it in Edit rather than Insert.
TEST_F(DetalheTest, AddingAUserToANewLineSavesTheLineFirst)
{
    inNewLine([&](TF_LinhaProducaoDetalhe &d) {
        // Company, description and plant code are filled first, because the save before the user
        // is added goes through the same checks as a normal save.
        typeAndLeave(d.Empresa->edit(), QStringLiteral("1"), d.DBEditDescricao);
        QTest::keyClicks(d.DBEditDescricao, QStringLiteral("Linha com operadores"));
        typeAndLeave(d.DBEditCodigoFabrica, QStringLiteral("001"), d.DBEditDescricao);
        d.PageControl1->setCurrentWidget(d.TabUsuarios);
        chooseInLookup(QStringLiteral("JPR"));
        d.B_IncluiUsuario->click();
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        d.B_Sair->click();
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao l join korva_pcp.usuario_linha_producao u "
                                   "on u.id_linha_producao = l.id_linha_producao where l.descricao = 'Linha com operadores' "
                                   "and u.usuario = 'JPRADO'")),
              1);
    // The join shows both the line and its user were stored, the user pointing at the new line's
    // id.
    EXPECT_TRUE(failures.empty());
}

// Languages 1, 2 and 3 each set the captions of the list, the detail window, one tab, one check
// box and the user grid's headers.
TEST_F(DetalheTest, TheWindowsSpeakTheSessionsLanguage)
{
    const struct {
        int language;
        const char *title, *list, *usersTab, *active, *userColumn, *firstShift;
    } cases[] = {
        {1, "Detalhes Linha de Produção", "Linha de Produção", "Usuários", "Ativa", "Usuário", "1º"},
        {2, "Detalles Línea de Producción", "Línea de Producción", "Usuarios", "Activa", "Usuario", "1º"},
        {3, "Production Line Details", "Production Line", "Users", "Active", "User", "1st"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        // From the second language on, the list window already shown is reused. Its title must
        // therefore follow the language switch without being rebuilt.
        TF_LinhaProducao &w = list ? *list : showList();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.list));
        inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->indexOf(d.TabUsuarios)), QString::fromUtf8(c.usersTab));
            EXPECT_EQ(d.caixa(QStringLiteral("ATIVA"))->text(), QString::fromUtf8(c.active));
            const auto *model = d.DBGridUsuarios->model();
            EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.userColumn));
            EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8(c.firstShift));
            d.B_Sair->click();
        });
    }
}

// The processes, indicators and inputs-accounting pages are built only when first shown. Line ids
// are the smallest and largest that have processes. The second line opens in the same window whose
// pages the first line already built, so those pages must reload to show the second line's rows.
TEST_F(ChildPagesTest, EachPageShowsTheRowsOfTheLineOpenedAndIsReadWhenFirstShown)
{
    const int lines[] = {lineWithProcesses("min"), lineWithProcesses("max")};
    ASSERT_NE(lines[0], lines[1]);
    bool first = true;
    for (int line : lines) {
        SCOPED_TRACE(line);
        ASSERT_GT(rowsOf("linha_producao_processo", line), 0);
        // The second line reuses the window whose pages the first one built.
        inLine(line, [&](TF_LinhaProducaoDetalhe &d) {
            if (first) {
                // These are checked only for the first line. By the second line the pages already
                // exist.
                EXPECT_EQ(d.TabProcessos->built(), nullptr);
                EXPECT_EQ(d.TabIndicadores->built(), nullptr);
                EXPECT_EQ(d.InsumosContabil->built(), nullptr);
            }
            d.PageControl1->setCurrentWidget(d.TabProcessos);
            ASSERT_NE(d.TabProcessos->built(), nullptr);
            EXPECT_TRUE(d.processos()->DBGridProcessos->isVisible());
            EXPECT_EQ(d.processos()->Q_Processos->recordCount(), rowsOf("linha_producao_processo", line));
            EXPECT_FALSE(d.processos()->Q_TerminaisSaida->isEmpty());
            d.PageControl1->setCurrentWidget(d.TabIndicadores);
            ASSERT_NE(d.TabIndicadores->built(), nullptr);
            EXPECT_TRUE(d.indicadores()->DBGridIndicadores->isVisible());
            EXPECT_EQ(d.indicadores()->Q_Indicadores->recordCount(), rowsOf("linha_producao_indicador", line));
            // The inputs-accounting grid is built when the accounting tab is shown, not as a tab
            // of its own.
            d.PageControl1->setCurrentWidget(d.TabContabilidade);
            ASSERT_NE(d.InsumosContabil->built(), nullptr);
            EXPECT_TRUE(d.insumos()->DBGridInsumos->isVisible());
            EXPECT_EQ(d.insumos()->Q_Insumos->recordCount(), rowsOf("linha_producao_contabil", line));
            d.B_Sair->click();
        });
        first = false;
    }
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_TRUE(failures.empty());
}

// With the packing entry set to manual, closing is refused with closeWarning. This happens both
// when the processes page was never built and when it was. Switching the row to automatic while
// the window is open lets the next close through, so the check reads the processes when the window
// closes.
TEST_F(ChildPagesTest, TheProcessesOfTheLineDecideWhetherTheWindowClosesPageShownOrNot)
{
    const int line = lineWithProcesses("min");
    for (const bool pageShown : {false, true}) {
        SCOPED_TRACE(pageShown);
        // Reset to manual on each pass, because the previous pass ended by switching it to
        // automatic.
        packingEntry(line, false);
        bool refused = false;
        inLine(line, [&](TF_LinhaProducaoDetalhe &d) {
            if (pageShown)
                d.PageControl1->setCurrentWidget(d.TabProcessos);
            EXPECT_EQ(d.TabProcessos->built() != nullptr, pageShown);
            modals.answerMessage(QMessageBox::Ok, closeWarning);
            d.B_Sair->click();
            // Still visible after Exit means the close was refused.
            refused = d.isVisible();
            packingEntry(line, true);
            d.B_Sair->click();
        });
        EXPECT_TRUE(refused);
        // The queued OK was consumed by the warning.
        EXPECT_EQ(modals.pending(), 0);
    }
    // Exactly one warning per pass, and none for the close that succeeded.
    EXPECT_EQ(modals.messages(), (QStringList{closeWarning, closeWarning}));
}

// A process needs the line's id to exist in the database. Opening the first process editor on a
// new line therefore saves the line first, with production steps on, and the editor shows that id.
TEST_F(ChildPagesTest, ANewLineIsSavedBeforeItsFirstProcessOpens)
{
    const int lines = count(QStringLiteral("select count(*) from korva_pcp.linha_producao"));
    inNewLine([&](TF_LinhaProducaoDetalhe &d) {
        typeAndLeave(d.Empresa->edit(), QStringLiteral("1"), d.DBEditDescricao);
        QTest::keyClicks(d.DBEditDescricao, QStringLiteral("Linha com etapas"));
        typeAndLeave(d.DBEditCodigoFabrica, QStringLiteral("001"), d.DBEditDescricao);
        d.caixa(QStringLiteral("POSSUI_ETAPAS_PRODUCAO"))->click();
        ASSERT_TRUE(tabShown(d, d.TabProcessos));
        d.PageControl1->setCurrentWidget(d.TabProcessos);
        ProcessesPage &page = *d.processos();
        EXPECT_TRUE(page.Q_Processos->isEmpty());
        const QString id = field(d, "ID_LINHA_PRODUCAO").asString();
        QString lineInEditor;
        modals.inWindow<TF_LinhaProducaoDetalheProcesso>([&](TF_LinhaProducaoDetalheProcesso &p) {
            lineInEditor = p.DBEditLinha->text();
            // Answering No when the process editor asks about saving closes it without adding a
            // process.
            modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
            p.B_Sair->click();
        });
        // The editor's handler is queued above, before this click opens it.
        page.B_IncluiProcesso->click();
        EXPECT_EQ(lineInEditor, id);
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao where id_linha_producao = %1 "
                                       "and possui_etapas_producao = 1").arg(id)),
                  1);
        closeDiscarding(d);
    });
    // The save made before the editor opened stays even though the window was then closed
    // discarding, so there is one more line.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao")), lines + 1);
    EXPECT_TRUE(failures.empty());
}
