/*
 * Tests the box label records that EtiquetaCaixa builds: the error label printed for a rejected
 * box, the fields of the error and box records, and the dates set by the order and the line's
 * process. They also cover how plastic inside a box splits the tare and how taraEtiqueta rounds.
 * Most tests process one reading through the CycleTest fixture, then read the database or the
 * printer sink. registroDaUltimaCaixa rebuilds the box record on the reading thread from the
 * cycle's own state, so it sees what the last processed box left there.
 */
#include "automation/error_catalogue.h"
#include "automation/etiqueta_caixa.h"
#include "cycle_fixture.h"

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;
namespace erro = korva::automation::erro;

namespace {

class EtiquetaCaixaTest : public CycleTest {};

TEST_F(EtiquetaCaixaTest, ARejectedBoxPrintsTheErrorLabelOfItsLine)
{
    // imprime_etiqueta_erro makes a rejected reading send a job to the printer sink. This reading
    // differs from the accepted ones below only in its third argument, 21 instead of 12, and the
    // label is expected to carry ERROR_0012.
    exec(QStringLiteral("update korva_pcp.linha_producao set imprime_etiqueta_erro = 1"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 21, QStringLiteral("10250"))));
    // The log row's id is read first so it can be matched against a ^FD...^FS field of the label,
    // tying the printed label to the logged reading.
    const QString id = scalar(QStringLiteral("select id_producao_automatica from korva_pcp.producao_automatica")).toText();
    // The job arrives asynchronously, so the test waits up to 30 s for it before reading the data.
    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    const QByteArray label = sink.jobs().front().data;
    EXPECT_TRUE(label.contains("CAIXA REJEITADA")) << label.toStdString();
    EXPECT_TRUE(label.contains(erro::ERROR_0012.toUtf8()));
    EXPECT_TRUE(label.contains("^FD" + id.toUtf8() + "^FS"));
}

TEST_F(EtiquetaCaixaTest, TheErrorLabelRecord)
{
    // Built without any reading: the error record only needs the line query and the station, so
    // Q_LinhaProducao is filled with a one-row query giving id_layout_pre_etq_erro 3.
    automation::EstadoCiclo estado;
    automation::OrdemProduto ordem(estado, estacao);
    automation::EtiquetaCaixa etiqueta(estado, estacao, ordem, saida);
    estado.Q_LinhaProducao.sql().setText(QStringLiteral("select 3 id_layout_pre_etq_erro from dual"));
    estado.Q_LinhaProducao.open();
    // The spaces around the port are expected to be trimmed in the record.
    estacao.portaImpressora = QStringLiteral(" 127.0.0.1:9100 ");

    const struct {
        double idioma;
        double esperado;
    } idiomas[] = {{0, 14}, {2, 2}};
    for (const auto &c : idiomas) {
        const labels::TEtiqueta etq = etiqueta.registroErro(1, QStringLiteral("77"), c.idioma);
        EXPECT_DOUBLE_EQ(etq.idIdioma.toDouble(), c.esperado);
        EXPECT_EQ(etq.numeroCaixa, QStringLiteral("77"));
        EXPECT_DOUBLE_EQ(etq.idLayoutImpressao, 3);
        EXPECT_EQ(etq.portaImpressora, QStringLiteral("127.0.0.1:9100"));
        EXPECT_EQ(etq.codigoEmpresa.toInt64(), 1);
        EXPECT_EQ(etq.dataBaseName, QStringLiteral("data_base"));
        EXPECT_TRUE(etq.imprimeTesteira);
        EXPECT_TRUE(etq.usaSpoolImpressora);
        EXPECT_EQ(etq.qtdEtiquetas, 1);
    }
}

