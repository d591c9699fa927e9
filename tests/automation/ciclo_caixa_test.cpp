/*
 * Tests of one box cycle of the reading thread, run through the cycle fixture. Each test prepares
 * the database with SQL, starts a test reading with iniciar() and feeds record strings to
 * processar(). processar returns true when the cycle finished, whether the box was accepted or
 * rejected, and false when a general failure ended it. The tests then check the box row in
 * lote_entrada, the cycle's rows in producao_automatica, the replies, steps and logs collected in
 * saida, and the label jobs in sink. Parameterised tables cover the rejection rules and which
 * boxes already produced draw on the heads taken in.
 */
#include "automation/error_catalogue.h"
#include "cycle_fixture.h"

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;
namespace erro = korva::automation::erro;

namespace {

// An empty subclass, so these tests get their own suite name.
class CicloCaixaTest : public CycleTest {};


TEST_F(CicloCaixaTest, AnAcceptedBoxIsRegisteredLoggedAnsweredAndLabelled)
{
    LeituraDeTeste &l = iniciar();
    // The fixture's registro takes the grams as text, so malformed weights can be passed too.
    const QString lido = registro(kCodigoProduto, 1, 12, QStringLiteral("10250"));
    EXPECT_TRUE(l.processar(lido));

    EXPECT_EQ(saida.respostas(), QStringList{QStringLiteral("200: Transação OK")});
    EXPECT_EQ(mensagensDaPreEtiqueta(1), QStringList{QStringLiteral("Gerado Lote Entrada")});
    db::Query box;
    box.sql().setText(QStringLiteral("select * from korva_pcp.lote_entrada"));
    box.open();
    ASSERT_EQ(box.recordCount(), 1);
    const auto col = [&box](const char *name) { return box.field(QString::fromLatin1(name)).value(); };
    EXPECT_DOUBLE_EQ(col("PESO").toDouble(), 9.75);  // 10.250 kg less the 0.5 kg box
    EXPECT_DOUBLE_EQ(col("TARA_TOTAL").toDouble(), 0.5);
    EXPECT_EQ(col("QUANTIDADE").toInt64(), 12);
    // The box number that the cycle generates, also checked on the label and in the log.
    EXPECT_EQ(col("NUMERO_CAIXA").toText(), QStringLiteral("00000001007"));
    EXPECT_EQ(col("SEQUENCIAL_PRODUTO").toInt64(), kProduto);
    EXPECT_EQ(col("ID_TABELA_PCP").toInt64(), kOrdem);
    EXPECT_EQ(col("ID_ITEM_TABELA_PCP").toInt64(), kItem);
    EXPECT_EQ(col("ID_LINHA_PRODUCAO").toInt64(), kLinha);
    EXPECT_EQ(col("TIPO_MOVIMENTO").toInt64(), kTipoProducao);
    EXPECT_EQ(col("ESPECIE_MOVIMENTO").toText(), QStringLiteral("PRD"));
    EXPECT_EQ(col("ORIGEM").toText(), QStringLiteral("P"));
    EXPECT_EQ(col("SEXO").toText(), QStringLiteral("M"));
    EXPECT_EQ(col("CODIGO_SIF").toText(), QStringLiteral("1234"));
    EXPECT_EQ(col("CODIGO_ALMOXARIFADO").toInt64(), 7);  // the material's: no process, no line warehouse
    EXPECT_EQ(col("NOME_TERMINAL").toText(), QStringLiteral("ESTAC01"));
    EXPECT_EQ(col("PRODUCAO").toInt64(), 1);
    EXPECT_EQ(col("USUARIO_CRIACAO").toText(), QStringLiteral("KORVA"));
    // quando(day, hour[, minutes]) is a date-time as a day count, so it compares as a double; the
    // production date is the day at midnight.
    EXPECT_DOUBLE_EQ(col("DATA_PRODUCAO").toDateTime(), quando(15, 0));
    // Validity is 90 days after production.
    EXPECT_DOUBLE_EQ(col("DATA_VALIDADE").toDateTime(), quando(15, 0) + 90);
    EXPECT_TRUE(col("PESO_PADRAO_REAL").isNull());
    EXPECT_TRUE(col("ID_PROCESSO").isNull());
    // The success row names the box it produced.
    EXPECT_EQ(scalar(QStringLiteral("select id_lote_entrada from korva_pcp.producao_automatica")).toInt64(),
              col("ID_LOTE_ENTRADA").toInt64());

    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    EXPECT_TRUE(sink.jobs().front().data.contains("00000001007")) << sink.jobs().front().data.toStdString();
    EXPECT_TRUE(saida.logs().contains(QStringLiteral("Gerado Numero Caixa:00000001007")));
    // The box's SIF code is handed to the output once.
    EXPECT_EQ(saida.sifs(), QStringList{QStringLiteral("1234")});
}

// caso names the test instance, preparar alters the database before the reading starts, lido is
// the record sent, erro is the expected error, and comPreEtiqueta says whether the error row names
// the pre-label.
struct Rejeicao {
    const char *caso;
    std::function<void(CycleTest &)> preparar;
    QString lido;
    QString erro;
    bool comPreEtiqueta;  // the error row names the pre-label
};

// The preparation for cases that use the demo data as it is.
void nada(CycleTest &) {}

// Returns a preparation that runs one SQL command; the captured pointer is one of the string
// literals below.
std::function<void(CycleTest &)> sql(const char *comando)
{
    return [comando](CycleTest &t) { t.executar(QString::fromUtf8(comando)); };
}

const Rejeicao kRejeicoes[] = {
    {"ProductZero", nada, registro(0, 1, 12, QStringLiteral("10250")), erro::ERROR_0001, false},
    {"PreLabelZero", nada, registro(kCodigoProduto, 0, 12, QStringLiteral("10250")), erro::ERROR_0001, true},
    {"NoWeight", nada, registro(kCodigoProduto, 2, 12, QStringLiteral("00000")), erro::ERROR_0002, true},
    {"WeightNotANumber", nada, registro(kCodigoProduto, 3, 12, QStringLiteral("1O250")), erro::ERROR_0002, true},
    {"UnknownPreLabel", nada, registro(kCodigoProduto, 999, 12, QStringLiteral("10250")), erro::ERROR_0004, false},
    {"ProductWithoutOrder", nada, registro(99999, 4, 12, QStringLiteral("10250")), erro::ERROR_0006, true},
    {"WeightBelowTheItemsMinimum", sql("update korva_pcp.item_tabela_pcp set limite_minimo_peso = 9"),
     registro(kCodigoProduto, 5, 12, QStringLiteral("9490")), erro::ERROR_0008, true},
    {"WeightAboveTheItemsMaximum", sql("update korva_pcp.item_tabela_pcp set limite_maximo_peso = 11"),
     registro(kCodigoProduto, 6, 12, QStringLiteral("11510")), erro::ERROR_0009, true},
    {"WeightBelowSeventyPercentOfTheGross", nada, registro(kCodigoProduto, 5, 12, QStringLiteral("7490")), erro::ERROR_0008,
     true},
    {"PiecesBelow", nada, registro(kCodigoProduto, 7, 0, QStringLiteral("10250")), erro::ERROR_0011, true},
    {"PiecesAbove", nada, registro(kCodigoProduto, 8, 21, QStringLiteral("10250")), erro::ERROR_0012, true},
    {"ItemWithoutAPieceMaximum", sql("update korva_pcp.item_tabela_pcp set qtd_maxima_pecas = null"),
     registro(kCodigoProduto, 9, 1, QStringLiteral("10250")), erro::ERROR_0012, true},
    {"LineNotActive", sql("update korva_pcp.linha_producao set ativa = 0"),
     registro(kCodigoProduto, 10, 12, QStringLiteral("10250")), erro::ERROR_0014, true},
    {"LineOfAnotherUser", sql("delete from korva_pcp.usuario_linha_producao"),
     registro(kCodigoProduto, 10, 12, QStringLiteral("10250")), erro::ERROR_0014, true},
    // Two pieces a head: 5.5 heads give 11 pieces; no heads taken in, none.
    {"PiecesAboveTheHeadsTakenIn", sql("update korva_pcp.entrada_materia_prima set quantidade_cabecas = 5.5 where id_item_tabela_pcp = 5001"),
     registro(kCodigoProduto, 11, 12, QStringLiteral("10250")), erro::ERROR_0017, true},
    {"NoHeadsTakenIn", sql("delete from korva_pcp.entrada_materia_prima where id_item_tabela_pcp = 5001"),
     registro(kCodigoProduto, 11, 1, QStringLiteral("10250")), erro::ERROR_0017, true},
    {"SampleNotCollectedOnALineNotActive",
     [](CycleTest &t) {
         // With the line inactive as well, the expected error is ERROR_0018 and not the line's
         // ERROR_0014, so the sample check decides first.
         t.executar(QStringLiteral("update korva_pcp.linha_producao set ativa = 0"));
         t.executar(QStringLiteral("update korva_pcp.pre_etiqueta set amostra = 'S' where id_pre_etiqueta = 12"));
     },
     registro(kCodigoProduto, 12, 12, QStringLiteral("10250")), erro::ERROR_0018, true},
};

class RejeicaoTest : public CycleTest, public ::testing::WithParamInterface<Rejeicao> {};

TEST_P(RejeicaoTest, WritesItsErrorRowAndAnswersTheController)
{
    const Rejeicao &c = GetParam();
    // The preparation runs before iniciar(), so the reading starts on the changed data.
    c.preparar(*this);
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(c.lido));
    db::Query row;
    row.sql().setText(QStringLiteral("select * from korva_pcp.producao_automatica"));
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(QStringLiteral("MENSAGEM_ERRO")).asString(), c.erro);
    EXPECT_EQ(row.field(QStringLiteral("STRING_PLC")).asString(), c.lido);
    EXPECT_EQ(row.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), kLinha);
    // The pre-label id is kept only when the record's pre-label was found.
    EXPECT_EQ(!row.field(QStringLiteral("ID_PRE_ETIQUETA")).isNull(), c.comPreEtiqueta);
    EXPECT_TRUE(row.field(QStringLiteral("ID_LOTE_ENTRADA")).isNull());
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 0);
    EXPECT_EQ(saida.respostas(), QStringList{QStringLiteral("400: ") + c.erro});
    // After a rejection the cycle waits again and refreshes the list.
    EXPECT_EQ(saida.passos(), (QStringList{QStringLiteral("Aguardando"), QStringLiteral("ExecutaBotaoAtualizar")}));
    // Rejected boxes in this table print no label.
    EXPECT_EQ(sink.jobCount(), 0);
}

