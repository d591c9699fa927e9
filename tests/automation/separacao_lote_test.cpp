/*
 * Tests lot separation by destination. Boxes of an order whose sales order goes to a destination
 * with utiliza_separacao_lote fill lots of up to qtde_maxima_kg_lote kilograms. A full lot gets
 * situacao F, and the next box opens a new lot in situacao A. Boxes may be drawn as samples, and
 * per-order control can reject a box or block another order. SetUp ties the fixture's order item
 * to sales order 70 and destination 9. destino adjusts that destination per test, and the two
 * readers look at what the cycle wrote. SorteioTest checks the position draw alone with a seeded
 * generator.
 */
#include "automation/error_catalogue.h"
#include "cycle_fixture.h"

using namespace korva;
using namespace korva::test;
namespace erro = korva::automation::erro;

namespace {

// The order's item goes to a destination that groups its boxes in lots of up to 100 kg.
class SeparacaoLoteTest : public CycleTest {
protected:
    void SetUp() override
    {
        // The inserts below extend what the base SetUp prepared, so it must run first.
        CycleTest::SetUp();
        exec(QStringLiteral("insert into korva_pec.destino_abate (id_destino_abate, sigla, descricao, utiliza_separacao_lote, "
                            "qtde_maxima_kg_lote, tempo_parada_lote) values (9, 'UE', 'União Europeia', 1, 100, 1)"));
        exec(QStringLiteral("insert into korva_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate) values (70, 1, 9)"));
        // A large quantidade_produzir keeps the order's own quantity from stopping these runs; the
        // per-order test lowers it to 20.
        exec(QStringLiteral("update korva_pcp.item_tabela_pcp set id_ordem_venda = 70, quantidade_produzir = 100000"));
    }
    // Takes a raw SET clause, for example "controle_lote_por_op = 1", and applies it to
    // destination 9 only.
    void destino(const QString &set) { exec(QStringLiteral("update korva_pec.destino_abate set %1 where id_destino_abate = 9").arg(set)); }

    // lote stays a db::Value so that a box left out of every lot can be checked with isNull.
    struct PreEtiqueta {
        db::Value lote;
        int sequencia = 0;
        QString amostra;
    };
    PreEtiqueta preEtiquetaLida(int id)
    {
        db::Query q;
        q.sql().setText(QStringLiteral("select id_lote_separacao, sequencia_etiqueta, amostra from korva_pcp.pre_etiqueta "
                                       "where id_pre_etiqueta = :id"));
        // Tests pass box numbers as ids, relying on pre-labels being numbered 1, 2, ... in the
        // order the readings were processed.
        q.param(QStringLiteral("id")).setAsInteger(id);
        q.open();
        return {q.field(0).value(), q.field(1).asInteger(), q.field(2).asString()};
    }
    QString situacaoDoLote(const db::Value &lote)
    {
        // The bind is named ID while the text says :id, so this relies on binds being matched
        // without regard to case.
        return scalar(QStringLiteral("select situacao from korva_pcp.lote_separacao where id_lote_separacao = :id"),
                      {{QStringLiteral("ID"), lote}})
            .toText();
    }
};

// Net per box is the reading less the 0.5 kg box: 10600 g gives 10.1 kg, as the 20.2 kg for two
// boxes below shows, and nine boxes make 90.9 kg. With 10500 g, nine boxes make 90 kg. In both
// cases the tenth box starts the second lot.
struct Fronteira {
    const char *caso;
    const char *gramas;       // gross weight read (the box weighs 0.5 kg)
    bool nonaFechaOLote;      // the 9th box fills the lot
};

class FronteiraTest : public SeparacaoLoteTest, public ::testing::WithParamInterface<Fronteira> {};

TEST_P(FronteiraTest, TheTenthBoxOpensTheNextLot)
{
    LeituraDeTeste &l = iniciar();
    for (int caixa = 1; caixa <= 10; ++caixa)
        EXPECT_TRUE(l.processar(registro(kCodigoProduto, caixa, 12, QString::fromLatin1(GetParam().gramas))));
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 10);
    const PreEtiqueta primeira = preEtiquetaLida(1);
    for (int caixa = 1; caixa <= 9; ++caixa) {
        const PreEtiqueta p = preEtiquetaLida(caixa);
        EXPECT_EQ(p.lote.toInt64(), primeira.lote.toInt64()) << caixa;
        // sequencia counts boxes within their lot, so the tenth restarts at 1, while the second
        // lot's own sequencia_lote is 2.
        EXPECT_EQ(p.sequencia, caixa);
        EXPECT_EQ(p.amostra, QStringLiteral("N"));
    }
    const PreEtiqueta decima = preEtiquetaLida(10);
    EXPECT_NE(decima.lote.toInt64(), primeira.lote.toInt64());
    EXPECT_EQ(decima.sequencia, 1);
    EXPECT_EQ(situacaoDoLote(primeira.lote), QStringLiteral("F"));
    EXPECT_EQ(situacaoDoLote(decima.lote), QStringLiteral("A"));
    EXPECT_EQ(scalar(QStringLiteral("select sequencia_lote from korva_pcp.lote_separacao where id_lote_separacao = :id"),
                     {{QStringLiteral("ID"), decima.lote}})
                  .toInt64(),
              2);
}

