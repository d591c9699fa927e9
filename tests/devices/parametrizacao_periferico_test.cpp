/*
 * Tests for loading a station's peripheral configuration from the korva_pcp tables with
 * CarregarParametrizacaoPeriferico(company, station, item), for writing a found serial port back
 * with GravarPortaSerialBalanca, and for the text-to-parity and text-to-flow-control conversions.
 * The fixture binds the "Data_Base" database to a new host database in a temporary file and
 * inserts a scale model, two stations and two scale items. Item 0 selects the station's default
 * item, and an item's own values override the station's. The demo test checks that the demo
 * plant's settings, passed into TBalanca, read a network scale's frame correctly.
 */
#include "devices/parametrizacao_periferico.h"
#include "devices/rotina_balanca.h"
#include "devices/rotinas.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "../support/temp_database.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::devices;

namespace {

// A station "EST01" of company 1 with a default scale item (101, on COM5, of model 10)
// and a second one (102, a network scale that overrides the decimals); station "EST02"
// without items.
class ParametrizacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the host session first so that no database binding from an earlier test is still
        // in place.
        hostdb::HostSession::reset();
        data.bind(hostdb::createHostDatabase(file.path()));
        // Scale model 10, referenced by item 101. Its name and routine are in lower or mixed case
        // so that the loader's upper-casing shows: 'g' becomes "G" and 'Modelo x' becomes "MODELO
        // X".
        exec("insert into korva_pcp.balanca (id_balanca, descricao, nome_modelo_balanca, rotina, forma_envio_peso, "
             "posicao_inicio_seq_pesagem, tamanho_seq_pesagem) values (10, 'Modelo X', 'Modelo x', 'g', 1, 2, 3)");
        // The EST01 station row. Its values test the conversions: 'com3' is upper-cased, 'EST' and
        // 'ZZ' give their first characters, 'ímpar' gives ppImpar, and 'XON' gives cfNenhum.
        // utiliza_estabilizacao_balanca is left to its column default.
        exec("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, "
             "bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, caracter_estab, caracter_zerada, "
             "posicoes_peso, tamanho_string, numero_decimais, variacao_verificacao_peso, sleep, armazena_buffer, "
             "utiliza_estabilizacao_balancao, porta_leitor, string_inicio_leitor, string_fim_leitor, paridade_leitor, "
             "controle_fluxo_leitor, bits_segundos_leitor, porta_leitor_2, paridade_leitor_2, equip_clas_bits_parada, "
             "usa_spool_impressao_etiqueta, porta_impressora_1, equip_clas_inicio_lombo, terminal_dif) "
             "values (1, 1, 'EST01', 'modelo p', 'com3', 9600, 8, 1.5, 'ímpar', 'XON', 'EST', 'ZZ', 5, 6, 3, 2, 150, 1, "
             "0, 'com4', 'A', 'B', 'ESPACO', 'hardware', 19200, '/dev/ttyUSB1', '', 2, 1, 'lpt1', 12, 1)");
        // Item 101: padrao is null and it has its own port and model; it is the item that item 0
        // loads.
        exec("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, porta, detectar_porta_serial) values (101, 1, 10, null, 'S', 'COM5', 1)");
        // Item 102: a network item with padrao 0, no model and no port, but with its own decimals
        // and buffer size.
        exec("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, ip, ip_porta, numero_decimais, tamanho_buffer) "
             "values (102, 1, null, 0, 'I', '10.0.0.5', 40001, 2, 14)");
        // Station EST02 has no items at all.
        exec("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta, paridade) "
             "values (2, 1, 'EST02', 'COM1', 'par')");
    }
    void TearDown() override { hostdb::HostSession::reset(); }

    // Runs a single statement through db::Query; any error is left to propagate into the test.
    void exec(const char *sql)
    {
        db::Query q;
        q.sql() = QStringList{QString::fromUtf8(sql)};
        q.execSql();
    }

    // Declared before data, so the temporary file exists when SetUp binds to it and outlives data,
    // which is destroyed first.
    test::TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
};

}  // namespace

// Item 0 combines the default item with its station: the port and model come from the item,
// decimals come from the station because item 101 has none, and the buffer size is 0 because
// neither row sets one.
TEST_F(ParametrizacaoTest, ItemZeroLoadsTheStationsDefaultItem)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 101.0);
    EXPECT_EQ(p.id_parametro_balanca.toDouble(), 1.0);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM5"));  // the item's port
    EXPECT_EQ(p.NumeroDecimais, 3);                          // the station's value
    EXPECT_EQ(p.Balanca, QStringLiteral("MODELO X"));        // the item's scale model
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.FormaEnvioPeso, 1);
    EXPECT_EQ(p.PosicaoInicioIndicadorPesagem, 2);
    EXPECT_EQ(p.TamanhoIndicadorPesagem, 3);
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.detectar_porta_serial, 1);
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("S"));
}