// Instances are named by caso, so a failing rule is visible in the test name.
INSTANTIATE_TEST_SUITE_P(Caixas, RejeicaoTest, ::testing::ValuesIn(kRejeicoes),
                         [](const ::testing::TestParamInfo<Rejeicao> &info) { return std::string(info.param.caso); });

// --- traceable pieces ---------------------------------------------------------------------

TEST_F(CicloCaixaTest, TheRemainingPiecesFallWithEachBoxUntilNoneIsLeft)
{
    // Two intakes of 6 heads, two pieces a head: 24 pieces.
    exec(QStringLiteral("update korva_pcp.entrada_materia_prima set quantidade_cabecas = 6 where id_item_tabela_pcp = 5001"));
    // A second intake of 6 heads: 12 heads at two pieces each gives 24 pieces.
    exec(QStringLiteral("insert into korva_pcp.entrada_materia_prima (id_entrada_materia_prima, id_item_tabela_pcp, "
                        "quantidade_cabecas) values (korva_pcp.sq_entrada_materia_prima.nextval, 5001, 6)"));
    const struct {
        int pecas;
        QString mensagem;
    } caixas[] = {
        {12, QStringLiteral("Gerado Lote Entrada")},  // 12 left
        {13, erro::ERROR_0017},
        {12, QStringLiteral("Gerado Lote Entrada")},  // exactly what was left
        {1, erro::ERROR_0017},
    };
    LeituraDeTeste &l = iniciar();
    int preEtiqueta = 0;
    // The trace is 24 pieces, with 12 taken by the first box leaving 12. 13 exceeds that and is
    // refused. 12 takes exactly what is left, leaving 0, so even 1 piece is refused.
    for (const auto &c : caixas) {
        ++preEtiqueta;
        EXPECT_TRUE(l.processar(registro(kCodigoProduto, preEtiqueta, c.pecas, QStringLiteral("10250"))));
        EXPECT_EQ(mensagensDaPreEtiqueta(preEtiqueta), QStringList{c.mensagem}) << "box " << preEtiqueta;
    }
    // Only the two accepted boxes were stored.
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 2);
}

