// The detail window's page "Automação", driven as a user drives it: the supplier decides the
// panels and captions and, on a saved line, resets every automation setting; the two
// piece-count options exclude each other; the error-label layout follows "Imprimir Etiqueta
// de Erro"; the layout lookups list only new-format layouts; what is set is saved.
#include "lines_fixture.h"
#include "lines/automation_page.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

constexpr int kTorfresmaLine = 1;
constexpr int kAplipackLine = 2;
constexpr int kManualLine = 3;  // no conveyor
constexpr int kSerialLine = 6;

class AutomationPageTest : public LinesTest {
protected:
    /// Line 1 (Torfresma) with every automation setting filled.
    void fillTorfresmaLine()
    {
        // Every automation column is given a value, so the test can tell which ones a supplier
        // change resets. pre_etiqueta_qtd_produtos stays 0 because utiliza_pre_etq_quantidade is
        // 1, and the two piece-count options exclude each other.
        exec(QStringLiteral("update korva_pcp.linha_producao set host_automatizacao = '10.0.0.7', port_automatizacao = 4002, "
                            "timeout_pesagem = 2500, id_layout_pre_etq_produto = 502, id_layout_pre_etq_quantidade = 503, "
                            "id_layout_pre_etq_erro = 504, pre_etiqueta_linhaproducao = 'L1', imprime_etiqueta_erro = 1, "
                            "pre_etiqueta_saida_producao = 1, utiliza_pre_etq_quantidade = 1, pre_etiqueta_qtd_produtos = 0, "
                            "pre_etiqueta_idalfanumerico = 1 where id_linha_producao = 1"));
    }
    // The automation tab is made current on every call, so any helper or test can reach the page
    // without selecting the tab first.
    static AutomationPage &page(TF_LinhaProducaoDetalhe &d)
    {
        d.PageControl1->setCurrentWidget(d.TabAutomacao);
        return *d.Automacao;
    }
    /// The user picks a supplier in the drop-down by its description.
    static void chooseSupplier(TF_LinhaProducaoDetalhe &d, const QString &description)
    {
        QComboBox *combo = page(d).DBLookupComboBoxEsteira;
        const int index = combo->findText(description);
        // findText needs an exact match. A missing description fails fatally and returns from this
        // helper only, so the calling test records the failure.
        ASSERT_GE(index, 0) << description.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated; Qt emits it only for a user's choice. It is
        // emitted here so the page reacts as it does to a click in the list.
        emit combo->activated(index);  // what the drop-down's list does on a click
    }
    static QString timeoutCaption(AutomationPage &p)
    {
        // The caption is read from the ping label unless that label is hidden, and from the
        // weighing label otherwise.
        return p.LabelTimeoutPing->isHidden() ? p.LabelTimeoutPesagem->text() : p.LabelTimeoutPing->text();
    }
    // isHidden is used instead of isVisible. isVisible also needs every parent to be shown, but
    // isHidden reflects only the widget's own hidden flag.
    static bool shown(QWidget *w) { return !w->isHidden(); }
};

}  // namespace

