/*
 * Tests for the device routines against real device files and sockets: configuring and opening
 * scale and reader ports, closing them, reading a port, detecting which serial port a scale
 * answers on, and waiting for a network scale. The fixture points TMPDIR at a temporary folder,
 * maps COM1 to COM20 to device files that do not exist unless a test maps a pseudo-terminal in,
 * and collects user notices in avisos so tests can check the warnings. BalancaSimulada stands in
 * for a scale that keeps sending its text. DeteccaoTest adds a host database with one default
 * serial item, so that detection can write back the port it found.
 */
#include "devices/rotina_balanca.h"
#include "devices/rotinas.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_notice.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/port_name_mapping.h"
#include "platform/io/pseudo_terminal.h"
#include "platform/io/serial_port.h"
#include "../support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace korva;
using namespace korva::devices;
using namespace std::chrono_literals;

namespace {

// The start character that scale frames begin with in these tests.
constexpr char stx = '\x02';

// A scale on a pseudo-terminal that sends its text over and over, as scales do.
class BalancaSimulada {
public:
    // The thread writes the text every 15 ms until its stop token is requested. std::jthread
    // requests the stop and joins when destroyed, and envio_ is declared last so it is destroyed
    // before the terminal and text it uses.
    explicit BalancaSimulada(QByteArray texto) : texto_(std::move(texto))
    {
        envio_ = std::jthread([this](std::stop_token parar) {
            while (!parar.stop_requested()) {
                linha_.write(texto_);
                std::this_thread::sleep_for(15ms);
            }
        });
    }
    QString dispositivo() const { return linha_.devicePath(); }

private:
    io::PseudoTerminal linha_;
    QByteArray texto_;
    std::jthread envio_;
};

// Every routine runs against real devices: port names are mapped to pseudo-terminals, or to
// devices that do not exist; PORT.INI lands in a temporary folder; notices are recorded.
class RotinasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can restore it; PastaTemporaria resolves under TMPDIR, so the
        // station folder and PORT.INI stay in the temporary folder.
        temporariaAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
        // Starts with every COM port leading nowhere.
        mapear({});
        // Notices are recorded instead of shown, so tests can check their text, caption and kind.
        setNoticeHandler([this](const UserNotice &n, std::stop_token) { avisos.push_back(n); });
    }
    void TearDown() override
    {
        // Undoes SetUp: no handler, no port mapping, and the previous TMPDIR.
        setNoticeHandler({});
        io::PortNameMapping::setMappingFile({});
        qputenv("TMPDIR", temporariaAnterior);
    }

    // COM1 … COM20 lead nowhere unless given a device here.
    void mapear(const std::map<QString, QString> &dispositivos)
    {
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("ports.ini"));
        // Removed first so that devices mapped by an earlier call do not remain.
        QFile::remove(arquivo);
        QSettings ini(arquivo, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ports"));
        for (int n = 1; n <= 20; ++n)
            ini.setValue(QStringLiteral("COM%1").arg(n), QDir(pasta.path()).filePath(QStringLiteral("sem-dispositivo-%1").arg(n)));
        for (const auto &[porta, dispositivo] : dispositivos)
            ini.setValue(porta, dispositivo);
        // Written to disk before the mapping file is installed, so the mapping reads complete
        // contents.
        ini.sync();
        io::PortNameMapping::setMappingFile(arquivo);
    }

    QStringList textosAvisos() const
    {
        QStringList textos;
        for (const UserNotice &n : avisos)
            textos << n.text;
        return textos;
    }

    // A configured serial scale at 19200 baud, 7 data bits, 2 stop bits, even parity, no flow
    // control.
    static TParametrizacaoPeriferico balancaSerial(const QString &porta)
    {
        TParametrizacaoPeriferico c;
        c.Parametrizado = true;
        c.PortaComunicacao = porta;
        c.BitsSegundos = 19200;
        c.BitsDados = 7;
        c.BitsParada = 2;
        c.Paridade = TParidadePeriferico::ppPar;
        c.ControleFluxo = TControleFluxo::cfNenhum;
        c.balancaComunicacao = QStringLiteral("S");
        return c;
    }

    // PORT.INI, where closed ports keep their settings, lives in the station folder.
    QString arquivoPortas() const { return PastaTemporaria() + QStringLiteral("PORT.INI"); }

    QTemporaryDir pasta;
    QByteArray temporariaAnterior;
    std::vector<UserNotice> avisos;
};

}  // namespace