// Which boxes already produced draw on the item's heads: the order's production boxes of the
// item's product, of its product group or of its composition family.
struct CaixaProduzida {
    // Names the test instance.
    const char *caso;
    int produto;      // 1001 is the item's product (group 7, family 3); 1002 another cut
    int grupo, familia;  // of product 1002 (0: none)
    // The order of the box already produced; kOrdem is the item's own order.
    int ordem;
    // The box's production and reversal flags.
    int producao, estorno;
    // Whether the box draws on the item's heads.
    bool conta;
    bool itemSemCodigos = false;  // the item's product has neither group nor family
};

// Boxes of product 1002 count only when they share group 7 or family 3 with the item's product;
// two products that both lack codes do not match. Boxes that are reversed, not production, or from
// order 501 never count.
const CaixaProduzida kCaixasProduzidas[] = {
    {"OfTheSameProduct", 1001, 0, 0, kOrdem, 1, 0, true},
    {"OfTheSameProductInAnotherOrder", 1001, 0, 0, 501, 1, 0, false},
    {"OfAProductOfTheSameGroup", 1002, 7, 9, kOrdem, 1, 0, true},
    {"OfAProductOfTheSameCompositionFamily", 1002, 8, 3, kOrdem, 1, 0, true},
    {"OfAProductOfTheSameGroupAndFamily", 1002, 7, 3, kOrdem, 1, 0, true},
    {"OfAnotherCut", 1002, 8, 9, kOrdem, 1, 0, false},
    {"OfAProductWithoutGroupOrFamily", 1002, 0, 0, kOrdem, 1, 0, false},
    {"OfAnotherProductWhenNeitherHasGroupOrFamily", 1002, 0, 0, kOrdem, 1, 0, false, true},
    {"Reversed", 1001, 0, 0, kOrdem, 1, 1, false},
    {"NotOfProduction", 1001, 0, 0, kOrdem, 0, 0, false},
};