TEST_F(AutomationPageTest, TheSupplierDecidesPanelsAndCaptionsAndASavedLineStartsOverWithANewOne)
{
    // chosen is the text picked in the drop-down and stored is what lands in
    // FORNECEDOR_ESTEIRA_AUTOMAT. reset says whether the automation settings are cleared, port and
    // host give the panels shown, and the last three fields give the expected timeout caption and
    // alphanumeric check box state.
    const struct {
        const char *chosen;
        const char *stored;  // "" for Null
        bool reset, port, host;
        const char *timeoutCaption;
        bool alphanumeric, alphanumericEnabled;
    } cases[] = {
        {"WR Automação", "WR Automação", true, true, false, "Timeout Pesagem", false, true},
        {"Aplipack", "Aplipack", true, true, true, "Timeout Ping", true, false},
        {"Asuan", "Asuan", true, false, false, "Timeout Pesagem", false, true},
        {"Conexão Balança/Leitor Serial", "Serial", true, false, false, "Timeout Pesagem", false, true},
        {"Nenhum", "", true, false, false, "Timeout Pesagem", false, true},
        {"Torfresma", "Torfresma", false, true, false, "Timeout Pesagem", true, true},  // the same again
    };
    // The line is filled once. Every case discards its changes, so each case reopens it with all
    // settings still filled.
    fillTorfresmaLine();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
            AutomationPage &p = page(d);
            // This check runs at the start of every case, so it also shows that the previous
            // case's discard left the stored settings alone.
            EXPECT_EQ(p.DBLookupComboBoxEsteira->currentText(), QStringLiteral("Torfresma"));
            EXPECT_EQ(p.LayoutEtiquetaErro->description()->text(), QStringLiteral("Etiqueta de Erro da Esteira"));
            chooseSupplier(d, QString::fromUtf8(c.chosen));

            // The drop-down text and the stored code can differ. "Conexão Balança/Leitor Serial"
            // is stored as "Serial", and "Nenhum" leaves the column null, which reads as an empty
            // string.
            EXPECT_EQ(field(d, "FORNECEDOR_ESTEIRA_AUTOMAT").asString(), QString::fromUtf8(c.stored));
            EXPECT_EQ(shown(p.pnlPorta), c.port);
            EXPECT_EQ(shown(p.pnlHost), c.host);
            EXPECT_EQ(timeoutCaption(p), QString::fromUtf8(c.timeoutCaption));
            EXPECT_TRUE(p.DBEditTimeout->isEnabled());
            EXPECT_EQ(p.DBCheckBoxIdAlfanumerico->isChecked(), c.alphanumeric);
            EXPECT_EQ(p.DBCheckBoxIdAlfanumerico->isEnabled(), c.alphanumericEnabled);
            // A reset nulls these seven columns. Choosing Torfresma again, the line's own
            // supplier, keeps them all.
            for (const char *column : {"HOST_AUTOMATIZACAO", "PORT_AUTOMATIZACAO", "TIMEOUT_PESAGEM", "ID_LAYOUT_PRE_ETQ_PRODUTO",
                                       "ID_LAYOUT_PRE_ETQ_QUANTIDADE", "ID_LAYOUT_PRE_ETQ_ERRO", "PRE_ETIQUETA_LINHAPRODUCAO"})
                EXPECT_EQ(field(d, column).isNull(), c.reset) << column;
            // A reset sets these flags to 0, while the filled line has 1 in each.
            for (const char *column : {"IMPRIME_ETIQUETA_ERRO", "PRE_ETIQUETA_SAIDA_PRODUCAO", "UTILIZA_PRE_ETQ_QUANTIDADE"})
                EXPECT_EQ(field(d, column).asInteger(), c.reset ? 0 : 1) << column;
            // This flag was already 0 in the filled line, so it reads 0 whether or not a reset
            // happened.
            EXPECT_EQ(field(d, "PRE_ETIQUETA_QTD_PRODUTOS").asInteger(), 0);
            for (FieldLookup *layout : {p.LayoutPreEtqProduto, p.LayoutPreEtqQuantidade, p.LayoutEtiquetaErro})
                EXPECT_EQ(layout->description()->text().isEmpty(), c.reset) << layout->objectName().toStdString();
            EXPECT_EQ(p.DBEditCodigoLinha->text().isEmpty(), c.reset);
            EXPECT_EQ(p.DBCheckBoxImprimeErro->isChecked(), !c.reset);
            // After a reset error labels are no longer printed, so the error-label layout edit is
            // locked.
            EXPECT_EQ(p.LayoutEtiquetaErro->edit()->isEnabled(), !c.reset);  // no error label, no layout
            // With both piece-count flags back at 0, both options are offered again after a reset.
            if (c.reset) {
                EXPECT_TRUE(p.DBCheckBoxEtiquetaQuantidade->isEnabled());
                EXPECT_TRUE(p.DBCheckBoxQuantidadeProdutos->isEnabled());
            }
            closeDiscarding(d);
        });
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, ANewLineIsNotResetWhenItsSupplierIsChosen)
{
    inNewLine([&](TF_LinhaProducaoDetalhe &d) {
        AutomationPage &p = page(d);
        // A new line starts with "Nenhum", error-label printing ticked and the error-label layout
        // locked.
        EXPECT_EQ(p.DBLookupComboBoxEsteira->currentText(), QStringLiteral("Nenhum"));
        EXPECT_FALSE(p.LayoutEtiquetaErro->edit()->isEnabled());
        EXPECT_FALSE(p.LayoutEtiquetaErro->button()->isEnabled());
        EXPECT_TRUE(p.DBCheckBoxImprimeErro->isChecked());
        // The line code is typed before the supplier is chosen. It and the error-label flag
        // survive the choice because a line not yet saved is never reset.
        typeAndLeave(p.DBEditCodigoLinha, QStringLiteral("N1"), d.DBEditDescricao);
        chooseSupplier(d, QStringLiteral("Aplipack"));
        EXPECT_EQ(field(d, "PRE_ETIQUETA_LINHAPRODUCAO").asString(), QStringLiteral("N1"));
        EXPECT_EQ(field(d, "IMPRIME_ETIQUETA_ERRO").asInteger(), 1);
        EXPECT_TRUE(shown(p.pnlHost));
        EXPECT_EQ(timeoutCaption(p), QStringLiteral("Timeout Ping"));
        EXPECT_FALSE(p.DBCheckBoxIdAlfanumerico->isEnabled());
        closeDiscarding(d);
    });
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, OpeningALineNeverChangesItsTimeout)
{
    // The station reads timeout_pesagem whatever the supplier; an Aplipack line shows it as
    // its ping timeout.
    const struct {
        int line;
        const char *caption;
    } cases[] = {{kAplipackLine, "Timeout Ping"}, {kTorfresmaLine, "Timeout Pesagem"}, {kSerialLine, "Timeout Pesagem"}};
    // Three lines of different suppliers get the same timeout, so the value can be compared no
    // matter which caption shows it.
    exec(QStringLiteral("update korva_pcp.linha_producao set timeout_pesagem = 1500 where id_linha_producao in (1, 2, 6)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        inLine(c.line, [&](TF_LinhaProducaoDetalhe &d) {
            AutomationPage &p = page(d);
            EXPECT_EQ(field(d, "TIMEOUT_PESAGEM").asInteger(), 1500);
            EXPECT_EQ(p.DBEditTimeout->text(), QStringLiteral("1500"));
            EXPECT_EQ(timeoutCaption(p), QString::fromUtf8(c.caption));
            EXPECT_FALSE(RegistroAlterado(d.MainTable));
            d.B_Sair->click();  // nothing changed: nothing to ask
        });
    }
    EXPECT_TRUE(modals.messages().isEmpty());
}