TEST_F(RotinasTest, StationFolderIsInTheTemporaryFolder)
{
    const QString p = PastaTemporaria();
    // PastaTemporaria is TMPDIR plus "/VELQUORA/", and it is created when it is asked for.
    EXPECT_EQ(p, pasta.path() + QStringLiteral("/VELQUORA/"));
    EXPECT_TRUE(QDir(p).exists());
}

TEST_F(RotinasTest, ScalePortOpensAndItsFramesArriveWhateverTheLineDoes)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM3"), linha.devicePath()}});
    io::SerialPort porta;
    io::PacketSplitter pacotes;
    pacotes.setComPort(&porta);
    // The splitter frames packets from the start character to "\r"; ConfigurarPortaBalanca does
    // not set this, so the test wires it up here.
    pacotes.setStartString(QByteArray(1, stx));
    pacotes.setStopString("\r");
    QSignalSpy recebidos(&pacotes, &io::PacketSplitter::packet);

    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM3"))));
    EXPECT_TRUE(avisos.empty());
    EXPECT_TRUE(porta.connected());
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.dataBits(), 7);
    EXPECT_EQ(porta.stopBits(), io::StopBits::Two);
    EXPECT_EQ(porta.parity(), io::Parity::Even);
    EXPECT_EQ(porta.flowControl(), io::FlowControl::None);

    // Noise before the start, a frame cut in three reads, a frame cut off by the next one.
    linha.write(QByteArray("\xff\x00kg 00", 7) + stx + "E 0");
    QTest::qWait(30);
    linha.write("12.3");
    QTest::qWait(30);
    linha.write(QByteArray("45 kg\r") + stx + "E 0" + stx + "O 001.000 kg\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recebidos.size() >= 2; }, 3000));
    EXPECT_EQ(recebidos.at(0).at(0).toByteArray(), QByteArray("E 012.345 kg"));
    EXPECT_EQ(recebidos.at(1).at(0).toByteArray(), QByteArray("O 001.000 kg"));

    TBalanca balanca;
    balanca.setPosicaoCaracterEstabilizacao(1);
    balanca.setCaracterPesoEstavel(QStringLiteral("E"));
    balanca.setUtilizaEstabilizacaoBalanca(1);
    balanca.setPosicaoInicioPeso(3);
    balanca.setTamanhoPeso(7);
    balanca.setCasasDecimaisPeso(3);
    // The packet is trimmed before parsing: weight characters 3..9 are "012.345", giving 12.345,
    // and "E" at 1 marks it stable.
    balanca.processarString(QString::fromLatin1(recebidos.at(0).at(0).toByteArray()).trimmed());
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.345);
    EXPECT_TRUE(balanca.PesoEstavel());
    FecharDispositivo(&porta);
    EXPECT_FALSE(porta.connected());
}

TEST_F(RotinasTest, ABusyOrMissingScalePortIsReportedAndStaysClosed)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM3"), linha.devicePath()}});
    // A second port holds COM3 open, so the scale port cannot have it.
    io::SerialPort outro;
    outro.setPort(QStringLiteral("COM3"));
    outro.open();
    EXPECT_FALSE(PortaSerialDisponivel(QStringLiteral("COM3")));

    io::SerialPort porta;
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM3"))));
    EXPECT_FALSE(porta.connected());
    // COM9 maps to a device file that does not exist and gives the same warning as the busy port.
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM9"))));
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[0].text, QStringLiteral("Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível."));
    EXPECT_EQ(avisos[0].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(avisos[0].kind, UserNotice::Kind::Warning);
    EXPECT_EQ(avisos[1].text, QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));

    outro.close();
    // Once the other port is closed, COM3 is free again and the scale port opens it.
    EXPECT_TRUE(PortaSerialDisponivel(QStringLiteral("COM3")));
    EXPECT_TRUE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM3"))));
    EXPECT_FALSE(PortaSerialDisponivel(QStringLiteral("COM3")));  // this program holds it now
}

