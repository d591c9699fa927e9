// The inputs accounting of a line: the editor's look-ups (family, the family's active
// groups not yet mapped on the line, the debit account of the line's company or its head
// company), its save checks in order, and the grid on the accounting page.
#include "framework/C_PesquisaGlobal5.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/U_LinhaProducaoDetalheInsumos.h"
#include "lines/processes/inputs_accounting_grid.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace korva;
using namespace korva::test;

namespace {

// Each test runs against the inputs grid opened on the test line. Company 2 is set up as company
// 1's branch, with three accounts and one mapping already on the line, so the lookups have rows to
// include and rows to leave out.
class InputsTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        ProcessesTest::SetUp();
        // Company 2 is a branch of company 1: its lines may use the head company's accounts.
        exec(QStringLiteral("delete from korva_fis.filial"));
        exec(QStringLiteral("insert into korva_fis.filial (codigo_empresa, codigo_empresa_filial) values (1, 2)"));
        // 9101 is an active account of company 1, 9102 an inactive one of company 1, and 9103 an
        // active one of company 2.
        exec(QStringLiteral("insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, ativa) "
                            "values (9101, 1, 77770001, 'Consumo de Testes', 1), (9102, 1, 77770002, 'Conta Inativa', 0), "
                            "(9103, 2, 77770003, 'Consumo da Filial', 1)"));
        // Row 801 maps family 1, group 1 on the test line, which is why group 1 is missing from
        // the group lookup below.
        exec(QStringLiteral("insert into korva_pcp.linha_producao_contabil (id_linha_producao_contabil, id_linha_producao, "
                            "codigo_familia, codigo_grupo, codigo_conta_debito) values (801, %1, 1, 1, 9101)")
                 .arg(line));
        ASSERT_TRUE(showActive(grid));
        grid.abre(line);
    }
    void TearDown() override
    {
        // The shared lookup dialog these tests open is released before the base class tears down.
        TF_PesquisaGlobal5::releaseShared();
        ProcessesTest::TearDown();
    }
    static void type(FieldLookup *field, const QString &text)
    {
        field->edit()->setFocus();
        field->edit()->selectAll();
        // keyClicks with an empty string types nothing, so Backspace clears the selected text
        // instead. Tab then leaves the field so its exit check runs.
        if (text.isEmpty())
            QTest::keyClick(field->edit(), Qt::Key_Backspace);
        QTest::keyClicks(field->edit(), text);
        QTest::keyClick(field->edit(), Qt::Key_Tab);
    }

    InputsAccountingGrid grid;
};

}  // namespace

TEST_F(InputsTest, TheGroupLookupOffersTheFamilysActiveGroupsNotMappedYet)
{
    QStringList offered;
    modals.inWindow<TF_LinhaProducaoDetalheInsumos>([&](TF_LinhaProducaoDetalheInsumos &d) {
        EXPECT_TRUE(d.Familia->edit()->hasFocus());
        // No lookup window is scripted yet, so this click must bring up nothing while the family
        // is empty.
        d.Grupo->button()->click();  // no family yet: no lookup
        type(d.Familia, QStringLiteral("1"));
        EXPECT_EQ(d.Familia->description()->text(), QStringLiteral("Embalagens"));
        modals.inWindow<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 &p) {
            // Only groups 3 and 2 are offered: 1 is already mapped on the line, and 4 is refused
            // below as not active.
            offered = rows(*p.Query, QStringLiteral("Código Grupo"));
            p.Query->locate(QStringLiteral("Código Grupo"), db::Value::int32(3));
            p.B_OK->click();
        });
        // Focus is put on the group edit before the lookup so that it returns there once the
        // dialog closes.
        d.Grupo->edit()->setFocus();
        d.Grupo->button()->click();
        ASSERT_TRUE(showActive(d));  // active again once the lookup has gone
        EXPECT_TRUE(d.Grupo->edit()->hasFocus());
        EXPECT_EQ(d.Grupo->description()->text(), QStringLiteral("Etiquetas Adesivas"));
        // The refused code clears the field and its description and keeps focus in the edit, so
        // the user can correct it.
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Grupo não está cadastrado ou não está ativo."));
        type(d.Grupo, QStringLiteral("4"));
        EXPECT_TRUE(d.MainTable->field(QStringLiteral("CODIGO_GRUPO")).isNull());
        EXPECT_TRUE(d.Grupo->description()->text().isEmpty());
        EXPECT_TRUE(d.Grupo->edit()->hasFocus());
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Família não está cadastrada."));
        type(d.Familia, QStringLiteral("99"));
        EXPECT_TRUE(d.MainTable->field(QStringLiteral("CODIGO_FAMILIA")).isNull());
        // The row holds a family, so leaving asks about saving, and answering No discards it.
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
        d.B_Sair->click();
    });
    grid.B_IncluiInsumo->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("3"), QStringLiteral("2")}));  // by name
}