// Where item 102 has no value of its own, the station's value fills in, upper-cased. No scale
// model also means FormaEnvioPeso 0.
TEST_F(ParametrizacaoTest, AnItemIdLoadsThatItemOverTheStationsValues)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 102);
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 102.0);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM3"));  // none of its own: the station's, upper case
    EXPECT_EQ(p.NumeroDecimais, 2);
    EXPECT_EQ(p.TamanhoBuffer, 14);
    EXPECT_EQ(p.Balanca, QStringLiteral("MODELO P"));  // no scale model: the station's name
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.FormaEnvioPeso, 0);
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(p.balancaIP, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(p.balancaIpPorta, 40001);
    EXPECT_EQ(p.detectar_porta_serial, 0);
}

// Station columns with their conversions: 1 gives true, the first character of 'EST' and 'ZZ', a
// lower-case port upper-cased, and an empty second reader parity giving ppEspaco.
TEST_F(ParametrizacaoTest, StationColumnsAndTheirConversions)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    EXPECT_TRUE(p.ArmazenaBuffer);
    EXPECT_EQ(p.TempoEspera, 150);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("E"));
    EXPECT_EQ(p.CaracterOsc, QStringLiteral("Z"));
    EXPECT_EQ(p.PosicoesInicioPeso, 5);
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 2.0);
    EXPECT_EQ(p.BitsSegundos, 9600);
    EXPECT_EQ(p.BitsParada, 1.5);
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.ControleFluxo, TControleFluxo::cfNenhum);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);  // the column's default
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("COM4"));
    EXPECT_EQ(p.StringInicioLeitor, QStringLiteral("A"));
    EXPECT_EQ(p.StringFimLeitor, QStringLiteral("B"));
    EXPECT_EQ(p.BitsSegundosLeitor, 19200);
    EXPECT_EQ(p.ParidadeLeitor, TParidadePeriferico::ppEspaco);
    EXPECT_EQ(p.ControleFluxoLeitor, TControleFluxo::cfHardware);
    // Only COM-style names are upper-cased; a device path keeps its case.
    EXPECT_EQ(p.PortaComunicacaoLeitor2, QStringLiteral("/dev/ttyUSB1"));  // a device path keeps its case
    EXPECT_EQ(p.ParidadeLeitor2, TParidadePeriferico::ppEspaco);
    EXPECT_EQ(p.EquipClasBitsParada, 2.0);
    EXPECT_EQ(p.PosicaoInicialLombo, 12);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.portaImpressora1, QStringLiteral("lpt1"));  // printer ports as they are
    EXPECT_EQ(p.terminalDIF, 1);
}

// Without items, the station row alone still counts as configured, with item id 0. Item 101
// belongs to EST01's configuration, so asking for it under EST02 finds nothing.
TEST_F(ParametrizacaoTest, AStationWithoutItemsStillHasItsConfiguration)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST02"), 0);
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppPar);
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    EXPECT_FALSE(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST02"), 101).Parametrizado);
}

// Unknown station, another company and an unknown item: each one leaves the structure at its
// defaults, including an Int32 zero item id.
TEST_F(ParametrizacaoTest, WithoutARowTheDefaultsStay)
{
    for (const auto &[empresa, estacao, item] : {std::tuple{1, "EST09", 0}, std::tuple{2, "EST01", 0}, std::tuple{1, "EST01", 999}}) {
        const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(empresa, QString::fromLatin1(estacao), item);
        EXPECT_FALSE(p.Parametrizado) << estacao << empresa << item;
        EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
        EXPECT_TRUE(p.PortaComunicacao.isEmpty());
        EXPECT_TRUE(p.balancaComunicacao.isEmpty());
        EXPECT_EQ(p.Paridade, TParidadePeriferico::ppNenhum);
        EXPECT_EQ(p.id_parametro_balanca_item.kind(), db::ValueKind::Int32);
        EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    }
}

// With the item table gone, the load throws db::Error rather than returning defaults.
TEST_F(ParametrizacaoTest, QueryErrorsReachTheCaller)
{
    exec("drop table korva_pcp.parametro_balanca_item");
    EXPECT_THROW(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0), db::Error);
}