// Each line setting is mapped in turn. A baud rate that is not accepted (1234) leaves the 4800 set
// before; stop bits 0 give Two like 2 do; 9 data bits leave the default 8.
TEST_F(RotinasTest, LineSettingsOfTheScale)
{
    const struct {
        int baud;
        double stop;
        TParidadePeriferico paridade;
        TControleFluxo fluxo;
        int baudEsperado;
        io::StopBits stopEsperado;
        io::Parity paridadeEsperada;
        io::FlowControl fluxoEsperado;
    } casos[] = {
        {14400, 1, TParidadePeriferico::ppNenhum, TControleFluxo::cfHardware, 14400, io::StopBits::One, io::Parity::None,
         io::FlowControl::Hardware},
        {1234, 1.5, TParidadePeriferico::ppImpar, TControleFluxo::cfSoftware, 4800, io::StopBits::OneAndHalf, io::Parity::Odd,
         io::FlowControl::Software},
        {256000, 0, TParidadePeriferico::ppMarca, TControleFluxo::cfNenhum, 256000, io::StopBits::Two, io::Parity::Mark,
         io::FlowControl::None},
        {110, 2, TParidadePeriferico::ppEspaco, TControleFluxo::cfNenhum, 110, io::StopBits::Two, io::Parity::Space,
         io::FlowControl::None},
    };
    for (const auto &c : casos) {
        io::SerialPort porta;
        porta.setBaudRate(4800);
        // With no port name, the settings are applied but nothing is opened, so the call returns
        // false without any notice.
        TParametrizacaoPeriferico config = balancaSerial(QString());  // no port: configured, not opened
        config.BitsSegundos = c.baud;
        config.BitsDados = 9;  // not a data size: left as it was
        config.BitsParada = c.stop;
        config.Paridade = c.paridade;
        config.ControleFluxo = c.fluxo;
        EXPECT_FALSE(ConfigurarPortaBalanca(&porta, config));
        EXPECT_EQ(porta.baudRate(), c.baudEsperado) << c.baud;
        EXPECT_EQ(porta.dataBits(), 8);
        EXPECT_EQ(porta.stopBits(), c.stopEsperado) << c.stop;
        EXPECT_EQ(porta.parity(), c.paridadeEsperada);
        EXPECT_EQ(porta.flowControl(), c.fluxoEsperado);
    }
    EXPECT_TRUE(avisos.empty());
}

TEST_F(RotinasTest, PortSettingsSurviveInPortIniAndServeAStationWithoutConfiguration)
{
    io::PseudoTerminal balanca, leitor;
    mapear({{QStringLiteral("COM3"), balanca.devicePath()}, {QStringLiteral("COM4"), leitor.devicePath()}});

    io::SerialPort portaBalanca, portaLeitor;
    portaBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
    portaLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    // The port was never opened, so closing it writes nothing to PORT.INI.
    FecharDispositivo(&portaBalanca);  // closed: nothing is stored
    EXPECT_FALSE(QFile::exists(arquivoPortas()));

    TParametrizacaoPeriferico config = balancaSerial(QStringLiteral("COM3"));
    config.BitsSegundos = 4800;
    config.BitsParada = 1.5;
    config.Paridade = TParidadePeriferico::ppMarca;
    config.ControleFluxo = TControleFluxo::cfSoftware;
    config.PortaComunicacaoLeitor = QStringLiteral("COM4");
    config.BitsSegundosLeitor = 38400;
    ASSERT_TRUE(ConfigurarPortaBalanca(&portaBalanca, config));
    ASSERT_TRUE(ConfigurarPortaLeitor(&portaLeitor, nullptr, config));
    // Closing open ports stores their settings in PORT.INI, under groups named by each port's
    // objectName.
    FecharDispositivo(&portaBalanca);
    FecharDispositivo(&portaLeitor);

    QSettings ini(arquivoPortas(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/Port")).toString(), QStringLiteral("COM3"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/BaudRate")).toString(), QStringLiteral("4800"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/StopBits")).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/Parity")).toString(), QStringLiteral("Mark"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/FlowControl")).toString(), QStringLiteral("Software"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), QStringLiteral("COM4"));

    // A station without a configuration row: the scale port takes the stored settings but
    // names no port of its own, so it stays closed; the reader opens on the stored port.
    const TParametrizacaoPeriferico semLinha;
    io::SerialPort novaBalanca, novoLeitor;
    novaBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
    novoLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    EXPECT_FALSE(ConfigurarPortaBalanca(&novaBalanca, semLinha));
    EXPECT_FALSE(novaBalanca.connected());
    EXPECT_EQ(novaBalanca.port(), QStringLiteral("COM3"));
    EXPECT_EQ(novaBalanca.baudRate(), 4800);
    EXPECT_EQ(novaBalanca.stopBits(), io::StopBits::OneAndHalf);
    EXPECT_EQ(novaBalanca.parity(), io::Parity::Mark);
    EXPECT_EQ(novaBalanca.flowControl(), io::FlowControl::Software);
    EXPECT_TRUE(ConfigurarPortaLeitor(&novoLeitor, nullptr, semLinha));
    EXPECT_TRUE(novoLeitor.connected());
    EXPECT_EQ(novoLeitor.port(), QStringLiteral("COM4"));
    EXPECT_EQ(novoLeitor.baudRate(), 38400);
    EXPECT_TRUE(avisos.empty());
}

