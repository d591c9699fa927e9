/*
 * End-to-end tests of the automated-production window on the demo database. Each test starts a
 * vendor simulator: a controller that connects to the station, an Aplipack server the station
 * connects to, a serial reader and scale on pseudo-terminals, or a PLC behind the OPC library. It
 * points the line or station parameters at that simulator, opens the window on a line and starts a
 * run. It then checks the rows written to producao_automatica and lote_entrada, the labels at the
 * printer, the replies the simulator received, the progress texts and the warnings. Starting and
 * stopping through the button, F10 and a modal close are checked at the end.
 */
#include "station_fixture.h"

#include "aplipack_simulator.h"
#include "automation/error_catalogue.h"
#include "controller_client_simulator.h"
#include "plc_simulator.h"
#include "serial_line_simulator.h"
#include "simulator_thread.h"

#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QFrame>
#include <QTimer>

using namespace std::chrono_literals;

namespace korva::test {
namespace {

using automation::TThreadLeitura;
namespace erro = automation::erro;

// Builds a record string: the product in 9 zero-padded digits, the pre-label in 10, "R10", the
// pieces in 2, "%", the grams unpadded and "g". For example, registro(12345, 101, 12, 20500) gives
// 000012345 0000000101 R10 12 %20500g, written without spaces. In "%%4" only "%4" is followed by a
// digit, so QString::arg replaces it and the first "%" stays a literal percent sign.
QString registro(int produto, int preEtiqueta, int pecas, int gramas)
{
    return QStringLiteral("%1%2R10%3%%4g")
        .arg(produto, 9, 10, QLatin1Char('0'))
        .arg(preEtiqueta, 10, 10, QLatin1Char('0'))
        .arg(pecas, 2, 10, QLatin1Char('0'))
        .arg(gramas);
}

// F10 where the operator presses it: on the control that has the focus.
void teclarF10(QWidget *janela)
{
    // With no child focused, the key goes to the window itself, so the test still reaches the
    // window's F10 handling.
    QTest::keyClick(janela->focusWidget() ? janela->focusWidget() : janela, Qt::Key_F10);
}

// The reply a controller gets for an accepted box.
const QString kOk = QStringLiteral("200: Transação OK");
// The message of a success row in producao_automatica.
const QString kGerado = QStringLiteral("Gerado Lote Entrada");

// The demo day's orders take product 12345 in boxes of 14 to 34 kg net, 1 to 30 pieces.
constexpr int kProduto = 12345;
// 20.5 kg gross; the box is recorded later at 20.0 kg net.
constexpr int kGramas = 20500;

// --- controllers that connect to the station ------------------------------------------------

struct CasoControlador {
    // Name of the demo line that the window opens.
    const char *linha;
    // The vendor protocol the client simulator speaks.
    sim::Controller controlador;
    // The fault mark the controller sends in place of a box text.
    const char *falha;
    // The error the station records and sends back for that mark.
    QString erro;
};

// Parameterised by an index into kControladores, so each case names its line, vendor, mark and
// expected error.
class ControladorTest : public StationTest, public ::testing::WithParamInterface<int> {
protected:
    /// Points the line's controller port at a free port and starts the station on it.
    quint16 iniciarNaLinha(const char *linha)
    {
        // The station listens and the simulator connects to it, so the line only needs a port that
        // nothing else holds.
        const quint16 porta = portaLivre();
        exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
                 .arg(porta)
                 .arg(idLinha(linha)));
        abrir(QString::fromUtf8(linha));
        iniciar();
        return porta;
    }
};

// Torfresma appears twice because its two fault marks map to different errors.
const CasoControlador kControladores[] = {
    {hostdb::kDemoLinhaTorfresma, sim::Controller::Torfresma, "ERRO3", erro::ERROR_0026},
    {hostdb::kDemoLinhaTorfresma, sim::Controller::Torfresma, "ERRO1", erro::ERROR_0024},
    {hostdb::kDemoLinhaWR, sim::Controller::WrAutomacao, "NO READ", erro::ERROR_0028},
};

// Through the station and the real cycle: an accepted box gets its box row, its success
// row, its label at the printer and "200: Transação OK"; the line's error mark and a
// pre-label read again (ERROR_0005) get their error row, their error label and "400: " with
// the error; the same mark again is ignored until another text arrives.
TEST_P(ControladorTest, AcceptsRejectsLabelsAndAnswersTheController)
{
    const CasoControlador &caso = kControladores[GetParam()];
    const quint16 porta = iniciarNaLinha(caso.linha);
    ASSERT_TRUE(janela->ThreadLeitura());

    sim::ControllerClientSimulator::Options o;
    o.port = porta;
    // A short reconnect interval lets the client retry quickly until the station has opened its
    // server.
    o.reconnect = 10ms;
    sim::ControllerClientSimulator controlador(caso.controlador, o);
    // The line's first pre-label from the demo data; the second box uses the next one.
    const int preEtiqueta = primeiraPreEtiqueta(caso.linha);
    const QString primeiro = registro(kProduto, preEtiqueta, 12, kGramas);
    const QString segundo = registro(kProduto, preEtiqueta + 1, 11, 19875);
    // The script's order is the first box, the mark twice, the first box again (its pre-label is
    // already used) and a second box. The test then calls proceed() once for each script line
    // after "ritmo entrada".
    controlador.setScript(sim::parseScript(QStringLiteral("ritmo entrada\ntexto %1\nfalha %2\nfalha %2\ntexto %1\ntexto %3\n")
                                               .arg(primeiro, QString::fromLatin1(caso.falha), segundo)));
    controlador.start();

    // Waits for the station's nth reply to arrive at the simulator, up to 30 seconds.
    auto recebidos = [&](int n) { return controlador.journal().waitFor(sim::SimEvent::Kind::Received, n, 30s); };
    controlador.proceed();
    ASSERT_TRUE(recebidos(1));
    controlador.proceed();
    ASSERT_TRUE(recebidos(2));
    controlador.proceed();  // the same mark again: no record, no reply
    // Sends the first box again; its ERROR_0005 reply is the third one received.
    controlador.proceed();
    ASSERT_TRUE(recebidos(3));
    controlador.proceed();
    ASSERT_TRUE(recebidos(4));
    // Four replies for the five texts sent, because the repeated mark got none.
    EXPECT_EQ(controlador.journal().texts(sim::SimEvent::Kind::Received),
              (QStringList{kOk, QStringLiteral("400: ") + caso.erro, QStringLiteral("400: ") + erro::ERROR_0005, kOk}));

    // Four rows, one for each reply; the repeated mark wrote no row.
    ASSERT_TRUE(aguardarRegistros(4));
    const auto r = registros();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].string, primeiro);
    EXPECT_EQ(r[0].mensagem, kGerado);
    EXPECT_EQ(r[0].preEtiqueta.toInt64(), preEtiqueta);
    EXPECT_FALSE(r[0].lote.isNull());
    EXPECT_EQ(r[1].mensagem, caso.erro);
    EXPECT_EQ(r[1].string, QString::fromLatin1(caso.falha));
    EXPECT_TRUE(r[1].preEtiqueta.isNull());
    EXPECT_EQ(r[1].linha.toInt64(), idLinha(caso.linha)) << "the window's line, as the box has none";
    EXPECT_EQ(r[2].mensagem, erro::ERROR_0005);
    EXPECT_EQ(r[2].preEtiqueta.toInt64(), preEtiqueta);
    EXPECT_TRUE(r[2].lote.isNull());
    EXPECT_EQ(r[3].string, segundo);
    EXPECT_EQ(r[3].mensagem, kGerado);
    // Only the two accepted boxes wrote box rows.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from korva_pcp.lote_entrada where id_linha_producao = %1")
                        .arg(idLinha(caso.linha)))
                  .toInt64(),
              2);
    EXPECT_EQ(valor(QStringLiteral("select peso from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(r[0].lote.toInt64()))
                  .toDouble(),
              20.0) << "20.5 kg less the 0.5 kg box";

    // Box label, error label, error label, box label, in that order.
    ASSERT_TRUE(impressora.waitForJobs(4, 30s));
    // Jobs are kept in arrival order, so the indices follow the order of the replies.
    const auto etiquetas = impressora.jobs();
    const QString numeroCaixa =
        valor(QStringLiteral("select numero_caixa from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(r[0].lote.toInt64()))
            .toText();
    // The accepted box's label carries the box number that the station gave its lote_entrada row.
    EXPECT_TRUE(etiquetas[0].data.contains(numeroCaixa.toUtf8())) << etiquetas[0].data.toStdString();
    for (int i : {1, 2})
        EXPECT_TRUE(etiquetas[size_t(i)].data.contains("CAIXA REJEITADA")) << etiquetas[size_t(i)].data.toStdString();
    EXPECT_TRUE(etiquetas[1].data.contains(caso.erro.toUtf8()));
    EXPECT_TRUE(etiquetas[2].data.contains(erro::ERROR_0005.toUtf8()));
    EXPECT_FALSE(etiquetas[3].data.contains("CAIXA REJEITADA"));
    // progresso holds every progress text that the window showed during the run.
    EXPECT_TRUE(progresso.contains(QStringLiteral("ERP Disponível - Aguardando...")));
    EXPECT_TRUE(progresso.contains(QStringLiteral("Lendo Peso...")));

    // The list shows the day's records of the line, newest first.
    janela->btnatualizar->click();
    // Refreshing reloads the list, which then holds all four rows, the newest (the second box)
    // first.
    ASSERT_EQ(janela->MainTable->recordCount(), 4);
    EXPECT_EQ(janela->MainTable->field(QStringLiteral("mensagem")).asString(), kGerado);

    // A second click on the running button stops the run.
    janela->btnInicio->click();
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Parado"));
    EXPECT_TRUE(controlador.journal().waitFor(sim::SimEvent::Kind::Disconnected, 1, 30s)) << "the stop closes the server";
    // avisos holds the warning dialogs shown; a correct run shows none.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

// One instance for each entry of kControladores, named by its index.
INSTANTIATE_TEST_SUITE_P(Fornecedores, ControladorTest, ::testing::Range(0, int(std::size(kControladores))));

// A record string that cannot be read (letters for the product) is an unexpected failure:
// its ERROR_9999 row with the failure's text, "500: " to the controller, and the station
// stops by itself.
TEST_F(ControladorTest, AnUnreadableRecordStringEndsTheRunWithERROR_9999)
{
    const quint16 porta = iniciarNaLinha(hostdb::kDemoLinhaTorfresma);
    QPointer<TThreadLeitura> leitura = janela->ThreadLeitura();
    ASSERT_TRUE(leitura);
    sim::ControllerClientSimulator::Options o;
    o.port = porta;
    o.reconnect = 10ms;
    sim::ControllerClientSimulator controlador(sim::Controller::Torfresma, o);
    // Letters fill the 9 product characters, while the rest of the string is well formed.
    const QString ilegivel = QStringLiteral("ABCDEFGHI0000000101R1012%20500g");
    controlador.setScript(sim::parseScript(QStringLiteral("texto %1\n").arg(ilegivel)));
    controlador.start();

    ASSERT_TRUE(controlador.journal().waitFor(sim::SimEvent::Kind::Received, 1, 30s));
    // The failure text is ERROR_9999, a dash and the integer conversion's own message.
    const QString falha = erro::ERROR_9999 + QStringLiteral("-'ABCDEFGHI' is not a valid integer value");
    EXPECT_EQ(controlador.journal().texts(sim::SimEvent::Kind::Received), QStringList{QStringLiteral("500: ") + falha});
    ASSERT_TRUE(aguardarRegistros(1));
    const auto r = registros();
    EXPECT_EQ(r[0].mensagem, falha);
    EXPECT_EQ(r[0].string, ilegivel);
    // The run stops asynchronously after the failure, so the caption is polled.
    ASSERT_TRUE(waitUntil([&] { return janela->btnInicio->text() == QStringLiteral("Iniciar"); }))
        << "the window stops the run that failed";
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Parado"));
    // The QPointer turns null once the reading thread object has been deleted.
    ASSERT_TRUE(waitUntil([&] { return leitura.isNull(); }));
    // The failed text left no box behind.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from korva_pcp.lote_entrada")).toInt64(), 0);
}

// --- Aplipack: the station connects to the controller ----------------------------------------

TEST_F(StationTest, AplipackTextsBecomeRecordStringsAndNoLeidoIsRecorded)
{
    sim::AplipackSimulator::Options o;
    sim::AplipackSimulator aplipack(o);
    const int preEtiqueta = primeiraPreEtiqueta(hostdb::kDemoLinhaAplipack);
    // The Aplipack label id is the pre-label in 7 zero-padded digits.
    const QString idAlfa = QStringLiteral("%1").arg(preEtiqueta, 7, 10, QLatin1Char('0'));
    // The script sends one valid box, a "NO LEIDO" fault, and a label id (9999999) that is not a
    // pre-label.
    aplipack.setScript(sim::parseScript(QStringLiteral("ritmo entrada\n"
                                                       "caixa produto=12345 etiqueta=%1 pecas=12 peso=20,5\n"
                                                       "falha NO LEIDO\n"
                                                       "caixa produto=777 etiqueta=9999999 pecas=1 peso=1\n")
                                            .arg(idAlfa)));
    aplipack.start();
    // The line is pointed at the simulator only after start(), once its port is known.
    exec(QStringLiteral("update korva_pcp.linha_producao set host_automatizacao = '127.0.0.1', port_automatizacao = %1 "
                        "where id_linha_producao = %2")
             .arg(aplipack.port())
             .arg(idLinha(hostdb::kDemoLinhaAplipack)));
    abrir(QString::fromUtf8(hostdb::kDemoLinhaAplipack));
    iniciar();
    // The station must be connected before the first proceed(), or the first box would be sent to
    // no one.
    ASSERT_TRUE(aplipack.journal().waitFor(sim::SimEvent::Kind::Connected, 1, 30s));

    aplipack.proceed();
    ASSERT_TRUE(aguardarRegistros(1));
    aplipack.proceed();
    ASSERT_TRUE(aguardarRegistros(2));
    aplipack.proceed();
    ASSERT_TRUE(aguardarRegistros(3));
    const auto r = registros();
    // An Aplipack box becomes the same record string that a controller would send: 20,5 kg gives
    // 20500 g.
    EXPECT_EQ(r[0].string, registro(kProduto, preEtiqueta, 12, kGramas));
    EXPECT_EQ(r[0].mensagem, kGerado);
    // "NO LEIDO" is recorded as ERROR_0023 with no pre-label.
    EXPECT_EQ(r[1].mensagem, erro::ERROR_0023);
    EXPECT_TRUE(r[1].preEtiqueta.isNull());
    EXPECT_EQ(r[2].mensagem, erro::ERROR_0004) << "a label id no pre-label carries";
    EXPECT_TRUE(progresso.contains(QStringLiteral("ERP Disponível - Aguardando Retorno Server Aplipack...")));
    EXPECT_TRUE(progresso.contains(QStringLiteral("Executando Processo...")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

// "TODAS" takes the vendor of the user's lines: Aplipack before Torfresma.
TEST_F(StationTest, AllLinesTakeTheAplipackLineFirst)
{
    // The simulator only has to accept the connection, so it needs no script.
    sim::AplipackSimulator aplipack(sim::AplipackSimulator::Options{});
    aplipack.start();
    exec(QStringLiteral("update korva_pcp.linha_producao set host_automatizacao = '127.0.0.1', port_automatizacao = %1 "
                        "where id_linha_producao = %2")
             .arg(aplipack.port())
             .arg(idLinha(hostdb::kDemoLinhaAplipack)));
    abrir(QStringLiteral("TODAS"));
    iniciar();
    ASSERT_TRUE(janela->ThreadLeitura());
    // vEsteira is the vendor the run took; with "TODAS" the Aplipack line wins over Torfresma.
    EXPECT_EQ(janela->ThreadLeitura()->vEsteira, QStringLiteral("Aplipack"));
    EXPECT_TRUE(aplipack.journal().waitFor(sim::SimEvent::Kind::Connected, 1, 30s));
}

// --- barcode reader and scale on pseudo-terminals ---------------------------------------------

TEST_F(StationTest, SerialReaderAndScaleGiveTheRecordStringAndAShortTextGivesERROR_0019)
{
    sim::SerialLineSimulator::Options o;
    // Reader frames end with a carriage return.
    o.readerStop = "\r";
    // Station ESTAC01's scale: STX, "E" when stable, the weight at 3 in 7 characters with
    // its decimal point, CR.
    o.scale.startCode = 2;
    o.scale.endCode = 13;
    o.scale.stabilityPosition = 1;
    o.scale.weightPosition = 3;
    o.scale.weightLength = 7;
    o.scale.decimals = 3;
    o.scale.decimalPoint = true;
    // The gap between the frames that the simulator sends.
    o.frameInterval = 20ms;
    sim::SerialLineSimulator linha(o);
    const int preEtiqueta = primeiraPreEtiqueta(hostdb::kDemoLinhaSerial);
    linha.setScript(sim::parseScript(QStringLiteral("ritmo entrada\n"
                                                    "caixa produto=12345 etiqueta=%1 pecas=12 peso=20,5\n"
                                                    "falha leitura-curta\n")
                                         .arg(preEtiqueta)));
    linha.start();
    // Points station ESTAC01's scale and barcode reader at the two pseudo-terminal devices.
    exec(QStringLiteral("update korva_pcp.parametro_balanca set porta = '%1', porta_leitor = '%2' where estacao = 'ESTAC01'")
             .arg(linha.scaleDevice(), linha.readerDevice()));
    // The default serial scale item must use the same scale device.
    exec(QStringLiteral("update korva_pcp.parametro_balanca_item set porta = '%1' where padrao = 1 and comunicacao = 'S'")
             .arg(linha.scaleDevice()));
    exec(QStringLiteral("update korva_pcp.linha_producao set timeout_pesagem = 300"));
    abrir(QString::fromUtf8(hostdb::kDemoLinhaSerial));
    iniciar();
    ASSERT_TRUE(janela->ThreadLeitura());
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();

    linha.proceed();
    ASSERT_TRUE(aguardarRegistros(1));
    linha.proceed();
    ASSERT_TRUE(aguardarRegistros(2));
    const auto r = registros();
    // The first 25 characters of a record (product, pre-label, "R10", pieces and "%") come from
    // the reader; the scale then supplies the weight, so the record ends in "20500g".
    const QString lido = registro(kProduto, preEtiqueta, 12, 0).left(25);
    EXPECT_EQ(r[0].string, lido + QStringLiteral("20500g"));
    EXPECT_EQ(r[0].mensagem, kGerado);
    // A short reading is recorded as a record of zeros, with no product, pre-label or weight.
    EXPECT_EQ(r[1].string, QString(29, QLatin1Char('0')) + QLatin1Char('g'));
    // The error message quotes the text read: lido's first 24 characters, one short of the 25
    // expected.
    EXPECT_EQ(r[1].mensagem, erro::ERROR_0019 + QStringLiteral(": ") + lido.left(24));
    EXPECT_TRUE(progresso.contains(QStringLiteral("Lendo Peso...")));
}

TEST_F(StationTest, AStationWithoutScalesWarnsAndStaysStopped)
{
    // ESTAC99 has no scale parameters in the demo data.
    qputenv("ClientName", "ESTAC99");
    abrir(QString::fromUtf8(hostdb::kDemoLinhaSerial));
    iniciar();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")});
    // No reading thread is created, so the run never starts.
    EXPECT_EQ(janela->ThreadLeitura(), nullptr);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
}

// --- the PLC behind the OPC client library ----------------------------------------------------

TEST_F(StationTest, ThePlcHandshakeMovesTheTagsAndEachBoxIsRecorded)
{
    const int preEtiqueta = primeiraPreEtiqueta(hostdb::kDemoLinhaAsuan);
    const QString script = QStringLiteral("caixa produto=12345 etiqueta=%1 pecas=12 peso=20,5\n"
                                          "caixa produto=12345 etiqueta=%2 pecas=10 peso=19,5\n")
                               .arg(preEtiqueta)
                               .arg(preEtiqueta + 1);
    // The simulator is built inside its own thread by the factory. The script is copied into the
    // lambda because the lambda runs on that thread.
    sim::SimulatorThread plc([script] {
        auto s = std::make_unique<sim::PlcSimulator>(sim::PlcSimulator::Options{});
        s->setScript(sim::parseScript(script));
        return s;
    });
    // run() executes on the simulator's thread and hands back the port it listens on.
    const quint16 porta = plc.run<quint16>([](sim::Simulator &s) { return static_cast<sim::PlcSimulator &>(s).port(); });
    exec(QStringLiteral("update korva_pcp.parametro_balanca set plc_tag_server = '127.0.0.1:%1' where estacao = 'ESTAC01'")
             .arg(porta));
    abrir(QString::fromUtf8(hostdb::kDemoLinhaAsuan));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Produção Automática - Conexão Balança/Leitor Serial"))
        << "the first line of the list, 'TODAS', has no vendor";
    iniciar();
    ASSERT_TRUE(janela->ThreadLeitura());
    EXPECT_TRUE(janela->TimerThread->isActive()) << "an Asuan run restarts every 25 minutes";

    // The PLC receives one acknowledgement for each of the two boxes.
    ASSERT_TRUE(plc.journal().waitFor(sim::SimEvent::Kind::Received, 2, 30s));
    ASSERT_TRUE(aguardarRegistros(2));
    const auto r = registros();
    EXPECT_EQ(r[0].string, registro(kProduto, preEtiqueta, 12, kGramas));
    EXPECT_EQ(r[1].string, registro(kProduto, preEtiqueta + 1, 10, 19500));
    EXPECT_EQ(r[0].mensagem, kGerado);
    EXPECT_EQ(r[1].mensagem, kGerado);
    // State events are tag writes: the handshake raises and lowers DSR and lowers DTR.
    const QStringList estados = plc.journal().texts(sim::SimEvent::Kind::State);
    EXPECT_TRUE(estados.contains(QStringLiteral("Esteira.DSR = 1")));
    EXPECT_TRUE(estados.contains(QStringLiteral("Esteira.DSR = 0")));
    EXPECT_TRUE(estados.contains(QStringLiteral("Esteira.DTR = 0")));
    EXPECT_TRUE(progresso.contains(QStringLiteral("Processando Retorno...")));
    EXPECT_TRUE(progresso.contains(QStringLiteral("ERP Disponível - Aguardando Retorno...")));

    // The stop lowers DSR.
    const int antes = plc.journal().count(sim::SimEvent::Kind::State);
    janela->btnInicio->click();
    ASSERT_TRUE(plc.journal().waitFor(sim::SimEvent::Kind::State, antes + 1, 30s));
    EXPECT_EQ(plc.journal().texts(sim::SimEvent::Kind::State).last(), QStringLiteral("Esteira.DSR = 0"));
    EXPECT_FALSE(janela->TimerThread->isActive());
}

TEST_F(StationTest, WithoutTheOpcLibraryTheSetUpRecordsItsErrorsAndTheRunStillStarts)
{
    // An empty folder, so the OPC library cannot be found.
    QTemporaryDir vazia;
    TThreadLeitura::setPastaBibliotecaOpc(vazia.path());
    abrir(QString::fromUtf8(hostdb::kDemoLinhaAsuan));
    iniciar();
    ASSERT_TRUE(janela->ThreadLeitura()) << "set-up errors of the OPC vendor do not abandon the run";
    // One ERROR_9994 row for the library and one ERROR_9996 row for each of the 34 tags.
    ASSERT_TRUE(aguardarRegistros(35));
    const auto r = registros();
    EXPECT_EQ(r[0].mensagem, erro::ERROR_9994);
    EXPECT_EQ(r[0].linha.toInt64(), idLinha(hostdb::kDemoLinhaAsuan));
    for (size_t i = 1; i < 35; ++i)
        EXPECT_EQ(r[i].mensagem, erro::ERROR_9996) << "tag " << i;
    janela->btnInicio->click();
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
}

// --- start, stop, F10 ------------------------------------------------------------------------

TEST_F(StationTest, F10StopsAndStartsANewRunOnlyWhenTheStationIsReady)
{
    // Only a free port is needed: the station listens, and no controller connects in this test.
    exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
             .arg(portaLivre())
             .arg(idLinha(hostdb::kDemoLinhaTorfresma)));
    abrir(QString::fromUtf8(hostdb::kDemoLinhaTorfresma));
    // The start panel is enabled only when the station is ready to run.
    EXPECT_TRUE(janela->pnInicio->isEnabled());
    teclarF10(janela.get());
    QPointer<TThreadLeitura> primeira = janela->ThreadLeitura();
    ASSERT_TRUE(primeira);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    // The line cannot be changed while a run is active.
    EXPECT_FALSE(janela->DBLookupComboBox1->isEnabled());

    teclarF10(janela.get());
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Parado"));
    EXPECT_TRUE(janela->DBLookupComboBox1->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return primeira.isNull(); })) << "the stopped thread ends and frees itself";

    // A second run starts on the same window after the first has ended.
    teclarF10(janela.get());
    ASSERT_TRUE(janela->ThreadLeitura());
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    teclarF10(janela.get());

    // Without a station name the station is not ready: F10 does nothing.
    janela->edtestacao->clear();
    janela->AtualizaBotaoInicio();
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    teclarF10(janela.get());
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace korva::test

namespace korva::test {
namespace {

// Shown modally, as the host shows it: starting keeps the window open, closing it stops the run.
TEST_F(StationTest, AModalStationStaysOpenWhileRunningAndClosingStopsTheRun)
{
    exec(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = %1 where id_linha_producao = %2")
             .arg(portaLivre())
             .arg(idLinha(hostdb::kDemoLinhaTorfresma)));
    // Shown modally, as the host shows it; the lambda below acts on the window while ShowModal
    // blocks.
    TF_ProducaoAutomatizada janelaModal;
    QPointer<TThreadLeitura> leitura;
    modals.inWindow<TF_ProducaoAutomatizada>([&](TF_ProducaoAutomatizada &w) {
        // The line is chosen by its index in the combo box.
        w.escolherLinha(w.DBLookupComboBox1->findText(QString::fromUtf8(hostdb::kDemoLinhaTorfresma)));
        w.btnInicio->click();
        leitura = w.ThreadLeitura();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(leitura && leitura->isRunning());
        // Closing ends ShowModal and must also stop the running thread.
        w.close();
    });
    janelaModal.ShowModal();
    // After the close, the window shows the stopped state.
    EXPECT_EQ(janelaModal.edtprogresso->text(), QStringLiteral("Parado"));
    EXPECT_EQ(janelaModal.btnInicio->text(), QStringLiteral("Iniciar"));
    ASSERT_TRUE(waitUntil([&] { return leitura.isNull(); })) << "the run ended with the close";
}

}  // namespace
}  // namespace korva::test