// p is the default item 101. A blank port leaves the stored port unchanged; COM7 is written to
// item 101 only, while item 102 still falls back to the station's COM3.
TEST_F(ParametrizacaoTest, TheFoundPortIsWrittenToTheScaleItem)
{
    TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    GravarPortaSerialBalanca(p, QStringLiteral("  "));
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao, QStringLiteral("COM5"));
    GravarPortaSerialBalanca(p, QStringLiteral("COM7"));
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao, QStringLiteral("COM7"));
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 102).PortaComunicacao, QStringLiteral("COM3"));
}

// Parity texts match regardless of case, including the accented "Í". An unmatched text, the
// unaccented "impar" and the empty text all give ppEspaco. For flow control, anything other than
// hardware or software gives cfNenhum.
TEST(ParametrizacaoTextos, ParityAndFlowControlFromTheirTexts)
{
    const struct {
        const char *texto;
        TParidadePeriferico paridade;
    } paridades[] = {{"NENHUM", TParidadePeriferico::ppNenhum}, {"Par", TParidadePeriferico::ppPar},
                     {"ímpar", TParidadePeriferico::ppImpar},  {"ÍMPAR", TParidadePeriferico::ppImpar},
                     {"marca", TParidadePeriferico::ppMarca},  {"ESPACO", TParidadePeriferico::ppEspaco},
                     {"", TParidadePeriferico::ppEspaco},      {"impar", TParidadePeriferico::ppEspaco}};
    for (const auto &c : paridades)
        EXPECT_EQ(ParidadeDoTexto(QString::fromUtf8(c.texto)), c.paridade) << c.texto;

    const struct {
        const char *texto;
        TControleFluxo fluxo;
    } fluxos[] = {{"nenhum", TControleFluxo::cfNenhum}, {"Hardware", TControleFluxo::cfHardware},
                  {"SOFTWARE", TControleFluxo::cfSoftware}, {"XON", TControleFluxo::cfNenhum}, {"", TControleFluxo::cfNenhum}};
    for (const auto &c : fluxos)
        EXPECT_EQ(ControleFluxoDoTexto(QString::fromUtf8(c.texto)), c.fluxo) << c.texto;
}

// The demo stations configure the generic parser so that their scales' texts read right.
TEST(ParametrizacaoDemo, DemoStationsReadTheirScales)
{
    // A plain TEST, so the test resets the session itself and binds the demo plant in place of the
    // fixture's database.
    hostdb::HostSession::reset();
    test::TempDatabase file;
    db::Database data(QStringLiteral("Data_Base"));
    data.bind(hostdb::createDemoPlant(file.path()));

    // ESTAC01 is the demo's serial station: start character 2, end character 13, and a reader
    // ending in "\r".
    const TParametrizacaoPeriferico serial = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTAC01"), 0);
    ASSERT_TRUE(serial.Parametrizado);
    EXPECT_EQ(serial.balancaComunicacao, QStringLiteral("S"));
    EXPECT_EQ(serial.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(serial.CaracterInicio, 2);
    EXPECT_EQ(serial.CaracterFim, 13);
    EXPECT_EQ(serial.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(serial.StringFimLeitor, QStringLiteral("\r"));
    EXPECT_EQ(serial.TipoRotinaBalanca, QStringLiteral("G"));

    const TParametrizacaoPeriferico rede = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTAC02"), 0);
    ASSERT_TRUE(rede.Parametrizado);
    EXPECT_EQ(rede.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(rede.balancaIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(rede.balancaIpPorta, 4002);

    // The configuration fields are copied into TBalanca, cast to the 16-bit values the setters
    // take here, as a caller would do.
    TBalanca balanca;
    balanca.setPosicaoCaracterEstabilizacao(std::int16_t(rede.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(rede.CaracterEstab);
    balanca.setPosicaoInicioPeso(std::int16_t(rede.PosicoesInicioPeso));
    balanca.setTamanhoPeso(std::int16_t(rede.TamanhoString));
    balanca.setCasasDecimaisPeso(std::int16_t(rede.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(std::int16_t(rede.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(std::int16_t(rede.QuantidadeVerificacaoPeso));
    balanca.setTamanhoBuffer(std::int16_t(rede.TamanhoBuffer));
    balanca.setCaracterInicioString(rede.CaracterInicio);
    // Frames the text after the start character, then reads it: the weight comes from the demo's
    // positions and decimals, and stability from its stability character.
    const QString quadro = balanca.geraStringLeitura(QChar(2) + QStringLiteral("E 012.345 kg"));
    balanca.processarString(quadro);
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.345);
    EXPECT_TRUE(balanca.PesoEstavel());
    // Resets again so the demo binding does not reach later tests.
    hostdb::HostSession::reset();
}