// The reader port wires the splitter to itself and uses StringInicioLeitor and StringFimLeitor as
// packet bounds: "lixo" before "#" is dropped, and neither bound is part of the packet.
TEST_F(RotinasTest, ReaderPortFramesPreLabelTextsWithItsStrings)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM4"), linha.devicePath()}});
    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.PortaComunicacaoLeitor = QStringLiteral("COM4");
    // 1200 is out of the reader's range, so the baud rate of 9600 set before stays.
    config.BitsSegundosLeitor = 1200;  // the reader takes 2400 … 38400 only
    config.BitsDadosLeitor = 8;
    config.BitsParadaLeitor = 1;
    config.StringInicioLeitor = QStringLiteral("#");
    config.StringFimLeitor = QStringLiteral("\r");

    io::SerialPort porta;
    porta.setBaudRate(9600);
    io::PacketSplitter pacotes;
    QSignalSpy recebidos(&pacotes, &io::PacketSplitter::packet);
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacotes, config));
    EXPECT_EQ(porta.baudRate(), 9600);
    EXPECT_EQ(pacotes.comPort(), &porta);

    linha.write("lixo#0000000120000000012R1");
    QTest::qWait(20);
    linha.write("02\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recebidos.isEmpty(); }, 3000));
    EXPECT_EQ(recebidos.at(0).at(0).toByteArray(), QByteArray("0000000120000000012R102"));

    config.PortaComunicacaoLeitor = QStringLiteral("COM8");
    // COM8 leads nowhere: the call fails, the port is closed, and a single warning names COM8.
    EXPECT_FALSE(ConfigurarPortaLeitor(&porta, &pacotes, config));
    EXPECT_FALSE(porta.connected());
    EXPECT_EQ(textosAvisos(), QStringList{QStringLiteral("Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível.")});
}

TEST_F(RotinasTest, DevicesOfAnotherKindAreRefused)
{
    QObject outro;
    QTcpServer servidor;
    QTcpSocket socket;
    io::PacketSplitter pacotes;
    // Only serial ports and, for the scale, TCP sockets are handled; any other object, including a
    // server, gives the "unknown device" notice.
    EXPECT_FALSE(ConfigurarPortaBalanca(&outro, balancaSerial(QStringLiteral("COM1"))));
    EXPECT_FALSE(ConfigurarPortaBalanca(&servidor, balancaSerial(QStringLiteral("COM1"))));
    EXPECT_FALSE(ConfigurarPortaLeitor(&socket, &pacotes, balancaSerial(QStringLiteral("COM1"))));
    const QString desconhecido = QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
    EXPECT_EQ(textosAvisos(), QStringList({desconhecido, desconhecido, desconhecido}));
    // Closing an unknown object and a null pointer must simply return.
    FecharDispositivo(&outro);
    FecharDispositivo(nullptr);
}