class CaixaProduzidaTest : public CycleTest, public ::testing::WithParamInterface<CaixaProduzida> {};

TEST_P(CaixaProduzidaTest, CountsAgainstTheHeadsOnlyWhenItDrawsOnTheSameCut)
{
    const CaixaProduzida &c = GetParam();
    // A code of 0 is written as SQL null.
    const auto codigo = [](int v) { return v == 0 ? QStringLiteral("null") : QString::number(v); };
    // 10 heads give 20 pieces. A counted box of 12 plus the new 12 makes 24, over 20, so
    // ERROR_0017; otherwise 12 is within 20 and the box is accepted.
    exec(QStringLiteral("update korva_pcp.entrada_materia_prima set quantidade_cabecas = 10 where id_item_tabela_pcp = 5001"));  // 20 pieces
    // The item's product gets group 7 and family 3 unless the case wants it without codes.
    if (!c.itemSemCodigos)
        exec(QStringLiteral("update korva_ven.produto set codigo_grupo_produto = 7, codigo_familia_composicao = 3 "
                            "where sequencial_produto = 1001"));
    exec(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_unidade_medida, "
                        "codigo_linha, codigo_grupo_produto, codigo_familia_composicao) "
                        "values (1002, '54322', 'Contrafilé congelado', 'P', 9, %1, %2)")
             .arg(codigo(c.grupo), codigo(c.familia)));
    // The box already produced holds 12 pieces under id 900.
    exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp, quantidade, "
                        "producao, estorno) values (900, %1, %2, 12, %3, %4)")
             .arg(c.produto)
             .arg(c.ordem)
             .arg(c.producao)
             .arg(c.estorno));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(1),
              QStringList{c.conta ? erro::ERROR_0017 : QStringLiteral("Gerado Lote Entrada")});
}

INSTANTIATE_TEST_SUITE_P(Pecas, CaixaProduzidaTest, ::testing::ValuesIn(kCaixasProduzidas),
                         [](const ::testing::TestParamInfo<CaixaProduzida> &info) { return std::string(info.param.caso); });