TEST_P(FronteiraTest, TheNinthBoxClosesAFullLot)
{
    LeituraDeTeste &l = iniciar();
    for (int caixa = 1; caixa <= 9; ++caixa)
        EXPECT_TRUE(l.processar(registro(kCodigoProduto, caixa, 12, QString::fromLatin1(GetParam().gramas))));
    // Only the 10.1 kg case closes the first lot as soon as the ninth box is in.
    EXPECT_EQ(situacaoDoLote(preEtiquetaLida(1).lote), GetParam().nonaFechaOLote ? QStringLiteral("F") : QStringLiteral("A"));
}

const Fronteira kFronteiras[] = {{"BoxesOf10_1Kg", "10600", true}, {"BoxesOf10Kg", "10500", false}};
INSTANTIATE_TEST_SUITE_P(Lotes, FronteiraTest, ::testing::ValuesIn(kFronteiras),
                         [](const ::testing::TestParamInfo<Fronteira> &info) { return std::string(info.param.caso); });

TEST_F(SeparacaoLoteTest, TheLastBoxAndTheDrawnPositionsAreSamples)
{
    // Both the last box of each lot and one box drawn at random per lot are collected as samples.
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_ultima_caixa_lote = 1, coleta_aleatoria_caixa_lote = 1, "
                           "qtde_caixa_coleta_lote = 1"));
    LeituraDeTeste &l = iniciar();
    std::vector<int> posicoes;
    for (int caixa = 1; caixa <= 9; ++caixa) {
        EXPECT_TRUE(l.processar(registro(kCodigoProduto, caixa, 12, QStringLiteral("10600"))));
        // The drawn positions are read on the reading thread after the first box, once its lot
        // exists.
        if (caixa == 1)
            l.noCiclo([&](automation::CicloCaixa &c, std::stop_token) { posicoes = c.separacao().posicoes(); });
    }
    ASSERT_EQ(posicoes.size(), 1u);
    EXPECT_GE(posicoes[0], 1);
    EXPECT_LE(posicoes[0], 10);
    for (int caixa = 1; caixa <= 9; ++caixa) {
        // Box 9 is a sample as the last of its full lot, and the drawn box is one too. Both get
        // ERROR_0020 and amostra S, and the others get the usual message.
        const bool amostra = caixa == 9 || caixa == posicoes[0];
        EXPECT_EQ(mensagensDaPreEtiqueta(caixa), QStringList{amostra ? erro::ERROR_0020 : QStringLiteral("Gerado Lote Entrada")})
            << caixa;
        EXPECT_EQ(preEtiquetaLida(caixa).amostra, amostra ? QStringLiteral("S") : QStringLiteral("N")) << caixa;
    }
    // Samples count in their lot: the 9th still filled it.
    EXPECT_EQ(situacaoDoLote(preEtiquetaLida(1).lote), QStringLiteral("F"));
}

