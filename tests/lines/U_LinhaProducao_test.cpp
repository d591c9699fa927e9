// The line list: the "Ativos"/"Inativos" filter, the defaults of a new line, the checks of
// a line being saved with their messages, and what a save changes on its own.
#include "lines_fixture.h"
#include "platform/ui/radio_group.h"

#include <QRadioButton>
#include <QTabWidget>
#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Collects ID_LINHA_PRODUCAO of every row in the query's own order, so the comparisons also check
// the list's sort.
QList<int> listedLines(db::Query &q)
{
    QList<int> ids;
    for (int row = 0; row < q.recordCount(); ++row)
        ids << int(q.valueAt(row, q.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))).toInt64());
    return ids;
}

// Fixture for the list window. It knows how many lines exist, so it can predict the next key from
// the sequence.
class LinhaProducaoTest : public LinesTest {
protected:
    // The demo plant's registry lines are 1 to 12; the station's vendor lines, all active
    // lines of company 1, come after them.
    QList<int> vendorLines()
    {
        // Lines above 12 are the station's vendor lines, read in id order.
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select id_linha_producao from korva_pcp.linha_producao "
                                             "where id_linha_producao > 12 order by id_linha_producao")};
        q.open();
        return listedLines(q);
    }
    // Assumes the sequence's next value follows the last existing line. For example, with three
    // vendor lines (13 to 15) the next key is 16.
    int nextLine() { return 13 + int(vendorLines().size()); }
};

}  // namespace

TEST_F(LinhaProducaoTest, TheFilterListsActiveOrInactiveLinesAndADeactivatedLineLeavesTheActiveList)
{
    TF_LinhaProducao &w = showList();
    EXPECT_EQ(w.rgAtivosInativos->itemIndex(), 0);
    const QList<int> active = QList<int>{1, 2, 3, 4, 5, 6, 7} + vendorLines() + QList<int>{9, 10, 11};  // company, then line
    EXPECT_EQ(listedLines(*w.MainTable), active);
    w.rgAtivosInativos->button(1)->click();
    EXPECT_EQ(listedLines(*w.MainTable), (QList<int>{8, 12}));

    w.rgAtivosInativos->button(0)->click();
    inLine(3, [&](TF_LinhaProducaoDetalhe &d) {
        d.caixa(QStringLiteral("ATIVA"))->click();
        // Unticking "Ativa" and saving stores ativa = 0 right away. The list only drops the line
        // when it refreshes.
        d.B_Grava->click();
    });
    EXPECT_EQ(count(QStringLiteral("select ativa from korva_pcp.linha_producao where id_linha_producao = 3")), 0);
    // Clicking the filter button, even the one already selected, re-reads the list.
    w.rgAtivosInativos->button(0)->click();  // the next refresh
    EXPECT_FALSE(listedLines(*w.MainTable).contains(3));
    w.rgAtivosInativos->button(1)->click();
    EXPECT_EQ(listedLines(*w.MainTable), (QList<int>{3, 8, 12}));
    EXPECT_TRUE(failures.empty());
}