TEST_F(CicloCaixaTest, PiecesAreNotCheckedWhereTheControlIsOff)
{
    const struct {
        const char *caso;
        const char *comando;
    } casos[] = {
        {"the line turns it off", "update korva_pcp.linha_producao set desativar_controle_pc_produz = 1 where id_linha_producao = 50"},
        {"the destination does not check", "update korva_pec.destino_abate set utiliza_controle_peca = 0 where id_destino_abate = 1"},
        {"the item is not of production", "update korva_pcp.item_tabela_pcp set operacao = 'RP' where id_item_tabela_pcp = 5001"},
    };
    // No heads taken in: with the control on, every box with pieces would be refused.
    exec(QStringLiteral("delete from korva_pcp.entrada_materia_prima where id_item_tabela_pcp = 5001"));
    LeituraDeTeste &l = iniciar();
    int preEtiqueta = 0;
    for (const auto &c : casos) {
        exec(QStringLiteral("update korva_pcp.linha_producao set desativar_controle_pc_produz = 0"));
        exec(QStringLiteral("update korva_pec.destino_abate set utiliza_controle_peca = 1 where id_destino_abate = 1"));
        exec(QStringLiteral("update korva_pcp.item_tabela_pcp set operacao = 'P'"));
        exec(QString::fromUtf8(c.comando));
        ++preEtiqueta;
        EXPECT_TRUE(l.processar(registro(kCodigoProduto, preEtiqueta, 12, QStringLiteral("10250"))));
        EXPECT_EQ(mensagensDaPreEtiqueta(preEtiqueta), QStringList{QStringLiteral("Gerado Lote Entrada")}) << c.caso;
    }
}

TEST_F(CicloCaixaTest, AnAsuanBoxWithoutPiecesIsRejected)
{
    // An Asuan line refuses a box with no pieces as ERROR_0010, where a table case with 0 pieces
    // gets ERROR_0011.
    estacao.vEsteira = QStringLiteral("Asuan");
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 0, QStringLiteral("10250"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(1), QStringList{erro::ERROR_0010});
    EXPECT_TRUE(saida.respostas().isEmpty());  // only the server-socket vendors are answered
}

TEST_F(CicloCaixaTest, TheSamePreLabelReadTwiceProducesOneBox)
{
    LeituraDeTeste &l = iniciar();
    const QString lido = registro(kCodigoProduto, 1, 12, QStringLiteral("10250"));
    EXPECT_TRUE(l.processar(lido));
    EXPECT_TRUE(l.processar(lido));
    // The second read of the same pre-label is refused as ERROR_0005 and makes no box.
    EXPECT_EQ(mensagensDaPreEtiqueta(1), (QStringList{QStringLiteral("Gerado Lote Entrada"), erro::ERROR_0005}));
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 1);
    EXPECT_EQ(saida.respostas(), (QStringList{QStringLiteral("200: Transação OK"), QStringLiteral("400: ") + erro::ERROR_0005}));
}

TEST_F(CicloCaixaTest, TheStandardWeightWindowIncludesItsBounds)
{
    // A variable standard weight with 0.5 kg of tolerance on each side of the standard.
    exec(QStringLiteral("update korva_ven.produto set permite_peso_padrao = 1, tipo_peso_padrao = 'V', "
                        "variacao_peso_padrao_minimo = 0.5, variacao_peso_padrao_maximo = 0.5"));
    LeituraDeTeste &l = iniciar();
    // Net weights after the 0.5 kg box: 10.5 (the upper bound), 9.5 (the lower), 10.51.
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("11000"))));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10000"))));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 3, 12, QStringLiteral("11010"))));

    db::Query box;
    box.sql().setText(QStringLiteral("select peso, peso_padrao_real from korva_pcp.lote_entrada order by id_lote_entrada"));
    box.open();
    // The box at 10.51 kg is outside the window and makes no row.
    ASSERT_EQ(box.recordCount(), 2);
    // peso holds the standard weight of 10 kg, and peso_padrao_real keeps the measured net.
    EXPECT_DOUBLE_EQ(box.field(0).asFloat(), 10);
    EXPECT_DOUBLE_EQ(box.field(1).asFloat(), 10.5);
    box.next();
    EXPECT_DOUBLE_EQ(box.field(0).asFloat(), 10);
    EXPECT_DOUBLE_EQ(box.field(1).asFloat(), 9.5);
    EXPECT_EQ(mensagensDaPreEtiqueta(3), QStringList{erro::ERROR_0015});
}

