// The detail window's page "API Integração": the API controls follow the line's use of the
// API, the API lookup, and "Gerenciar Integração", which opens the contingency window for
// the line and shows the mode that window left the line in.
#include "lines_fixture.h"
#include "integration/U_LinhaProducaoDetalheVelquoraAPIContingencia.h"
#include "lines/integration_page.h"
#include "hostdb/demo_integration.h"
#include "platform/ui/radio_group.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;
using integration::TF_LinhaProducaoDetalheVelquoraAPIContingencia;

namespace {

class IntegrationPageTest : public LinesTest {
protected:
    static IntegrationPage &page(TF_LinhaProducaoDetalhe &d)
    {
        d.PageControl1->setCurrentWidget(d.TabApiIntegracao);
        return *d.Integracao;
    }
    static QString modeShown(IntegrationPage &p)
    {
        return p.DBRadioGroupModoOperacao->items().value(p.DBRadioGroupModoOperacao->itemIndex());
    }
    int storedMode()
    {
        return count(QStringLiteral("select modo_operacao_integracao from korva_pcp.linha_producao where id_linha_producao = 1"));
    }
};

}  // namespace

TEST_F(IntegrationPageTest, TheApiIsChosenOnlyWhileTheLineUsesItAndSavedWithTheLine)
{
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        IntegrationPage &p = page(d);
        EXPECT_FALSE(p.DBCheckBoxUtilizaApi->isChecked());
        EXPECT_FALSE(p.Api->edit()->isEnabled());
        EXPECT_FALSE(p.Api->button()->isEnabled());
        EXPECT_FALSE(p.B_GerenciarIntegracao->isEnabled());
        EXPECT_EQ(modeShown(p), QStringLiteral("Online"));

        p.DBCheckBoxUtilizaApi->click();
        EXPECT_TRUE(p.Api->edit()->isEnabled());
        EXPECT_TRUE(p.B_GerenciarIntegracao->isEnabled());

        // Unknown: no description and no message. Chosen in the dialog: its name.
        typeAndLeave(p.Api->edit(), QStringLiteral("99"), d.DBEditDescricao);
        EXPECT_TRUE(field(d, "DESCRICAO_API").isNull());
        EXPECT_TRUE(d.DBEditDescricao->hasFocus());
        modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &dialog) {
            dialog.Query->locate(dialog.Query->field(0).fieldName(), db::Value::int32(hostdb::kDemoIntegrationApi));
            dialog.B_OK->click();
        });
        p.Api->button()->click();
        EXPECT_EQ(p.Api->description()->text(), QStringLiteral("VELQUORAAPI"));
        d.B_Grava->click();
    });
    EXPECT_EQ(value(QStringLiteral("select utiliza_integ_api_velquora || '/' || id_integracao_api from korva_pcp.linha_producao "
                                   "where id_linha_producao = 1"))
                  .toText(),
              QStringLiteral("1/1"));
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(IntegrationPageTest, ManagingTheIntegrationOpensTheContingencyWindowForTheLineAndShowsTheModeItLeft)
{
    exec(QStringLiteral("update korva_pcp.linha_producao set utiliza_integ_api_velquora = 1, id_integracao_api = 1 "
                        "where id_linha_producao = 1"));
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        IntegrationPage &p = page(d);
        EXPECT_EQ(modeShown(p), QStringLiteral("Online"));
        modals.inWindow<TF_LinhaProducaoDetalheVelquoraAPIContingencia>([&](TF_LinhaProducaoDetalheVelquoraAPIContingencia &w) {
            EXPECT_EQ(w.fIdLinhaProducao, 1);
            EXPECT_EQ(w.fdescricaoLinhaProducao, QStringLiteral("1-Desossa Bovinos 1"));
            EXPECT_EQ(w.parentWidget(), &d);
            QTest::keyClicks(w.DBMMotivoContingencia, QStringLiteral("Queda do link"));
            w.bModo->click();  // off-line: the window closes itself
        });
        p.B_GerenciarIntegracao->click();
        EXPECT_EQ(modeShown(p), QStringLiteral("Offline"));
        EXPECT_TRUE(d.findChildren<TF_LinhaProducaoDetalheVelquoraAPIContingencia *>().isEmpty());
        EXPECT_EQ(storedMode(), 1);
        // The record keeps what it read: the mode is the contingency window's to write.
        EXPECT_EQ(field(d, "MODO_OPERACAO_INTEGRACAO").asInteger(), 0);
        EXPECT_FALSE(RegistroAlterado(d.MainTable));
        d.B_Sair->click();
    });
    // Opened again from the list read before the switch, the line shows the mode it is in;
    // leaving the contingency window with "&Sair" changes nothing.
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        IntegrationPage &p = page(d);
        EXPECT_EQ(modeShown(p), QStringLiteral("Offline"));
        modals.inWindow<TF_LinhaProducaoDetalheVelquoraAPIContingencia>(
            [](TF_LinhaProducaoDetalheVelquoraAPIContingencia &w) { w.B_Sair->click(); });
        p.B_GerenciarIntegracao->click();
        EXPECT_EQ(modeShown(p), QStringLiteral("Offline"));
        d.B_Sair->click();
    });
    EXPECT_EQ(storedMode(), 1);
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_TRUE(failures.empty());
}