TEST_F(InputsTest, TheDebitAccountIsTheCompanysOrItsHeadCompanys)
{
    const struct {
        const char *name;
        bool branchLine;
        QString typed;
        // An account that is not stored reads as 0. For example, 77770003 is refused on the head
        // company's line because 9103 belongs to company 2, while the branch's line takes both
        // 9103 and the head company's 9101.
        int stored;  // 0: refused
    } cases[] = {
        {"an active account of the company", false, QStringLiteral("77770001"), 9101},
        {"an inactive account", false, QStringLiteral("77770002"), 0},
        {"an account of a branch, for the head company's line", false, QStringLiteral("77770003"), 0},
        {"an account of the head company, for the branch's line", true, QStringLiteral("77770001"), 9101},
        {"the branch's own account", true, QStringLiteral("77770003"), 9103},
        {"a number no account has", true, QStringLiteral("123"), 0},
    };
    InputsAccountingGrid branch;
    // newLine(2) gives a line of company 2, the branch, opened in its own grid.
    branch.abre(newLine(2));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        modals.inWindow<TF_LinhaProducaoDetalheInsumos>([&](TF_LinhaProducaoDetalheInsumos &d) {
            if (!c.stored)
                modals.answerMessage(QMessageBox::Ok, QStringLiteral("Conta Contabil não está ativa ou não está cadastrada."));
            type(d.Conta, c.typed);
            EXPECT_EQ(d.MainTable->field(QStringLiteral("CODIGO_CONTA_DEBITO")).asInteger(), c.stored);
            EXPECT_EQ(d.Conta->description()->text().isEmpty(), c.stored == 0);
            if (!c.stored) {
                // The number typed stays: emptied, the edit clears the account and leaves.
                EXPECT_TRUE(d.Conta->edit()->hasFocus());
                // Backspace over the refused number empties the edit and leaves the account field
                // null.
                type(d.Conta, QString());
                EXPECT_TRUE(d.MainTable->field(QStringLiteral("CONTA")).isNull());
            }
            modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
            d.B_Sair->click();
        });
        (c.branchLine ? branch : grid).B_IncluiInsumo->click();
    }
}

TEST_F(InputsTest, SaveChecksRunInOrderAndAValidRowIsWritten)
{
    const struct {
        const char *name;
        // The fields are set straight on the record, past the look-ups, so only the save checks
        // decide. They run in order: group, family, account, then whether the group is active for
        // the family.
        std::vector<std::pair<const char *, int>> fields;
        QString failure;  // empty: saved
    } cases[] = {
        {"nothing", {}, QStringLiteral("É obrigatório informar o grupo! Por favor verifique!")},
        {"a group only", {{"CODIGO_GRUPO", 2}}, QStringLiteral("É obrigatório informar a família! Por favor verifique!")},
        {"no account", {{"CODIGO_GRUPO", 2}, {"CODIGO_FAMILIA", 1}},
         QStringLiteral("É obrigatório informar a conta contábil de débito! Por favor verifique!")},
        {"an inactive group", {{"CODIGO_GRUPO", 4}, {"CODIGO_FAMILIA", 1}, {"CODIGO_CONTA_DEBITO", 9101}},
         QStringLiteral("Atenção! O grupo informado não está ativo! Por favor verifique!")},
        {"a group the family does not have", {{"CODIGO_GRUPO", 3}, {"CODIGO_FAMILIA", 2}, {"CODIGO_CONTA_DEBITO", 9101}},
         QStringLiteral("Atenção! O grupo informado não está ativo! Por favor verifique!")},
        {"a valid row", {{"CODIGO_GRUPO", 2}, {"CODIGO_FAMILIA", 2}, {"CODIGO_CONTA_DEBITO", 9101}}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Save refusals come through the failure handler, not as message boxes, so the list is
        // cleared for each case.
        failures.clear();
        modals.inWindow<TF_LinhaProducaoDetalheInsumos>([&](TF_LinhaProducaoDetalheInsumos &d) {
            for (const auto &[column, v] : c.fields)
                d.MainTable->field(QString::fromLatin1(column)).setAsInteger(v);
            d.B_Grava->click();
            // A valid row closes the editor, so there is nothing left to leave.
            if (c.failure.isEmpty())
                return;
            EXPECT_TRUE(d.isVisible());
            modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
            d.B_Sair->click();
        });
        grid.B_IncluiInsumo->click();
        EXPECT_EQ(failures, c.failure.isEmpty() ? QStringList() : QStringList{c.failure});
    }
    // The grid lists row 801 and the valid case's row, and both debit account 9101, whose number
    // is 77770001.
    EXPECT_EQ(rows(*grid.Q_Insumos, QStringLiteral("DESC_GRUPO")),
              (QStringList{QStringLiteral("Caixas de Papelão"), QStringLiteral("Conservantes")}));
    EXPECT_EQ(rows(*grid.Q_Insumos, QStringLiteral("CONTA")), (QStringList{QStringLiteral("77770001"), QStringLiteral("77770001")}));
}
