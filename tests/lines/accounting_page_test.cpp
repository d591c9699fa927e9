// The accounting page: accounts typed by number and accepted for the line's company or the
// head company it is a branch of, histories typed by code, a cleared account clearing its
// stored key, and partial closing guarding the work-in-progress accounts.
#include "lines/accounting_page.h"
#include "lines_fixture.h"

#include <QLabel>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

// Adds one helper to the shared lines fixture. Each test here opens a line through inLine and must
// call it before touching any lookup on the accounting tab.
class AccountingPageTest : public LinesTest {
protected:
    static void showPage(TF_LinhaProducaoDetalhe &d) { d.PageControl1->setCurrentWidget(d.TabContabilidade); }
};

}  // namespace

TEST_F(AccountingPageTest, AnAccountIsFoundByNumberForTheCompanyOrItsHeadCompany)
{
    // Line 1 belongs to the head company (1), line 9 to its branch (2); company 3 is unrelated.
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (3, 'Charqueada Independente')"));
    exec(QStringLiteral("insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) "
                        "values (30, 3, 51010001, 'Conta de Outra Empresa')"));
    // Each row gives the line opened, the account number typed into the labour credit lookup, the
    // code expected in CONTA_CREDITO_MAO_OBRA and the description expected beside the edit. An
    // empty storedCode marks a number that is refused.
    const struct {
        int line;
        const char *number;
        const char *storedCode;  // "" when refused
        const char *description;
    } cases[] = {
        {1, "31010001", "3", "Mão de Obra Direta"},
        {9, "31010001", "3", "Mão de Obra Direta"},        // the head company's account serves the branch
        {9, "41010001", "21", "Mão de Obra Filial Oeste"},
        {1, "41010001", "", ""},                            // a branch's account does not serve the head company
        {1, "31019999", "", ""},                            // inactive
        {1, "51010001", "", ""},                            // another company
        {1, "3101", "2", "Custos de Produção"},             // grouping accounts are allowed here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " on line " + std::to_string(c.line));
        // Rows such as {1, "31019999", "", ""} give refused = true. Their message answer is queued
        // before typing, because the box appears while the edit is being left.
        const bool refused = !*c.storedCode;
        inLine(c.line, [&](TF_LinhaProducaoDetalhe &d) {
            showPage(d);
            FieldLookup *account = d.Contabilidade->ContaCreditoMO;
            if (refused)
                modals.answerMessage(QMessageBox::Ok, QStringLiteral("Conta Contabil não está ativa ou não está cadastrada."));
            // Moving the focus to DBEditDescricao is what makes the lookup check the typed number.
            // Typing alone is not enough.
            typeAndLeave(account->edit(), QString::fromLatin1(c.number), d.DBEditDescricao);
            EXPECT_EQ(field(d, "CONTA_CREDITO_MAO_OBRA").asString(), QString::fromLatin1(c.storedCode));
            EXPECT_EQ(account->description()->text(), QString::fromUtf8(c.description));
            if (refused) {
                // After a refusal the focus goes back to the account edit. The test polls for it
                // rather than checking once.
                EXPECT_TRUE(waitUntil([&] { return account->edit()->hasFocus(); }));
                // The refused number is emptied before the window is discarded. An emptied account
                // is accepted, as the next test shows.
                typeAndLeave(account->edit(), QString(), d.DBEditDescricao);
            }
            closeDiscarding(d);
        });
    }
    // This is checked once after the loop, so anything recorded in failures by any case fails the
    // test.
    EXPECT_TRUE(failures.empty());
}