// Each row names a column of the new record and the text it must hold before anything is typed.
TEST_F(LinhaProducaoTest, ANewLineStartsWithItsDefaultsAndAKeyFromTheSequence)
{
    const struct {
        const char *column;
        const char *value;
    } defaults[] = {
        {"TIPO_PROCESSO", "D"}, {"ATIVA", "1"}, {"UTILIZA_PLANO_ARMAZENAGEM", "0"},
        {"DIAS_PRODUCAO", "1"}, {"REABERTURA_PRODUCAO", "2"}, {"VALIDA_DATA_ENCERRAMENTO_OP", "M"},
        {"IDENTIFICA_PRODUTO_PRODUZIR", "P"}, {"DIAS_FUTURO_DATA_ETIQUETA", "0"}, {"INFORMAR_QTDE_PECAS", "1"},
        {"OPERACAO_PRODUCAO", "1"}, {"OPERACAO_REPROCESSO", "1"}, {"OPERACAO_RECLASSIFICACAO", "0"},
        {"PERMITE_ALT_DT_IMPRES_SD_PRD", "1"}, {"PERMITE_INFORMAR_DIAS_VALIDADE", ""}, {"FORMA_ENTRADA_PADRAO", "B"},
        {"PESAGEM", "1"}, {"EXIBIR_QNTD_PROG_ENT_PROD", "1"}, {"DIAS_LIMITE_DATA_ABATE", "5"},
        {"LOTE_ABATE_ETIQUETA_OP_DEFAULT", "0"}, {"PERMITE_FECHAR_OP_ELABORACAO", "0"}, {"MODO_OPERACAO_INTEGRACAO", "0"},
        {"IMPRIME_ETIQUETA_ERRO", "1"}, {"PRE_ETIQUETA_IDALFANUMERICO", "0"}, {"CODIGO_EMPRESA", ""}, {"CODIGO_FABRICA", ""},
        {"UTILIZA_MIX_CORTE", "0"}, {"GERA_MATERIA_PRIMA_PRODUTO", "0"},
    };
    const int lines = count(QStringLiteral("select count(*) from korva_pcp.linha_producao"));
    // The key is predicted before the window opens, because the new record takes its key from the
    // sequence when it is created.
    const QString key = QString::number(nextLine());
    bool companyEditable = false, plantEditable = false, focusInCompany = false;
    inNewLine([&](TF_LinhaProducaoDetalhe &d) {
        for (const auto &c : defaults)
            EXPECT_EQ(field(d, c.column).asString(), QString::fromLatin1(c.value)) << c.column;
        EXPECT_EQ(field(d, "ID_LINHA_PRODUCAO").asString(), key);
        companyEditable = d.Empresa->edit()->isEnabled() && d.Empresa->button()->isEnabled();
        plantEditable = d.DBEditCodigoFabrica->isEnabled();
        focusInCompany = d.Empresa->edit()->hasFocus();
        // Answering No to the question on close drops the new record, so the line count is
        // unchanged.
        closeAnswering(d, QMessageBox::No);
    });
    EXPECT_TRUE(companyEditable);
    EXPECT_TRUE(plantEditable);
    EXPECT_TRUE(focusInCompany);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao")), lines);
}

// Besides company and plant code, every required value comes from the defaults. The first save,
// without a plant code, is refused and the window stays open. The second save, with one, is
// stored.
TEST_F(LinhaProducaoTest, ANewLineWithItsDefaultsNeedsOnlyCompanyAndPlantCode)
{
    const int key = nextLine();
    inNewLine([&](TF_LinhaProducaoDetalhe &d) {
        typeAndLeave(d.Empresa->edit(), QStringLiteral("2"), d.DBEditDescricao);
        EXPECT_EQ(d.Empresa->description()->text(), QStringLiteral("Frigodemo Filial Oeste"));
        QTest::keyClicks(d.DBEditDescricao, QStringLiteral("Desossa Nova"));
        // The OK is queued for the error about the missing plant code, which the first save
        // raises.
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Código Fábrica"));
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        typeAndLeave(d.DBEditCodigoFabrica, QStringLiteral("002"), d.DBEditDescricao);
        d.B_Grava->click();
    });
    ASSERT_EQ(modals.messages(), QStringList{QStringLiteral("É Necessário informar o Código Fábrica!")});
    // Record 0 is the window, so the error dialog is record 1.
    EXPECT_EQ(modals.asked().at(1).caption, QStringLiteral("Erro"));  // after the window itself
    EXPECT_EQ(modals.asked().at(1).icon, QMessageBox::Critical);
    // Concatenates the description, the company and four defaulted columns. The stored "/1/2/0/0"
    // matches DIAS_PRODUCAO, REABERTURA_PRODUCAO, DIAS_FUTURO_DATA_ETIQUETA and
    // MODO_OPERACAO_INTEGRACAO in the defaults table.
    EXPECT_EQ(value(QStringLiteral("select descricao || '/' || codigo_empresa || '/' || dias_producao || '/' || reabertura_producao "
                                   "|| '/' || dias_futuro_data_etiqueta || '/' || modo_operacao_integracao "
                                   "from korva_pcp.linha_producao where id_linha_producao = %1")
                            .arg(key))
                  .toText(),
              QStringLiteral("Desossa Nova/2/1/2/0/0"));
    // The list was refreshed after the save, since it can position on the new key.
    EXPECT_TRUE(list->MainTable->locate(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::int32(key)));
}