TEST_F(RotinasTest, NetworkScaleConnectsAndItsStreamIsFramed)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.balancaComunicacao = QStringLiteral("I");
    config.balancaIP = QStringLiteral("127.0.0.1");
    config.balancaIpPorta = int(servidor.serverPort());

    QTcpSocket socket;
    // For a socket, ConfigurarPortaBalanca starts the connection and returns false;
    // AguardarConexaoBalanca reports whether the connection was made.
    EXPECT_FALSE(ConfigurarPortaBalanca(&socket, config));  // true is for serial ports only
    ASSERT_TRUE(AguardarConexaoBalanca(&socket));
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(2000));
    QTcpSocket *balanca = servidor.nextPendingConnection();
    // "12.3" is noise before the first start character, and the trailing "E 0" is an incomplete
    // second frame.
    balanca->write(QByteArray("12.3") + stx + "E 012.345 kg" + stx + "E 0");
    balanca->flush();

    TBalanca parser;
    parser.setCaracterInicioString(2);
    parser.setTamanhoBuffer(12);
    QString quadro;
    // Each poll passes whatever has arrived to the parser, which with a buffer size of 12 gives
    // the first complete frame.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (socket.bytesAvailable() > 0)
            quadro = parser.geraStringLeitura(QString::fromLatin1(socket.readAll()));
        return !quadro.isEmpty();
    }, 3000));
    EXPECT_EQ(quadro, QStringLiteral("E 012.345 kg"));
    EXPECT_TRUE(avisos.empty());

    // Closing the server stops it listening; the test then waits for the client socket to end up
    // unconnected.
    FecharDispositivo(&servidor);
    EXPECT_FALSE(servidor.isListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
}

TEST_F(RotinasTest, AnUnreachableNetworkScaleIsReported)
{
    // Listening and then closing gives a local port that nothing listens on, so connecting to it
    // fails.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const int porta = fechado.serverPort();
    fechado.close();

    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.balancaIP = QStringLiteral("127.0.0.1");
    config.balancaIpPorta = porta;
    QTcpSocket socket;
    ConfigurarPortaBalanca(&socket, config);
    EXPECT_FALSE(AguardarConexaoBalanca(&socket));
    // The failed wait warns with the address shown as "ip:port".
    EXPECT_EQ(textosAvisos(), QStringList{MensagemPortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(porta))});

    avisos.clear();
    // With no IP address, the warning comes at configure time, with an empty host before the port.
    config.balancaIP.clear();
    ConfigurarPortaBalanca(&socket, config);
    EXPECT_EQ(textosAvisos(),
              QStringList{QStringLiteral("Não foi possível abrir a porta de comunicação \":%1\rEndereço da balança não informado.").arg(porta)});
}

TEST_F(RotinasTest, ReadingAPortGivesWhatTheDeviceSends)
{
    BalancaSimulada balanca(QByteArray(1, stx) + "E 001.500 kg\r");
    io::PseudoTerminal calada;
    mapear({{QStringLiteral("COM2"), balanca.dispositivo()}, {QStringLiteral("COM3"), calada.devicePath()}});
    io::SerialPort porta;
    // LerPortaSerial opens the named port and returns what arrives: text from the sending scale,
    // nothing from a silent device, and nothing from COM5, which has no device and leaves the port
    // closed.
    EXPECT_TRUE(LerPortaSerial(&porta, QStringLiteral("COM2")).contains(QStringLiteral("E 001.500 kg")));
    EXPECT_TRUE(porta.connected());
    EXPECT_EQ(LerPortaSerial(&porta, QStringLiteral("COM3")), QString());  // a silent device
    EXPECT_EQ(LerPortaSerial(&porta, QStringLiteral("COM5")), QString());  // no device
    EXPECT_FALSE(porta.connected());
}

class DeteccaoTest : public RotinasTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that TMPDIR, port mapping and notice capture are in place
        // before the database is bound.
        RotinasTest::SetUp();
        hostdb::HostSession::reset();
        data.bind(hostdb::createHostDatabase(banco.path()));
        // One station with a default serial item 7 on COM3, with port detection turned on.
        for (const char *sql : {"insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) "
                                "values (1, 1, 'EST01')",
                                "insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
                                "padrao, comunicacao, porta, detectar_porta_serial) values (7, 1, 1, 'S', 'COM3', 1)"}) {
            db::Query q;
            q.sql() = QStringList{QString::fromUtf8(sql)};
            q.execSql();
        }
        config = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    }
    // Reloads from the database to see what detection wrote back, since config holds the values
    // loaded in SetUp.
    QString portaGravada() { return CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao; }

    test::TempDatabase banco;
    db::Database data{QStringLiteral("Data_Base")};
    TParametrizacaoPeriferico config;
};