TEST_F(AutomationPageTest, ThePieceCountGoesEitherOnTheProductPreLabelOrOnALabelOfItsOwn)
{
    exec(QStringLiteral("update korva_pcp.linha_producao set pre_etiqueta_qtd_produtos = 1 where id_linha_producao = 2"));
    inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
        AutomationPage &p = page(d);
        QCheckBox *label = p.DBCheckBoxEtiquetaQuantidade;
        QCheckBox *product = p.DBCheckBoxQuantidadeProdutos;
        // Each step clicks one box and gives the state expected afterwards. Ticking the quantity
        // label locks the product option, unticking it frees both, and ticking the product option
        // locks the quantity label.
        const struct {
            QCheckBox *clicked;
            bool labelOn, labelEnabled, productOn, productEnabled;
        } steps[] = {
            {label, true, true, false, false},
            {label, false, true, false, true},
            {product, false, false, true, true},
            {product, false, true, false, true},
        };
        EXPECT_TRUE(label->isEnabled());
        EXPECT_TRUE(product->isEnabled());
        for (const auto &s : steps) {
            SCOPED_TRACE(s.clicked->objectName().toStdString());
            s.clicked->click();
            EXPECT_EQ(label->isChecked(), s.labelOn);
            EXPECT_EQ(label->isEnabled(), s.labelEnabled);
            EXPECT_EQ(product->isChecked(), s.productOn);
            EXPECT_EQ(product->isEnabled(), s.productEnabled);
            // The stored flags follow the check boxes after every click.
            EXPECT_EQ(field(d, "UTILIZA_PRE_ETQ_QUANTIDADE").asInteger(), s.labelOn ? 1 : 0);
            EXPECT_EQ(field(d, "PRE_ETIQUETA_QTD_PRODUTOS").asInteger(), s.productOn ? 1 : 0);
        }
        // vControle ends false once the clicks are done.
        EXPECT_FALSE(p.vControle);
        closeDiscarding(d);
    });
    // A line without an automated conveyor has no quantity label; a line that counts pieces
    // on the product pre-label offers none either.
    for (const int line : {kManualLine, kAplipackLine}) {
        inLine(line, [&](TF_LinhaProducaoDetalhe &d) {
            EXPECT_FALSE(page(d).DBCheckBoxEtiquetaQuantidade->isEnabled()) << line;
            EXPECT_TRUE(page(d).DBCheckBoxQuantidadeProdutos->isEnabled()) << line;
            d.B_Sair->click();
        });
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, TheErrorLabelLayoutIsAskedForOnlyWhileErrorLabelsArePrinted)
{
    fillTorfresmaLine();
    exec(QStringLiteral("update korva_pcp.linha_producao set imprime_etiqueta_erro = 1, id_layout_pre_etq_erro = 504 "
                        "where id_linha_producao = 3"));
    inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
        AutomationPage &p = page(d);
        FieldLookup *layout = p.LayoutEtiquetaErro;
        EXPECT_TRUE(layout->edit()->isEnabled());
        EXPECT_TRUE(layout->button()->isEnabled());
        // Turning printing off clears the layout key, its description column and the edit, then
        // locks the lookup.
        p.DBCheckBoxImprimeErro->click();  // off
        EXPECT_TRUE(field(d, "ID_LAYOUT_PRE_ETQ_ERRO").isNull());
        EXPECT_TRUE(field(d, "DESCRICAO_ETQERRO").isNull());
        EXPECT_TRUE(layout->edit()->text().isEmpty());
        EXPECT_FALSE(layout->edit()->isEnabled());
        EXPECT_FALSE(layout->button()->isEnabled());
        p.DBCheckBoxImprimeErro->click();  // on again
        EXPECT_TRUE(layout->edit()->isEnabled());
        EXPECT_TRUE(layout->button()->isEnabled());
        closeDiscarding(d);
    });
    // Without an automated conveyor the switch leaves the layout alone.
    inLine(kManualLine, [&](TF_LinhaProducaoDetalhe &d) {
        // This click turns printing off, since the flag was set to 1. Layout 504 still stays
        // stored.
        page(d).DBCheckBoxImprimeErro->click();
        EXPECT_EQ(field(d, "ID_LAYOUT_PRE_ETQ_ERRO").asInteger(), 504);
        EXPECT_FALSE(page(d).LayoutEtiquetaErro->edit()->isEnabled());
        closeDiscarding(d);
    });
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, LayoutLookupsListNewFormatLayoutsAndAcceptAnyActiveOneTyped)
{
    const struct {
        const char *name;
        // This pointer to member lets one table reach each of the three lookups on whichever page
        // instance the case opens.
        FieldLookup *AutomationPage::*lookup;
        const char *keyColumn;
        const char *descriptionColumn;
    } cases[] = {
        {"product pre-label", &AutomationPage::LayoutPreEtqProduto, "ID_LAYOUT_PRE_ETQ_PRODUTO", "DESCRICAO_ETQPROD"},
        {"quantity pre-label", &AutomationPage::LayoutPreEtqQuantidade, "ID_LAYOUT_PRE_ETQ_QUANTIDADE", "DESCRICAO_ETQQTD"},
        {"error label", &AutomationPage::LayoutEtiquetaErro, "ID_LAYOUT_PRE_ETQ_ERRO", "DESCRICAO_ETQERRO"},
    };
    fillTorfresmaLine();
    // Listed: the active layouts of the new format (the pre-labels and the labels module's).
    QStringList newFormat;
    {
        // The expected list is read straight from layout_exp: active layouts of the new format, in
        // id order.
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select id_layout_exp from korva_ven.layout_exp where ativo = 1 and novo_layout = 1 "
                                             "order by id_layout_exp")};
        for (q.open(); !q.eof(); q.next())
            newFormat << q.field(0).asString();
    }
    // Every case picks layout 503 in the dialog, so it must be among the listed layouts.
    ASSERT_TRUE(newFormat.contains(QStringLiteral("503")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList offered;
        inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
            FieldLookup *lookup = page(d).*c.lookup;
            modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &dialog) {
                for (int row = 0; row < dialog.Query->recordCount(); ++row)
                    offered << dialog.Query->valueAt(row, 0).toText();
                dialog.Query->locate(dialog.Query->field(0).fieldName(), db::Value::int32(503));
                dialog.B_OK->click();
            });
            lookup->button()->click();
            EXPECT_EQ(field(d, c.keyColumn).asInteger(), 503);
            EXPECT_EQ(lookup->description()->text(), QString::fromUtf8("Pré-Etiqueta de Quantidade"));

            // An active layout of the old format is not listed, but typed it is accepted.
            typeAndLeave(lookup->edit(), QStringLiteral("501"), d.DBEditDescricao);
            EXPECT_EQ(field(d, c.descriptionColumn).asString(), QStringLiteral("Etiqueta de Entrada da Desossa"));
            EXPECT_TRUE(d.DBEditDescricao->hasFocus());

            // An inactive one is refused and the focus goes back.
            modals.answerMessage(QMessageBox::Ok, QString::fromUtf8("Etiqueta não Cadastrada no Sistema!"));
            // 505 is inactive. It is refused with the message queued above, and the focus returns
            // to the edit.
            typeAndLeave(lookup->edit(), QStringLiteral("505"), d.DBEditDescricao);
            EXPECT_TRUE(waitUntil([&] { return lookup->edit()->hasFocus(); }));

            // Emptied: no layout, no description.
            typeAndLeave(lookup->edit(), QString(), d.DBEditDescricao);
            EXPECT_TRUE(field(d, c.keyColumn).isNull());
            EXPECT_TRUE(field(d, c.descriptionColumn).isNull());
            closeDiscarding(d);
        });
        // The dialog's row order is not what is being checked, so the ids are sorted numerically
        // before they are compared with the id-ordered query.
        std::sort(offered.begin(), offered.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(offered, newFormat);  // neither 501 (old format) nor 505 (inactive)
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, TheSettingsAreSavedWithTheLineAndShownWhenItIsOpenedAgain)
{
    inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
        AutomationPage &p = page(d);
        // Choosing another supplier on a saved line resets every setting, so everything checked
        // later is typed after the choice.
        chooseSupplier(d, QStringLiteral("Aplipack"));
        typeAndLeave(p.DBEditHost, QStringLiteral("192.168.0.50"), d.DBEditDescricao);
        typeAndLeave(p.DBEditPorta, QStringLiteral("4101"), d.DBEditDescricao);
        typeAndLeave(p.DBEditTimeout, QStringLiteral("800"), d.DBEditDescricao);
        typeAndLeave(p.LayoutPreEtqProduto->edit(), QStringLiteral("502"), d.DBEditDescricao);
        typeAndLeave(p.LayoutPreEtqQuantidade->edit(), QStringLiteral("503"), d.DBEditDescricao);
        // The reset turned error printing off. This click turns it on again, which unlocks the
        // layout edit used next.
        p.DBCheckBoxImprimeErro->click();
        typeAndLeave(p.LayoutEtiquetaErro->edit(), QStringLiteral("504"), d.DBEditDescricao);
        typeAndLeave(p.DBEditCodigoLinha, QStringLiteral("A7"), d.DBEditDescricao);
        // The reset left the exit flag and the product-count flag at 0, so one click on each sets
        // them to 1.
        p.DBCheckBoxSaidaProducao->click();
        p.DBCheckBoxQuantidadeProdutos->click();
        d.B_Grava->click();
    });
    // The five flags are joined without separators. "11011" is error printing 1, production exit
    // 1, quantity label 0, product count 1 and alphanumeric 1. The first test's table expects
    // alphanumeric to be ticked for Aplipack.
    EXPECT_EQ(value(QStringLiteral("select fornecedor_esteira_automat || '/' || host_automatizacao || '/' || port_automatizacao || '/' "
                                   "|| timeout_pesagem || '/' || id_layout_pre_etq_produto || '/' || id_layout_pre_etq_quantidade "
                                   "|| '/' || id_layout_pre_etq_erro || '/' || pre_etiqueta_linhaproducao || '/' || "
                                   "imprime_etiqueta_erro || pre_etiqueta_saida_producao || utiliza_pre_etq_quantidade || "
                                   "pre_etiqueta_qtd_produtos || pre_etiqueta_idalfanumerico "
                                   "from korva_pcp.linha_producao where id_linha_producao = 1"))
                  .toText(),
              QStringLiteral("Aplipack/192.168.0.50/4101/800/502/503/504/A7/11011"));
    inLine(kTorfresmaLine, [&](TF_LinhaProducaoDetalhe &d) {
        AutomationPage &p = page(d);
        EXPECT_EQ(p.DBLookupComboBoxEsteira->currentText(), QStringLiteral("Aplipack"));
        EXPECT_EQ(p.DBEditHost->text(), QStringLiteral("192.168.0.50"));
        EXPECT_EQ(p.DBEditTimeout->text(), QStringLiteral("800"));
        EXPECT_EQ(p.LayoutPreEtqProduto->description()->text(), QString::fromUtf8("Pré-Etiqueta de Produto 100x50"));
        EXPECT_EQ(p.LayoutEtiquetaErro->description()->text(), QStringLiteral("Etiqueta de Erro da Esteira"));
        EXPECT_TRUE(p.DBCheckBoxQuantidadeProdutos->isChecked());
        // With the piece count on the product pre-label, the quantity-label option is locked when
        // the line is reopened.
        EXPECT_FALSE(p.DBCheckBoxEtiquetaQuantidade->isEnabled());
        EXPECT_TRUE(p.DBCheckBoxIdAlfanumerico->isChecked());
        // The page's vEsteira value and the current record of Q_Esteira both follow the saved
        // supplier.
        EXPECT_EQ(p.vEsteira, QStringLiteral("Aplipack"));
        EXPECT_EQ(p.Q_Esteira->field(QStringLiteral("CODIGO")).asString(), QStringLiteral("Aplipack"));  // the list follows
        d.B_Sair->click();
    });
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AutomationPageTest, TheTimeoutCaptionSpeaksTheSessionsLanguage)
{
    const struct {
        int language;
        const char *weighing, *ping;
    } cases[] = {{2, "Timeout Pesaje", "Timeout Ping"}, {3, "Weighing Timeout", "Ping Timeout"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before any line is opened in the case. Both lines are then checked,
        // one for each caption.
        dispatcher.setActiveLanguage(c.language);
        for (const int line : {kTorfresmaLine, kAplipackLine}) {
            inLine(line, [&](TF_LinhaProducaoDetalhe &d) {
                EXPECT_EQ(timeoutCaption(page(d)), QString::fromUtf8(line == kAplipackLine ? c.ping : c.weighing));
                d.B_Sair->click();
            });
        }
    }
}