TEST_F(LinhaProducaoTest, EachSaveCheckRefusesTheLineWithItsMessageAndKeepsTheEdit)
{
    const QMessageBox::Icon error = QMessageBox::Critical;
    const QMessageBox::Icon warning = QMessageBox::Warning;
    const struct {
        const char *name;
        std::function<void(LinesTest &, TF_LinhaProducaoDetalhe &)> arrange;
        const char *message;
        QMessageBox::Icon icon;
    } cases[] = {
        {"address of another warehouse", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "ID_ENDERECO_ALMOXARIFADO", db::Value::int32(200)); },
         "Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado", error},
        {"no plant code", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "CODIGO_FABRICA", {}); },
         "É Necessário informar o Código Fábrica!", error},
        {"no production days", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "DIAS_PRODUCAO", {}); },
         "É Necessário informar os Dias de duração da Produção!", error},
        {"no label days", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "DIAS_FUTURO_DATA_ETIQUETA", {}); },
         "É Necessário informar o Limite Dias Futuro para Data Etiqueta!", error},
        {"no reopening days", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "REABERTURA_PRODUCAO", {}); },
         "É Necessário informar o Limite Dias Reabertura Produção!", error},
        {"pieces off under lot control",
         [](LinesTest &, TF_LinhaProducaoDetalhe &d) {
             set(d, "INFORMAR_QTDE_PECAS", db::Value::int32(0));
             set(d, "LOTE_ABATE_ETIQUETA", db::Value::int32(1));
         },
         "Atenção! Não é possível desmarcar opção para informar a quantidade de peças na pesagem da produção quando Controle "
         "de Lote Abate na OP estiver ativado!",
         error},
        {"return without movement type", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "UTILIZA_RETORNO_MATERIA_PRIMA", db::Value::int32(1)); },
         "É necessário Informar o Tipo de Movimentação de Entrada do Estoque, (Retorno de Materiais)! ", error},
        {"barcode search without layout",
         [](LinesTest &, TF_LinhaProducaoDetalhe &d) {
             set(d, "PERMITE_SELECIONAR_OP", db::Value::int32(1));
             set(d, "LOCALIZA_OP_SAID_PROD_CODBARRA", db::Value::int32(1));
         },
         "Atenção! Caso Marcado o campo \"Permite Localizar O.P na Saída da Produção com Código de Barras\", é Obrigatório "
         "informar o Layout de Etiqueta!",
         error},
        {"raw material without lot", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "GERA_MATERIA_PRIMA_PRODUTO", db::Value::int32(1)); },
         "O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório "
         "informar o Número do Lote. Por favor verifique.",
         warning},
        {"lot of another company",
         [](LinesTest &, TF_LinhaProducaoDetalhe &d) {
             set(d, "GERA_MATERIA_PRIMA_PRODUTO", db::Value::int32(1));
             set(d, "NUMERO_LOTE", db::Value(QStringLiteral("2001")));
             set(d, "ID_PROCEDENCIA", db::Value::int32(1));
         },
         "ATENÇÃO! Lote não localizado. Por favor verfique.", warning},
        {"raw material without origin",
         [](LinesTest &, TF_LinhaProducaoDetalhe &d) {
             set(d, "GERA_MATERIA_PRIMA_PRODUTO", db::Value::int32(1));
             set(d, "NUMERO_LOTE", db::Value(QStringLiteral("1001")));
         },
         "O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório "
         "informar a Procedência. Por favor verifique.",
         warning},
        {"unknown origin",
         [](LinesTest &, TF_LinhaProducaoDetalhe &d) {
             set(d, "GERA_MATERIA_PRIMA_PRODUTO", db::Value::int32(1));
             set(d, "NUMERO_LOTE", db::Value(QStringLiteral("1001")));
             set(d, "ID_PROCEDENCIA", db::Value::int32(99));
         },
         "ATENÇÃO! Procedencia não localizada. Por favor verfique.", warning},
        {"joint production without start", [](LinesTest &, TF_LinhaProducaoDetalhe &d) { set(d, "PRODUCAO_CONJUNTA", db::Value::int32(1)); },
         "ATENÇÃO! Informe a Data Início da Produção Conjunta.", warning},
        {"joint production off with a joint order",
         [this](LinesTest &, TF_LinhaProducaoDetalhe &) {
             exec(QStringLiteral(
                 "insert into korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao, producao_conjunta) "
                 "values (1, 1, 1, 'OP conjunta', 1)"));
         },
         "ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta.", warning},
    };
    showList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(modals.asked().size());
        bool open = false, stillEditing = false;
        QWidget *page = nullptr;
        inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
            c.arrange(*this, d);
            // An OK is queued without a text, so it answers whatever message the save raises.
            modals.answerMessage(QMessageBox::Ok);
            d.B_Grava->click();
            open = d.isVisible();
            stillEditing = d.MainTable->state() == db::DatasetState::Edit;
            page = d.PageControl1->currentWidget();
            // For the missing return movement type, the window also moves to the raw-material
            // page, where that lookup sits.
            if (QString::fromUtf8(c.message).startsWith(QStringLiteral("É necessário Informar o Tipo"))) {
                EXPECT_EQ(page, d.TabMateriaPrima);
            }
            closeDiscarding(d);
        });
        ASSERT_GT(int(modals.asked().size()), before);
        // Record before is the window, so the save's message is the next record.
        const ui::ModalRecord &asked = modals.asked()[size_t(before) + 1];  // after the window itself
        EXPECT_EQ(asked.text, QString::fromUtf8(c.message));
        EXPECT_EQ(asked.icon, c.icon);
        EXPECT_TRUE(open);
        EXPECT_TRUE(stillEditing);
        // Runs after every case, so the joint order added by the last case does not remain.
        exec(QStringLiteral("delete from korva_pcp.tabela_pcp"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao where id_linha_producao = 1 and codigo_fabrica = '001' "
                                   "and gera_materia_prima_produto = 0 and producao_conjunta = 0")),
              1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(LinhaProducaoTest, ASavedLineIsCorrectedWhereTheRulesSaySo)
{
    const struct {
        const char *name;
        const char *before;  // run on the database before the line is opened
        std::function<void(TF_LinhaProducaoDetalhe &)> arrange;
        const char *stored;  // an expression over the saved line
        const char *expected;
    } cases[] = {
        {"cut mix keeps the deboning type", "",
         [](TF_LinhaProducaoDetalhe &d) {
             set(d, "TIPO_PROCESSO", db::Value(QStringLiteral("T")));
             set(d, "UTILIZA_MIX_CORTE", db::Value::int32(1));
         },
         "tipo_processo", "D"},
        {"no raw material clears lot and origin",
         "update korva_pcp.linha_producao set id_parametro_lote = 1, id_procedencia = 2 where id_linha_producao = 1", {},
         "coalesce(id_parametro_lote, -1) || '/' || coalesce(id_procedencia, -1)", "-1/-1"},
        {"raw material resolves the lot number", "",
         [](TF_LinhaProducaoDetalhe &d) {
             set(d, "GERA_MATERIA_PRIMA_PRODUTO", db::Value::int32(1));
             set(d, "NUMERO_LOTE", db::Value(QStringLiteral("1002")));
             set(d, "ID_PROCEDENCIA", db::Value::int32(2));
         },
         "id_parametro_lote || '/' || id_procedencia", "2/2"},
        {"Aplipack always uses the alphanumeric id", "",
         [](TF_LinhaProducaoDetalhe &d) { set(d, "FORNECEDOR_ESTEIRA_AUTOMAT", db::Value(QStringLiteral("Aplipack"))); },
         "pre_etiqueta_idalfanumerico", "1"},
        {"joint production off clears its start",
         "update korva_pcp.linha_producao set inicio_producao_conjunta = sysdate where id_linha_producao = 1", {},
         "coalesce(to_char(inicio_producao_conjunta, 'dd/mm/yyyy'), 'vazio')", "vazio"},
        {"joint production on keeps its start", "",
         [](TF_LinhaProducaoDetalhe &d) {
             set(d, "PRODUCAO_CONJUNTA", db::Value::int32(1));
             set(d, "INICIO_PRODUCAO_CONJUNTA", db::Value::dateTime(DayCount(45292)));
         },
         "to_char(inicio_producao_conjunta, 'dd/mm/yyyy')", "01/01/2024"},
    };
    showList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows with an empty `before` run nothing here.
        if (*c.before)
            exec(QString::fromUtf8(c.before));
        // The list is re-read, so the line opened next carries any change just made in the
        // database.
        list->rgAtivosInativos->button(0)->click();
        inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
            if (c.arrange)
                c.arrange(d);
            d.B_Grava->click();
        });
        // The expression is pasted into the select. coalesce turns the cleared (null) columns into
        // readable text.
        EXPECT_EQ(value(QStringLiteral("select %1 from korva_pcp.linha_producao where id_linha_producao = 1")
                            .arg(QString::fromUtf8(c.stored)))
                      .toText(),
                  QString::fromUtf8(c.expected));
    }
    // No case may raise any message, since these saves must pass every check.
    EXPECT_TRUE(modals.messages().isEmpty()) << modals.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(failures.empty());
}