// The box label record of the last box the reading thread registered.
labels::TEtiqueta registroDaUltimaCaixa(LeituraDeTeste &l, automation::SaidaCiclo &saida)
{
    labels::TEtiqueta etq;
    // The record is built with the cycle's own estado and estacao, so numeroCaixa and the weights
    // are those of the last box. etq is returned once noCiclo has come back.
    l.noCiclo([&](automation::CicloCaixa &c, std::stop_token) {
        automation::OrdemProduto ordem(c.estado(), c.estacao());
        etq = automation::EtiquetaCaixa(c.estado(), c.estacao(), ordem, saida).registroCaixa(1, c.estado().numeroCaixa);
    });
    return etq;
}

TEST_F(EtiquetaCaixaTest, TheBoxLabelCarriesTheStandardAndTheWeighedWeight)
{
    // With a 0.5 kg variation allowed, the 10800 g reading is accepted. The label carries the
    // standard weight 10 as net and gross, while pesoPadraoReal keeps the weighed 10.3, that is
    // 10.8 kg less the 0.5 kg tare.
    exec(QStringLiteral("update korva_ven.produto set permite_peso_padrao = 1, tipo_peso_padrao = 'V', "
                        "variacao_peso_padrao_minimo = 0.5, variacao_peso_padrao_maximo = 0.5"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10800"))));
    const labels::TEtiqueta etq = registroDaUltimaCaixa(l, saida);
    EXPECT_DOUBLE_EQ(etq.pesoLiquido, 10);
    EXPECT_DOUBLE_EQ(etq.pesoPadraoReal, 10.3);
    EXPECT_DOUBLE_EQ(etq.pesoBruto, 10);
    EXPECT_DOUBLE_EQ(etq.tara, 0.5);
    EXPECT_EQ(etq.numeroCaixa, QStringLiteral("00000001007"));
    EXPECT_DOUBLE_EQ(etq.idLayoutImpressao, 1);  // the material's layout
    EXPECT_DOUBLE_EQ(etq.tipoMovimento, kTipoProducao);
    EXPECT_EQ(etq.especieMovimento, QStringLiteral("PRD"));
    EXPECT_EQ(etq.codigoSif, QStringLiteral("1234"));
    EXPECT_DOUBLE_EQ(etq.idLinhaProducao, kLinha);
    EXPECT_EQ(etq.idItemTabelaPcp.toInt64(), kItem);
    EXPECT_EQ(etq.codigoProduto, QStringLiteral("54321"));
    EXPECT_EQ(etq.portaImpressora, estacao.portaImpressora);
    EXPECT_EQ(etq.nomeTerminal, QStringLiteral("ESTAC01"));
    EXPECT_EQ(etq.qtdPcMaxima, 20);
    EXPECT_TRUE(etq.imprimeTesteira);
    EXPECT_FALSE(etq.geraLoteEntrada);
}

// One parameter case: the SQL run before the reading, whether the order is the company's default
// one, and whether slaughter date and sex are printed.
struct OrigemDaCaixa {
    const char *caso;
    QStringList preparar;
    bool generica;
    bool abateESexo;  // slaughter date and sex printed
};

class OrigemTest : public CycleTest, public ::testing::WithParamInterface<OrigemDaCaixa> {};

TEST_P(OrigemTest, TheOrderAndTheLinesProcessDecideTheDatesOnTheLabel)
{
    exec(QStringLiteral("update korva_pcp.item_tabela_pcp set data_abate = to_date('13/12/2026', 'DD/MM/YYYY')"));
    for (const QString &sql : GetParam().preparar)
        exec(sql);
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    ASSERT_EQ(mensagensDaPreEtiqueta(1), QStringList{QStringLiteral("Gerado Lote Entrada")});
    const labels::TEtiqueta etq = registroDaUltimaCaixa(l, saida);
    EXPECT_EQ(etq.OrdemProducaoGenerica, !GetParam().generica);
    // Validity is 90 days after quando(15, 0) in every case. The slaughter date is checked against
    // quando(13, 0), matching the data_abate written at the start.
    EXPECT_DOUBLE_EQ(etq.dataValidade, quando(15, 0) + 90);
    EXPECT_EQ(etq.dataAbate.isNull(), !GetParam().abateESexo);
    EXPECT_EQ(etq.sexo.isNull(), !GetParam().abateESexo);
    if (GetParam().abateESexo) {
        EXPECT_DOUBLE_EQ(etq.dataAbate.toDateTime(), quando(13, 0));
    }
}

// Three origins. First, a programmed order. Second, data_programacao cleared and
// parametros.id_tabela_pcp pointed at 500, so the reading falls to the company's default order.
// Third, a transfer line, with 'T' on both the process and the item's origin, which prints neither
// slaughter date nor sex.
const OrigemDaCaixa kOrigens[] = {
    {"ProgrammedOrder", {}, false, true},
    {"CompanysDefaultOrderWithoutADay",
     {QStringLiteral("update korva_pcp.tabela_pcp set data_programacao = null"),
      QStringLiteral("update korva_pcp.parametros set id_tabela_pcp = 500")},
     true, true},
    {"TransferLine",
     {QStringLiteral("update korva_pcp.linha_producao set tipo_processo = 'T'"),
      QStringLiteral("update korva_pcp.item_tabela_pcp set origem = 'T'")},
     false, false},
};
// The case name becomes the test name's suffix, so each caso in kOrigens must be a valid gtest
// name and unique.
INSTANTIATE_TEST_SUITE_P(Caixas, OrigemTest, ::testing::ValuesIn(kOrigens),
                         [](const ::testing::TestParamInfo<OrigemDaCaixa> &info) { return std::string(info.param.caso); });

TEST_F(EtiquetaCaixaTest, PlasticInsideTheBoxIsNotTheBoxsTare)
{
    // A 0.5 kg box holding 0.05 kg of plastic: the box row's tare is lowered by 0.45 kg,
    // the label's gross weight carries the box.
    exec(QStringLiteral("update korva_ven.embalagem set utiliza_embalagem_plastica = 1, peso_embalagem_plastica = 0.05 "
                        "where id_embalagem = 9"));
    LeituraDeTeste &l = iniciar();
    EXPECT_TRUE(l.processar(registro(kCodigoProduto, 1, 12, QStringLiteral("10250"))));
    // Label side: gross 10.65 = 10.15 lot weight + 0.5 box, and tare 0.55 = 0.5 box + 0.05
    // plastic.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select tara_total from korva_pcp.lote_entrada")).toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select peso from korva_pcp.lote_entrada")).toDouble(), 10.15);
    const labels::TEtiqueta etq = registroDaUltimaCaixa(l, saida);
    EXPECT_DOUBLE_EQ(etq.pesoBruto, 10.65);
    EXPECT_DOUBLE_EQ(etq.tara, 0.55);
}

// In the second case the expectations fit rounding each term before combining. 1.2345 → 1.235 and
// 0.1114 → 0.111, then 1.235 − 0.111 + (0.5 − 0.05) = 1.574, where the unrounded 1.5731 would give
// 1.573. The third case likewise gives 10.001 − 0 instead of 10.0002 → 10.
TEST(TaraEtiquetaTest, EachTermAndEachStepIsRoundedToTheGram)
{
    const struct {
        double p_tara, carretilha, gancheira, agregado, taraAgregada, esperado;
    } casos[] = {
        {0.5, 0, 0, 0, 0, 0.5},
        {1.2345, 0.1114, 0, 0.05, 0.5, 1.574},  // unrounded: 1.5731
        {10.0006, 0.0004, 0, 0, 0, 10.001},     // unrounded: 10.0002
        {0.55, 0, 0, 0.05, 0.5, 1.0},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(automation::EtiquetaCaixa::taraEtiqueta(c.p_tara, c.carretilha, c.gancheira, c.agregado, c.taraAgregada),
                         c.esperado)
            << c.p_tara;
}

}  // namespace