TEST_F(CicloCaixaTest, AProductCodeWithLettersEndsTheCycleWithAGeneralError)
{
    // With reiniciaThread set, the failure adds the step "erroThread 1".
    estacao.reiniciaThread = true;
    LeituraDeTeste &l = iniciar();
    // Letters inside the 9 product characters.
    const QString lido = QStringLiteral("0000ABC450000000001R1012%10250g");
    // A general failure makes processar return false.
    EXPECT_FALSE(l.processar(lido));
    const QString mensagem = erro::ERROR_9999 + QStringLiteral("-'0000ABC45' is not a valid integer value");
    EXPECT_EQ(scalar(QStringLiteral("select mensagem_erro from korva_pcp.producao_automatica")).toText(), mensagem);
    EXPECT_EQ(saida.respostas(), QStringList{QStringLiteral("500: ") + mensagem});
    EXPECT_TRUE(saida.passos().contains(QStringLiteral("erroThread 1")));
    // The log line carries the exception message after a fixed prefix.
    EXPECT_TRUE(saida.logs().contains(QStringLiteral("ERRO: \"except on E : Exception do\"'0000ABC45' is not a valid integer value")));
}

// A reading error is recorded as it came, with or without the text read (a controller's
// fault mark, a reader text of the wrong length): the text is not checked as a box.
TEST_F(CicloCaixaTest, AReadingErrorIsRecordedWithTheTextRead)
{
    const struct {
        QString texto;
        QString erro;
    } casos[] = {
        {QString(), erro::ERROR_0026},
        {QStringLiteral("ERRO3"), erro::ERROR_0026},
        {QString(29, QLatin1Char('0')) + QLatin1Char('g'), erro::ERROR_0019 + QStringLiteral(": 12345")},
    };
    LeituraDeTeste &l = iniciar();
    for (const auto &c : casos) {
        // Each case starts from empty rows and an empty output, so the single-row queries read
        // only this case's row.
        exec(QStringLiteral("delete from korva_pcp.producao_automatica"));
        saida.limpar();
        // The second argument passes the reading error directly; the text is then stored as given
        // and not parsed.
        EXPECT_TRUE(l.processar(c.texto, c.erro)) << c.texto.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select mensagem_erro from korva_pcp.producao_automatica")).toText(), c.erro);
        EXPECT_EQ(scalar(QStringLiteral("select string_plc from korva_pcp.producao_automatica")).toText(), c.texto);
        EXPECT_EQ(scalar(QStringLiteral("select id_linha_producao from korva_pcp.producao_automatica")).toInt64(), kLinha);
        EXPECT_EQ(saida.respostas(), QStringList{QStringLiteral("400: ") + c.erro});
    }
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 0);
}

TEST_F(CicloCaixaTest, AFailureWhileRegisteringLeavesNoBoxBehind)
{
    // The success row cannot be written: the box row and the item's state written before it
    // must go as well, so that the pre-label can be read again.
    exec(QStringLiteral("update korva_pcp.item_tabela_pcp set quantidade_produzir = 5"));
    // Without its sequence the success row cannot be inserted, and the cycle fails after writing
    // the box row.
    exec(QStringLiteral("DROP SEQUENCE korva_pcp.sq_producao_automatica"));
    LeituraDeTeste &l = iniciar();
    EXPECT_FALSE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 0);
    // The item is still open ("A"), so its change was rolled back together with the box.
    EXPECT_EQ(scalar(QStringLiteral("select situacao from korva_pcp.item_tabela_pcp where id_item_tabela_pcp = 5001")).toText(), QStringLiteral("A"));
    EXPECT_EQ(sink.jobCount(), 0);

    exec(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_producao_automatica START WITH 100 INCREMENT BY 1"));
    // A fresh reading on the same pre-label now succeeds and closes the item.
    LeituraDeTeste &outra = iniciar();
    EXPECT_TRUE(outra.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(1), QStringList{QStringLiteral("Gerado Lote Entrada")});
    EXPECT_EQ(scalar(QStringLiteral("select situacao from korva_pcp.item_tabela_pcp where id_item_tabela_pcp = 5001")).toText(), QStringLiteral("C"));
}