TEST_F(AccountingPageTest, ClearedAccountsAndHistoriesAreSavedEmptyAndHistoriesAreFoundByCode)
{
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        showPage(d);
        AccountingPage &page = *d.Contabilidade;
        EXPECT_EQ(page.ContaDebitoMO->edit()->text(), QStringLiteral("31010001"));
        EXPECT_EQ(page.HistoricoMO->description()->text(), QStringLiteral("Apropriação de mão de obra"));
        typeAndLeave(page.ContaDebitoMO->edit(), QString(), d.DBEditDescricao);
        typeAndLeave(page.HistoricoMO->edit(), QString(), d.DBEditDescricao);
        // A history is typed by its code, not by its id. Code 102 is later saved as id 2.
        typeAndLeave(page.HistoricoCIF->edit(), QStringLiteral("102"), d.DBEditDescricao);
        EXPECT_EQ(page.HistoricoCIF->description()->text(), QStringLiteral("Rateio de custos indiretos"));
        // Code 999 matches no history. The field stays null and the focus returns to the edit,
        // which is emptied again before saving.
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Histórico não está cadastrado."));
        typeAndLeave(page.HistoricoInsumos->edit(), QStringLiteral("999"), d.DBEditDescricao);
        EXPECT_TRUE(field(d, "ID_HISTORICO_INSUMOS").isNull());
        EXPECT_TRUE(waitUntil([&] { return page.HistoricoInsumos->edit()->hasFocus(); }));
        typeAndLeave(page.HistoricoInsumos->edit(), QString(), d.DBEditDescricao);

        // The history lookup stores the id and shows the code.
        modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &dialog) {
            dialog.Word_Search->setFocus();
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("103"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        });
        // The finished-product history lookup sits on the first inner tab, so that tab is made
        // current before its button is clicked. The dialog handler above is already waiting for
        // the window the click opens.
        page.PageControlContabil->setCurrentIndex(0);
        page.HistoricoPA->button()->click();
        EXPECT_EQ(field(d, "ID_HISTORICO_PRODUTO_ACABADO").asInteger(), 3);
        EXPECT_EQ(page.HistoricoPA->edit()->text(), QStringLiteral("103"));
        d.B_Grava->click();
    });
    // The cleared columns are null, and a null in || would make the whole string null; coalesce
    // turns them into -1. "-1/-1/2/3" reads: debit account cleared, labour history cleared,
    // indirect-cost history id 2 (code 102), finished-product history id 3 (code 103).
    EXPECT_EQ(value(QStringLiteral("select coalesce(conta_debito_mao_obra, -1) || '/' || coalesce(id_historico_mao_obra, -1) || '/' "
                                   "|| id_historico_custos_indiretos || '/' || id_historico_produto_acabado "
                                   "from korva_pcp.linha_producao where id_linha_producao = 1"))
                  .toText(),
              QStringLiteral("-1/-1/2/3"));
    EXPECT_TRUE(failures.empty());
}

TEST_F(AccountingPageTest, WithoutPartialClosingTheWorkInProgressAccountsAreLockedButKept)
{
    // Key 9 is stored directly in the database; on the page it shows as account number 11300002.
    exec(QStringLiteral("update korva_pcp.linha_producao set conta_debito_produto_elabora = 9 where id_linha_producao = 1"));
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        showPage(d);
        AccountingPage &page = *d.Contabilidade;
        // The work-in-progress lookups are on the second inner tab.
        page.PageControlContabil->setCurrentIndex(1);
        EXPECT_FALSE(page.ContaDebitoElabora->edit()->isEnabled());
        EXPECT_FALSE(page.HistoricoElabora->button()->isEnabled());
        EXPECT_EQ(page.ContaDebitoElabora->edit()->text(), QStringLiteral("11300002"));
        // Ticking partial closing unlocks both work-in-progress lookups. The second click locks
        // them again.
        page.DBCheckBoxFechamentoParcial->click();
        EXPECT_TRUE(page.ContaDebitoElabora->edit()->isEnabled());
        EXPECT_TRUE(page.ContaCreditoElabora->button()->isEnabled());
        page.DBCheckBoxFechamentoParcial->click();
        EXPECT_FALSE(page.ContaCreditoElabora->edit()->isEnabled());
        d.B_Grava->click();
    });
    // The value is still key 9 after saving, so locking the lookups does not clear what they hold.
    EXPECT_EQ(count(QStringLiteral("select conta_debito_produto_elabora from korva_pcp.linha_producao where id_linha_producao = 1")), 9);
}