// COM3 leads nowhere, so detection searches the other ports, opens the scale's COM7 and writes
// COM7 to item 7. The only notice comes from the failed configure.
TEST_F(DeteccaoTest, TheScaleIsFoundOnAnotherPortAndThatPortIsRecorded)
{
    BalancaSimulada balanca(QByteArray(1, stx) + "E 002.000 kg\r");
    mapear({{QStringLiteral("COM7"), balanca.dispositivo()}});
    io::SerialPort porta;
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, config));  // COM3 is not there
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM7"));
    EXPECT_TRUE(porta.connected());
    EXPECT_EQ(portaGravada(), QStringLiteral("COM7"));
    EXPECT_EQ(textosAvisos(), QStringList{MensagemPortaIndisponivel(QStringLiteral("COM3"))});
}

// The scale answers on COM3, the port that config names, so detection keeps that port and adds no
// notice.
TEST_F(DeteccaoTest, TheScaleOnItsConfiguredPortChangesNothing)
{
    BalancaSimulada balanca(QByteArray(1, stx) + "E 002.000 kg\r");
    mapear({{QStringLiteral("COM3"), balanca.dispositivo()}});
    io::SerialPort porta;
    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, config));
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_TRUE(porta.connected());
    EXPECT_TRUE(avisos.empty());

    // Found again on COM3 by the numbered search, where the port object stood elsewhere.
    db::Query q;
    q.sql() = QStringList{QStringLiteral("update korva_pcp.parametro_balanca_item set porta = 'X' where id_parametro_balanca_item = 7")};
    q.execSql();
    porta.setPort(QStringLiteral("COM1"));
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_EQ(portaGravada(), QStringLiteral("X"));
}

// With no scale on any port, the search ends on COM20, leaves the port closed, gives one warning
// and does not change the stored port.
TEST_F(DeteccaoTest, NoScaleAnywhereIsReported)
{
    io::SerialPort porta;
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM20"));
    EXPECT_FALSE(porta.connected());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].text,
              QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!"));
    EXPECT_EQ(avisos[0].kind, UserNotice::Kind::Warning);
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));

    avisos.clear();
    // With detection turned off, nothing is tried: the port stays as set and no notice is given.
    config.detectar_porta_serial = 0;
    porta.setPort(QStringLiteral("COM3"));
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_TRUE(avisos.empty());
}

// A stop requested in advance ends both detection and the wait for a connection without any
// notice; the wait returns false.
TEST_F(DeteccaoTest, AStopEndsTheSearchQuietly)
{
    std::stop_source parada;
    parada.request_stop();
    io::SerialPort porta;
    DetectarPortaSerialBalanca(config, &porta, parada.get_token());
    EXPECT_TRUE(avisos.empty());
    QTcpSocket socket;
    EXPECT_FALSE(AguardarConexaoBalanca(&socket, parada.get_token()));
    EXPECT_TRUE(avisos.empty());
}

TEST(RotinasTextos, OnlyDigits)
{
    // Only ASCII digits are kept: the Arabic-Indic digit is dropped along with the letter.
    EXPECT_EQ(SomenteDigitos(QStringLiteral("a1b2-3 4,5.6\r")), QStringLiteral("123456"));
    EXPECT_EQ(SomenteDigitos(QStringLiteral("٣x")), QString());
    EXPECT_EQ(SomenteDigitos(QString()), QString());
}

// The second argument is returned when the text does not convert.
TEST(RotinasTextos, TextToNumberFollowsTheDecimalSeparatorInForce)
{
    // With the default separator ',' the dot in "1.234,5" is a grouping mark, giving 1234.5.
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1.234,5"), -1), 1234.5);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("00001234"), -1), 1234);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("12a"), -1), -1);
    EXPECT_EQ(TextoParaNumero(QString(), -1), -1);
    FormatSettings::modify([](FormatSettings &f) { f.decimalSeparator = u'.'; });
    EXPECT_EQ(TextoParaNumero(QStringLiteral("00001234"), -1), 1234);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1.5"), -1), 1.5);
    // Once '.' is the separator, a comma no longer converts, so the default -1 comes back.
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1,5"), -1), -1);
    // Reset at the end so the '.' separator does not reach later tests.
    FormatSettings::reset();
}