TEST_F(CicloCaixaTest, ABoxWhoseLabelFailsKeepsItsRowsAndIsReportedTwice)
{
    // Binding a server gives a free port, and closing it leaves nothing listening there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    estacao.portaImpressora = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();  // a printer that is switched off
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));

    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 1);
    EXPECT_EQ(mensagensDaPreEtiqueta(1),
              (QStringList{QStringLiteral("Gerado Lote Entrada"), erro::ERROR_9992, erro::ERROR_9992}));
    // The controller got its 200 for the box before the label failed; the second ERROR_9992 row
    // brings no second reply.
    EXPECT_EQ(saida.respostas(), (QStringList{QStringLiteral("200: Transação OK"), QStringLiteral("400: ") + erro::ERROR_9992}));
    // Both error rows name the box.
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.producao_automatica where id_lote_entrada is not null")), 3);
}

TEST_F(CicloCaixaTest, TheProductionDayStartsAtTheCompanysHour)
{
    // 05:30 with the day starting at 06:00: the box belongs to the 14th and its order.
    agora = quando(15, 5, 30);
    // The company's day starts at 06:00.
    exec(QStringLiteral("update korva_pcp.parametros set hora_inicio_dia = to_date('01/01/2026 06:00', 'DD/MM/YYYY HH24:MI')"));
    // The order is scheduled for the 14th.
    exec(QStringLiteral("update korva_pcp.tabela_pcp set data_programacao = to_date('14/12/2026', 'DD/MM/YYYY')"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    // 05:30 on the 15th is before 06:00, so the box belongs to the 14th at midnight.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select data_producao from korva_pcp.lote_entrada")).toDateTime(), quando(14, 0));

    // From 06:00 boxes belong to the 15th (the order, no longer the day's, is still found
    // among the line's orders by priority).
    agora = quando(15, 6, 0);
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10250"))));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select max(data_producao) from korva_pcp.lote_entrada")).toDateTime(), quando(15, 0));
}

TEST_F(CicloCaixaTest, AnItemCountedInUnitsIsClosedByItsHundredthBox)
{
    exec(QStringLiteral("update korva_ven.produto set tipo_unidade_medida = 'U'"));
    exec(QStringLiteral("update korva_pcp.item_tabela_pcp set quantidade_produzir = 100"));
    // 98 boxes already produced for the item; in units each box counts as one, whatever it weighs.
    for (int i = 1; i <= 98; ++i)
        exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, id_item_tabela_pcp, peso, producao) "
                            "values (:id, 5001, 10, 1)"),
             {{QStringLiteral("ID"), db::Value::int32(1000 + i)}});
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));  // the 99th
    // 99 of 100, so the item stays open.
    EXPECT_EQ(scalar(QStringLiteral("select situacao from korva_pcp.item_tabela_pcp where id_item_tabela_pcp = 5001")).toText(), QStringLiteral("A"));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10250"))));  // the 100th
    // The 100th box reaches the quantity and closes the item.
    EXPECT_EQ(scalar(QStringLiteral("select situacao from korva_pcp.item_tabela_pcp where id_item_tabela_pcp = 5001")).toText(), QStringLiteral("C"));
    // The order has no other item of the product: the next box finds no order.
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 3, 12, QStringLiteral("10250"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(3), QStringList{erro::ERROR_0006});
}

TEST_F(CicloCaixaTest, AClosedFirstItemOfTheOrderRejectsTheBoxAsConcluded)
{
    exec(QStringLiteral("update korva_pcp.item_tabela_pcp set situacao = 'C'"));
    // An open item 5002 for the same product in the same order does not help: the closed first
    // item still decides.
    exec(QStringLiteral("insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, operacao, "
                        "quantidade_produzir, qtd_minima_pecas, qtd_maxima_pecas) values (5002, 500, 1001, 'P', 1000, 1, 20)"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(1), QStringList{erro::ERROR_0016});
}

}  // namespace