TEST_F(SeparacaoLoteTest, WithoutRandomSamplingOnlyTheFirstBoxLeavesTheLine)
{
    // With only first-box collection, box 1 is a sample with ERROR_0020 and box 2 leaves with
    // ERROR_0018. Neither gets a lote_entrada row.
    destino(QStringLiteral("utiliza_coleta_lote = 1, coleta_primeira_caixa_lote = 1"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10600"))));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10600"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(1), QStringList{erro::ERROR_0020});
    EXPECT_EQ(mensagensDaPreEtiqueta(2), QStringList{erro::ERROR_0018});
    // Both stay in the lot, with their weights on the pre-label.
    EXPECT_EQ(preEtiquetaLida(2).sequencia, 2);
    // 20.2 = 2 × 10.1 kg, so both boxes' net weights count in the lot.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select peso_produzido from korva_pcp.lote_separacao")).toDouble(), 20.2);
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.lote_entrada")), 0);
}

TEST_F(SeparacaoLoteTest, AnOrderWhoseLotWeightIsReachedIsRejected)
{
    // The order's lot weight is 20 kg. The first box's 10.1 kg fits, but a second would make 20.2
    // kg, so it is rejected with ERROR_0021. It stays out of the lot, with a null lote, and
    // peso_produzido keeps 10.1.
    destino(QStringLiteral("controle_lote_por_op = 1"));
    exec(QStringLiteral("update korva_pcp.item_tabela_pcp set quantidade_produzir = 20"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10600"))));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10600"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(2), QStringList{erro::ERROR_0021});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select peso_produzido from korva_pcp.lote_separacao")).toDouble(), 10.1);
    EXPECT_TRUE(preEtiquetaLida(2).lote.isNull());
}

TEST_F(SeparacaoLoteTest, AnotherUnfinishedOrderOfTheDestinationBlocksProduction)
{
    // One sample per lot planned (none collected here): the lot stays open for the order.
    destino(QStringLiteral("controle_lote_por_op = 1, coleta_primeira_caixa_lote = 1"));
    exec(QStringLiteral("insert into korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao, "
                        "data_programacao, prioridade) values (501, 1, 50, 'Segunda OP', to_date('15/12/2026', 'DD/MM/YYYY'), 2)"));
    exec(QStringLiteral("insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, operacao, "
                        "quantidade_produzir, qtd_minima_pecas, qtd_maxima_pecas, id_ordem_venda) "
                        "values (5011, 501, 1001, 'P', 100000, 1, 20, 70)"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10600"))));  // order 500
    // Raising order 500's prioridade to 3 makes the next reading take order 501 while 500's lot is
    // still open.
    exec(QStringLiteral("update korva_pcp.tabela_pcp set prioridade = 3 where id_tabela_pcp = 500"));
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 2, 12, QStringLiteral("10600"))));  // order 501 now
    const QStringList mensagens = mensagensDaPreEtiqueta(2);
    ASSERT_EQ(mensagens.size(), 1);
    // The 89 is the start of 100 − 10.1 = 89.9, the rest of order 500's 100 kg lot. The test
    // checks only the start and the end, leaving the number's decimal formatting open.
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("ERROR_0022: Operação não permitida! A O.P ( 500 ), falta pesar 89")))
        << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].endsWith(QStringLiteral(" Kg, é necessário concluir a mesma!")));
}

TEST(SorteioTest, EachPositionIsDrawnFromItsOwnWindow)
{
    // Limit 100, boxes of 10, two drawn, the first box sampled anyway: windows of 5.
    for (std::uint32_t semente = 0; semente < 200; ++semente) {
        // Two hundred seeds cover the draw's spread. The bounds tie the second position to the
        // first, with at least one box between them.
        std::mt19937 aleatorio(semente);
        const std::vector<int> p = automation::SeparacaoLote::sortearPosicoes(10, 2, 1, aleatorio);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_GE(p[0], 2);
        EXPECT_LE(p[0], 6);
        EXPECT_GE(p[1], p[0] + 2);
        EXPECT_LE(p[1], p[0] + 6);
    }
    std::mt19937 aleatorio(1);
    // Asking for zero positions throws.
    EXPECT_THROW(automation::SeparacaoLote::sortearPosicoes(10, 0, 1, aleatorio), std::exception);
}

}  // namespace
