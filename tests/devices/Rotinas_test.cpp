/*
 * Drives the device routines against real devices. COM names are mapped through a ports.ini in a
 * temporary folder, either to pseudo-terminals or to paths that do not exist; TMPDIR points at
 * that folder so the station folder and PORT.INI are created there; notices are recorded instead
 * of shown. The scale and reader routines are checked for opening, line settings, framing through
 * PacketSplitter and TBalanca, refusals, and settings that FecharDispositivo saves and a station
 * without its own takes back. Network scales talk to a local QTcpServer. DeteccaoTest and
 * ParametrizacaoTest bind a temporary host database as "Data_Base", so detection and
 * CarregarParametrizacaoPeriferico read and write its station and item rows.
 */
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "platform/core/failure_handler.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_notice.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/port_name_mapping.h"
#include "platform/io/pseudo_terminal.h"
#include "platform/io/serial_port.h"
#include "../support/dead_port.h"
#include "../support/temp_database.h"
#include "../support/ui_waits.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korva;
using namespace korva::devices;
using korva::test::kEventBoundMs;
using korva::test::waitUntil;
using namespace std::chrono_literals;

namespace {

// The byte that opens each scale frame here; the splitters and parsers below are set to start on
// it.
constexpr char stx = '\x02';

// A scale on a pseudo-terminal that sends its text over and over, as scales do.
class BalancaSimulada {
public:
    // The sending thread starts in the constructor. envio_ is declared last, so on destruction it
    // is stopped and joined first, while linha_ and texto_ still exist.
    explicit BalancaSimulada(QByteArray texto) : texto_(std::move(texto))
    {
        // A scale's rhythm, not a wait for an outcome: a stop ends the pause at once.
        envio_ = std::jthread([this](std::stop_token parar) {
            // The lock and condition variable belong to the thread alone. The predicate is always
            // false, so each wait ends after 15 ms, or at once when a stop is requested.
            std::mutex m;
            std::condition_variable_any ritmo;
            std::unique_lock lock(m);
            while (!parar.stop_requested()) {
                linha_.write(texto_);
                ritmo.wait_for(lock, parar, 15ms, [] { return false; });
            }
        });
    }
    // The path of the pseudo-terminal that a COM name is mapped to.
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
        // TMPDIR points into pasta, so the station folder and PORT.INI are created there; the
        // previous value is kept for TearDown.
        temporariaAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
        // An empty mapping still sends COM1 … COM20 to missing paths, so no test can reach a real
        // port.
        mapear({});
        // Notices are recorded instead of shown, and the stop token is ignored.
        setNoticeHandler([this](const UserNotice &n, std::stop_token) { avisos.push_back(n); });
    }
    void TearDown() override
    {
        // Undoes the process-wide notice handler and port mapping, then gives TMPDIR back its old
        // value.
        setNoticeHandler({});
        io::PortNameMapping::setMappingFile({});
        qputenv("TMPDIR", temporariaAnterior);
    }

    // COM1 … COM20 lead nowhere unless given a device here.
    void mapear(const std::map<QString, QString> &dispositivos)
    {
        // The file is removed first, so entries from an earlier call do not survive a new mapping.
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("ports.ini"));
        QFile::remove(arquivo);
        QSettings ini(arquivo, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ports"));
        for (int n = 1; n <= 20; ++n)
            ini.setValue(QStringLiteral("COM%1").arg(n), QDir(pasta.path()).filePath(QStringLiteral("sem-dispositivo-%1").arg(n)));
        // Given entries overwrite the missing-path defaults for their names.
        for (const auto &[porta, dispositivo] : dispositivos)
            ini.setValue(porta, dispositivo);
        // The file is written to disk before it is set as the mapping file, so its entries are
        // there when it is read.
        ini.sync();
        io::PortNameMapping::setMappingFile(arquivo);
    }

    // Notice texts in the order they arrived, so whole lists can be compared.
    QStringList textosAvisos() const
    {
        QStringList textos;
        for (const UserNotice &n : avisos)
            textos << n.text;
        return textos;
    }

    // A configured scale on porta at 19200 baud, 7 data bits, 2 stop bits, even parity and no flow
    // control. With an empty porta the line is set up but the port is not opened.
    static TParametrizacaoPeriferico balancaSerial(const QString &porta)
    {
        TParametrizacaoPeriferico c;
        c.Parametrizado = true;
        c.PortaComunicacao = porta;
        c.LinhaBalanca = {19200, 7, 2, TParidadePeriferico::ppPar, TControleFluxo::cfNenhum};
        c.balancaComunicacao = QStringLiteral("S");
        return c;
    }

    // PastaTemporaria ends with a slash, so this names a file inside the station folder.
    QString arquivoPortas() const { return PastaTemporaria() + QStringLiteral("PORT.INI"); }

    // Removed with its contents when the fixture is destroyed, after TearDown has pointed TMPDIR
    // back.
    QTemporaryDir pasta;
    QByteArray temporariaAnterior;
    std::vector<UserNotice> avisos;
};

}  // namespace

TEST_F(RotinasTest, StationFolderIsInTheTemporaryFolderAndItsUsersAlone)
{
    const QString p = PastaTemporaria();
    // The station folder is created under TMPDIR, which SetUp pointed at pasta.
    EXPECT_EQ(p, pasta.path() + QStringLiteral("/VELQUORA/"));
    EXPECT_TRUE(QDir(p).exists());
    // The mask 0x7077 keeps the owner, group and other bits of Qt's flags. Only owner read, write
    // and execute may be set, which is mode 0700.
    EXPECT_EQ(QFileInfo(p).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A second call finds the folder already private and returns the same path.
    EXPECT_EQ(PastaTemporaria(), p);  // an existing folder of its own is used as it is
}

// A folder or a "PORT.INI" that another user could have written chooses no port: the
// station without a configuration row warns and stays closed, and nothing is written there.
TEST_F(RotinasTest, PortSettingsOthersCouldHaveWrittenAreRefused)
{
    io::PseudoTerminal balanca, leitor;
    mapear({{QStringLiteral("COM3"), balanca.devicePath()}, {QStringLiteral("COM4"), leitor.devicePath()}});
    const QString velquora = pasta.path() + QStringLiteral("/VELQUORA");
    const QString portIni = velquora + QStringLiteral("/PORT.INI");
    {
        // Written while the folder is still private. The QSettings ends with the block and writes
        // the file before any permission changes.
        QSettings ini(PastaTemporaria() + QStringLiteral("PORT.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ComPortBalanca/Port"), QStringLiteral("COM3"));
        ini.setValue(QStringLiteral("ComPortBalanca/BaudRate"), QStringLiteral("4800"));
        ini.setValue(QStringLiteral("ComPortLeitor/Port"), QStringLiteral("COM4"));
    }
    // Every Qt permission flag, reported in the warning as mode 0777.
    const auto todos = QFileDevice::Permissions(0x7777);
    const struct {
        QString caminho;
        QFileDevice::Permissions modo;
        QString aviso;
    } casos[] = {
        {velquora, todos,
         QStringLiteral("A pasta da estação \"%1/\" não pode ser usada: outros usuários têm permissão de escrita (permissões "
                        "0777).\rEla guarda as configurações de porta (PORT.INI); apague-a ou deixe-a só para o seu usuário "
                        "(chmod 700).")
             .arg(velquora)},
        {portIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteGroup,
         QStringLiteral("O arquivo de configurações de porta \"%1\" não pode ser usado: outros usuários têm permissão de "
                        "escrita (permissões 0620).\rApague-o ou deixe-o só para o seu usuário (chmod 600).")
             .arg(portIni)},
    };
    const QFileDevice::Permissions privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const auto &c : casos) {
        avisos.clear();
        // The first case opens the folder to everyone; the second gives the file group write, mode
        // 0620.
        ASSERT_TRUE(QFile::setPermissions(c.caminho, c.modo));
        io::SerialPort novaBalanca, novoLeitor;
        novaBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
        novoLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
        // Both routines refuse the empty configuration, and each posts the same warning. The
        // stored COM3 and 4800 are not taken, so the port keeps an empty name and its default
        // 9600.
        EXPECT_FALSE(ConfigurarPortaBalanca(&novaBalanca, TParametrizacaoPeriferico()));
        EXPECT_FALSE(ConfigurarPortaLeitor(&novoLeitor, nullptr, TParametrizacaoPeriferico()));
        EXPECT_EQ(novaBalanca.port(), QString()) << "the settings were not taken";
        EXPECT_EQ(novaBalanca.baudRate(), 9600);
        EXPECT_FALSE(novoLeitor.connected());
        EXPECT_EQ(textosAvisos(), QStringList({c.aviso, c.aviso}));

        // Closing an open port stores nothing where others may write.
        io::SerialPort aberta;
        // A port opened on COM3 and then closed stores its settings in PORT.INI when the folder is
        // private, as the persistence test shows; here nothing may be written.
        aberta.setObjectName(QStringLiteral("ComPortAberta"));
        aberta.setPort(QStringLiteral("COM3"));
        aberta.open();
        FecharDispositivo(&aberta);
        // Restores 0700 on the folder or 0600 on the file, so the next case and the check below
        // can read PORT.INI.
        QFile::setPermissions(c.caminho, c.caminho == velquora ? privado : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_FALSE(QSettings(portIni, QSettings::IniFormat).contains(QStringLiteral("ComPortAberta/Port")));
    }
    // PastaTemporaria itself throws Failure while the folder is open to everyone. The scope guard
    // makes the folder private again as the exception leaves the block.
    EXPECT_THROW(
        {
            QFile::setPermissions(velquora, todos);
            const auto restaura = qScopeGuard([&] { QFile::setPermissions(velquora, privado); });
            PastaTemporaria();
        },
        Failure);
}

// Only its owner can make a folder or file of another user's; running as root, the test
// hands the station folder to another user.
TEST_F(RotinasTest, AStationFolderOfAnotherUserIsRefused)
{
    // Handing a folder to another user needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root (the check is tested in owner_only_path_test)";
    const QString velquora = pasta.path() + QStringLiteral("/VELQUORA");
    PastaTemporaria();
    // Hands the station folder to another uid; the guard gives it back to root, the user the test
    // runs as.
    ASSERT_EQ(::chown(QFile::encodeName(velquora).constData(), 65534, 65534), 0);
    const auto devolve = qScopeGuard([&] { ::chown(QFile::encodeName(velquora).constData(), 0, 0); });
    io::SerialPort porta;
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, TParametrizacaoPeriferico()));
    // One warning names the uid that owns the folder.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].text.contains(QStringLiteral("não pode ser usada: pertence a outro usuário (uid 65534)"))) << avisos[0].text.toStdString();
}

TEST_F(RotinasTest, ScalePortOpensAndItsFramesArriveWhateverTheLineDoes)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM3"), linha.devicePath()}});
    io::SerialPort porta;
    io::PacketSplitter pacotes;
    // Frames start with STX and end with a carriage return; the splitter reads from porta once it
    // is open.
    pacotes.setComPort(&porta);
    pacotes.setStartString(QByteArray(1, stx));
    pacotes.setStopString("\r");
    QSignalSpy recebidos(&pacotes, &io::PacketSplitter::packet);

    // The COM3 mapping leads to the pseudo-terminal, so the port opens with every line setting of
    // balancaSerial.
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
    QSignalSpy lidos(&porta, &io::SerialPort::dataReceived);
    // The bytes before the first STX are dropped, and "E 0" starts a frame that the next two reads
    // complete. Waiting for dataReceived after each write keeps them separate reads.
    linha.write(QByteArray("\xff\x00kg 00", 7) + stx + "E 0");
    ASSERT_TRUE(lidos.wait(kEventBoundMs));
    linha.write("12.3");
    ASSERT_TRUE(lidos.wait(kEventBoundMs));
    // An STX before a frame ends starts a new frame and discards the unfinished "E 0", so the
    // second packet is "O 001.000 kg".
    linha.write(QByteArray("45 kg\r") + stx + "E 0" + stx + "O 001.000 kg\r");
    ASSERT_TRUE(waitUntil([&] { return recebidos.size() >= 2; }));
    EXPECT_EQ(recebidos.at(0).at(0).toByteArray(), QByteArray("E 012.345 kg"));
    EXPECT_EQ(recebidos.at(1).at(0).toByteArray(), QByteArray("O 001.000 kg"));

    // The parser reads the stability character at position 1 and seven weight characters from
    // position 3 with three decimals. In "E 012.345 kg" these are "E" and "012.345", giving a
    // stable 12.345.
    TBalanca balanca;
    balanca.setPosicaoCaracterEstabilizacao(1);
    balanca.setCaracterPesoEstavel(QStringLiteral("E"));
    balanca.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    balanca.setPosicaoInicioPeso(3);
    balanca.setTamanhoPeso(7);
    balanca.setCasasDecimaisPeso(3);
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
    io::SerialPort outro;
    // Another port object opens COM3 first, so COM3 is busy for this one.
    outro.setPort(QStringLiteral("COM3"));
    outro.open();
    EXPECT_FALSE(PortaSerialDisponivel(QStringLiteral("COM3")));

    io::SerialPort porta;
    // A busy port and a missing device give the same warning text, with the same caption and the
    // Warning kind.
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM3"))));
    EXPECT_FALSE(porta.connected());
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM9"))));
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[0].text, QStringLiteral("Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível."));
    EXPECT_EQ(avisos[0].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(avisos[0].kind, UserNotice::Kind::Warning);
    EXPECT_EQ(avisos[1].text, QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));

    outro.close();
    EXPECT_TRUE(PortaSerialDisponivel(QStringLiteral("COM3")));
    // Once the other port closes, COM3 opens here and is then reported busy, because this program
    // now holds it.
    EXPECT_TRUE(ConfigurarPortaBalanca(&porta, balancaSerial(QStringLiteral("COM3"))));
    EXPECT_FALSE(PortaSerialDisponivel(QStringLiteral("COM3")));  // this program holds it now
}

TEST_F(RotinasTest, LineSettingsOfTheScale)
{
    // Baud rates the port accepts pass through. 1234 is not one of them, so the 4800 set
    // beforehand stays. Stop bits of 1 and 1.5 map directly, while 0 and 2 both give two. Parity
    // and flow control map one to one.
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
        // An empty port name sets up the line without opening it, so the call returns false and
        // posts no warning.
        TParametrizacaoPeriferico config = balancaSerial(QString());  // no port: configured, not opened
        config.LinhaBalanca = {c.baud, 9, c.stop, c.paridade, c.fluxo};  // 9 is no data size: left as it was
        EXPECT_FALSE(ConfigurarPortaBalanca(&porta, config));
        EXPECT_EQ(porta.baudRate(), c.baudEsperado) << c.baud;
        // A data size of 9 is refused, and the port keeps its default of 8.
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
    // Closing a port that never opened stores nothing, so PORT.INI is not even created.
    FecharDispositivo(&portaBalanca);  // closed: nothing is stored
    EXPECT_FALSE(QFile::exists(arquivoPortas()));

    TParametrizacaoPeriferico config = balancaSerial(QStringLiteral("COM3"));
    config.LinhaBalanca = {4800, 7, 1.5, TParidadePeriferico::ppMarca, TControleFluxo::cfSoftware};
    config.PortaComunicacaoLeitor = QStringLiteral("COM4");
    config.LinhaLeitor.BitsSegundos = 38400;
    ASSERT_TRUE(ConfigurarPortaBalanca(&portaBalanca, config));
    ASSERT_TRUE(ConfigurarPortaLeitor(&portaLeitor, nullptr, config));
    FecharDispositivo(&portaBalanca);
    FecharDispositivo(&portaLeitor);

    // Each port's settings are stored under a group named after its object name: stop bits as 1.5,
    // parity and flow control by name.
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
    // 4800, 1.5, Mark and Software are the values stored when the ports were closed above, not
    // balancaSerial's.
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

TEST_F(RotinasTest, ReaderPortFramesPreLabelTextsWithItsStrings)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM4"), linha.devicePath()}});
    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.PortaComunicacaoLeitor = QStringLiteral("COM4");
    config.LinhaLeitor = {1200, 8, 1, TParidadePeriferico::ppNenhum, TControleFluxo::cfNenhum};  // the reader takes 2400 … 38400 only
    config.StringInicioLeitor = QStringLiteral("#");
    config.StringFimLeitor = QStringLiteral("\r");

    io::SerialPort porta;
    porta.setBaudRate(9600);
    io::PacketSplitter pacotes;
    QSignalSpy recebidos(&pacotes, &io::PacketSplitter::packet);
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacotes, config));
    // 1200 is refused, so the 9600 set beforehand stays.
    EXPECT_EQ(porta.baudRate(), 9600);
    // The routine attaches the splitter to the port it configured.
    EXPECT_EQ(pacotes.comPort(), &porta);

    QSignalSpy lidos(&porta, &io::SerialPort::dataReceived);
    // "lixo" before "#" is dropped, and the frame spans two reads, so the packet is the text
    // between "#" and the carriage return.
    linha.write("lixo#0000000120000000012R1");
    ASSERT_TRUE(lidos.wait(kEventBoundMs));
    linha.write("02\r");
    ASSERT_TRUE(waitUntil([&] { return !recebidos.isEmpty(); }));
    EXPECT_EQ(recebidos.at(0).at(0).toByteArray(), QByteArray("0000000120000000012R102"));

    config.PortaComunicacaoLeitor = QStringLiteral("COM8");
    // COM8 leads nowhere: the port that was open on COM4 ends closed, and one warning names COM8.
    EXPECT_FALSE(ConfigurarPortaLeitor(&porta, &pacotes, config));
    EXPECT_FALSE(porta.connected());
    EXPECT_EQ(textosAvisos(), QStringList{QStringLiteral("Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível.")});
}

// The reader's start and stop strings frame its packets only when neither holds the other.
TEST_F(RotinasTest, ReaderStringsOfWhichOneHoldsTheOtherAreRefused)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM4"), linha.devicePath()}});
    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.PortaComunicacaoLeitor = QStringLiteral("COM4");
    const struct {
        const char *inicio;
        const char *fim;
        const char *mostrado;
    } casos[] = {
        {"\r", "\r", "A string de início (\"<CR>\") e a string de fim (\"<CR>\")"},
        {"#", "#E", "A string de início (\"#\") e a string de fim (\"#E\")"},
        {"\x02" "A", "\x02", "A string de início (\"<STX>A\") e a string de fim (\"<STX>\")"},
        {"\n", "\r\n", "A string de início (\"<LF>\") e a string de fim (\"<CR><LF>\")"},
    };
    // In each pair one string holds the other. The routine refuses before opening and leaves the
    // splitter without a port; the warning shows control characters as <CR>, <LF> and <STX>.
    for (const auto &c : casos) {
        avisos.clear();
        config.StringInicioLeitor = QString::fromLatin1(c.inicio);
        config.StringFimLeitor = QString::fromLatin1(c.fim);
        io::SerialPort porta;
        io::PacketSplitter pacotes;
        EXPECT_FALSE(ConfigurarPortaLeitor(&porta, &pacotes, config)) << c.mostrado;
        EXPECT_FALSE(porta.connected());
        EXPECT_EQ(pacotes.comPort(), nullptr);
        EXPECT_EQ(textosAvisos(),
                  QStringList{QString::fromUtf8(c.mostrado) +
                              QStringLiteral(" dos pacotes se sobrepõem: uma contém a outra, e os pacotes dependeriam de como os "
                                             "dados chegam.\rCorrija STRING_INICIO_LEITOR e STRING_FIM_LEITOR na parametrização "
                                             "da estação.")});
    }
    avisos.clear();
    config.StringInicioLeitor = QStringLiteral("#");
    config.StringFimLeitor = QStringLiteral("\r");
    io::SerialPort porta;
    io::PacketSplitter pacotes;
    EXPECT_TRUE(ConfigurarPortaLeitor(&porta, &pacotes, config));
    // The accepted strings reach the splitter as bytes.
    EXPECT_EQ(pacotes.startString(), QByteArray("#"));
    EXPECT_EQ(pacotes.stopString(), QByteArray("\r"));
    EXPECT_TRUE(avisos.empty());
}

// A scale is a serial port or a socket, the reader a serial port: any other kind of
// device does not compile. A device that is not there gets the unknown-device message.
template <typename D>
constexpr bool balancaAceita = requires(D d, const TParametrizacaoPeriferico &c) { ConfigurarPortaBalanca(d, c); };
template <typename D>
constexpr bool leitorAceita = requires(D d, const TParametrizacaoPeriferico &c) { ConfigurarPortaLeitor(d, nullptr, c); };
// Each check is true when the call compiles. The scale takes a serial port, a socket or a
// DispositivoBalanca, and the reader takes only a serial port; a plain QObject, a server or a
// splitter is refused at compile time.
static_assert(balancaAceita<io::SerialPort *> && balancaAceita<QTcpSocket *> && balancaAceita<DispositivoBalanca>);
static_assert(!balancaAceita<QObject *> && !balancaAceita<QTcpServer *> && !balancaAceita<io::PacketSplitter *>);
static_assert(leitorAceita<io::SerialPort *> && !leitorAceita<QTcpSocket *> && !leitorAceita<QObject *>);

TEST_F(RotinasTest, AMissingDeviceIsReportedAsUnknown)
{
    io::PacketSplitter pacotes;
    // Null pointers of each accepted kind, including a DispositivoBalanca holding a null socket,
    // fail with the same unknown-device text.
    EXPECT_FALSE(ConfigurarPortaBalanca(static_cast<io::SerialPort *>(nullptr), balancaSerial(QStringLiteral("COM1"))));
    EXPECT_FALSE(ConfigurarPortaBalanca(DispositivoBalanca(static_cast<QTcpSocket *>(nullptr)), balancaSerial(QStringLiteral("COM1"))));
    EXPECT_FALSE(ConfigurarPortaLeitor(nullptr, &pacotes, balancaSerial(QStringLiteral("COM1"))));
    const QString desconhecido = QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
    EXPECT_EQ(textosAvisos(), QStringList({desconhecido, desconhecido, desconhecido}));
    // FecharDispositivo takes null serial-port and server pointers without failing.
    FecharDispositivo(static_cast<io::SerialPort *>(nullptr));
    FecharDispositivo(static_cast<QTcpServer *>(nullptr));
}

// The station keeps its scales as a list of devices of either kind.
TEST_F(RotinasTest, AListOfScalesOfBothKinds)
{
    io::PseudoTerminal linha;
    mapear({{QStringLiteral("COM3"), linha.devicePath()}});
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    io::SerialPort porta;
    QTcpSocket socket;
    // DispositivoBalanca is built from either pointer, so one list holds both kinds.
    const std::vector<DispositivoBalanca> balancas{&porta, &socket};

    TParametrizacaoPeriferico config = balancaSerial(QStringLiteral("COM3"));
    config.balancaIP = QStringLiteral("127.0.0.1");
    config.balancaIpPorta = int(servidor.serverPort());
    EXPECT_TRUE(ConfigurarPortaBalanca(balancas[0], config));
    // A socket returns false even though its connection starts; AguardarConexaoBalanca then waits
    // for that connection.
    EXPECT_FALSE(ConfigurarPortaBalanca(balancas[1], config));
    EXPECT_TRUE(porta.connected());
    EXPECT_TRUE(AguardarConexaoBalanca(&socket));
    // Closing every device in the list closes the serial port and the socket alike.
    for (const DispositivoBalanca &d : balancas)
        FecharDispositivo(d);
    EXPECT_FALSE(porta.connected());
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(avisos.empty());
}

TEST_F(RotinasTest, NetworkScaleConnectsAndItsStreamIsFramed)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    // The scale is reached over the network, at the server's local address and port.
    config.balancaComunicacao = QStringLiteral("I");
    config.balancaIP = QStringLiteral("127.0.0.1");
    config.balancaIpPorta = int(servidor.serverPort());

    QTcpSocket socket;
    EXPECT_FALSE(ConfigurarPortaBalanca(&socket, config));  // true is for serial ports only
    ASSERT_TRUE(AguardarConexaoBalanca(&socket));
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(kEventBoundMs));
    QTcpSocket *balanca = servidor.nextPendingConnection();
    // Garbage before the STX, then one full frame, then the start of another.
    balanca->write(QByteArray("12.3") + stx + "E 012.345 kg" + stx + "E 0");
    balanca->flush();

    TBalanca parser;
    // The parser starts at character 2 and takes the 12 characters after it, the length of "E
    // 012.345 kg". Bytes are fed in as they arrive until a frame comes out.
    parser.setCaracterInicioString(2);
    parser.setTamanhoBuffer(12);
    QString quadro;
    ASSERT_TRUE(waitUntil([&] {
        if (socket.bytesAvailable() > 0)
            quadro = parser.geraStringLeitura(QString::fromLatin1(socket.readAll()));
        return !quadro.isEmpty();
    }));
    EXPECT_EQ(quadro, QStringLiteral("E 012.345 kg"));
    EXPECT_TRUE(avisos.empty());

    // Closing the server stops it listening, and the client socket ends up unconnected.
    FecharDispositivo(&servidor);
    EXPECT_FALSE(servidor.isListening());
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(RotinasTest, AnUnreachableNetworkScaleIsReported)
{
    // A local port on which the test expects every connection to fail.
    const int porta = korva::test::deadPort();

    TParametrizacaoPeriferico config;
    config.Parametrizado = true;
    config.balancaIP = QStringLiteral("127.0.0.1");
    config.balancaIpPorta = porta;
    QTcpSocket socket;
    ConfigurarPortaBalanca(&socket, config);
    // The failed connection posts the unavailable-port message for address:port.
    EXPECT_FALSE(AguardarConexaoBalanca(&socket));
    EXPECT_EQ(textosAvisos(), QStringList{MensagemPortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(porta))});

    avisos.clear();
    config.balancaIP.clear();
    // With no address the routine warns at once with its own text, which names the port after a
    // colon.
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
    // LerPortaSerial opens the named port and returns what arrives. The simulated scale repeats
    // its frame, so the text contains it.
    EXPECT_TRUE(LerPortaSerial(&porta, QStringLiteral("COM2")).contains(QStringLiteral("E 001.500 kg")));
    EXPECT_TRUE(porta.connected());
    // A silent device gives empty text. So does a missing one, and the port then ends closed.
    EXPECT_EQ(LerPortaSerial(&porta, QStringLiteral("COM3")), QString());  // a silent device
    EXPECT_EQ(LerPortaSerial(&porta, QStringLiteral("COM5")), QString());  // no device
    EXPECT_FALSE(porta.connected());
}

class DeteccaoTest : public RotinasTest {
protected:
    // Runs the base SetUp first for TMPDIR, port mapping and notices. It then binds a new host
    // database holding station EST01 with one default serial item on COM3 and port detection on.
    void SetUp() override
    {
        RotinasTest::SetUp();
        hostdb::HostSession::reset();
        data.bind(hostdb::createHostDatabase(banco.path()));
        for (const char *sql : {"insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) "
                                "values (1, 1, 'EST01')",
                                "insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
                                "padrao, comunicacao, porta, detectar_porta_serial) values (7, 1, 1, 'S', 'COM3', 1)"}) {
            db::Query q;
            q.sql() = QStringList{QString::fromUtf8(sql)};
            q.execSql();
        }
        // Item 0 loads the default item. Tests change this copy, not the stored row.
        config = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    }
    // Reloads the row, so it shows the port stored in the database rather than the one in config.
    QString portaGravada() { return CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao; }

    // Declared before data, so data is destroyed while the database file still exists.
    test::TempDatabase banco;
    db::Database data{QStringLiteral("Data_Base")};
    TParametrizacaoPeriferico config;
};

TEST_F(DeteccaoTest, TheScaleIsFoundOnAnotherPortAndThatPortIsRecorded)
{
    BalancaSimulada balanca(QByteArray(1, stx) + "E 002.000 kg\r");
    mapear({{QStringLiteral("COM7"), balanca.dispositivo()}});
    io::SerialPort porta;
    // COM3 leads nowhere, so configuring fails with its warning before detection runs.
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, config));  // COM3 is not there
    // Detection finds the scale on COM7, leaves the port open there and stores COM7 in the item.
    // It adds no notice of its own.
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM7"));
    EXPECT_TRUE(porta.connected());
    EXPECT_EQ(portaGravada(), QStringLiteral("COM7"));
    EXPECT_EQ(textosAvisos(), QStringList{MensagemPortaIndisponivel(QStringLiteral("COM3"))});
}

TEST_F(DeteccaoTest, TheScaleOnItsConfiguredPortChangesNothing)
{
    BalancaSimulada balanca(QByteArray(1, stx) + "E 002.000 kg\r");
    mapear({{QStringLiteral("COM3"), balanca.dispositivo()}});
    io::SerialPort porta;
    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, config));
    // The scale answers on the configured port, so the port stays on COM3, nothing is stored and
    // no warning is posted.
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_TRUE(porta.connected());
    EXPECT_TRUE(avisos.empty());

    // Found again on COM3 by the numbered search, where the port object stood elsewhere.
    db::Query q;
    q.sql() = QStringList{QStringLiteral("update korva_pcp.parametro_balanca_item set porta = 'X' where id_parametro_balanca_item = 7")};
    q.execSql();
    porta.setPort(QStringLiteral("COM1"));
    // The search tries the numbered ports and finds the scale on COM3 again. The stored value
    // stays X, while config still names COM3.
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_EQ(portaGravada(), QStringLiteral("X"));
}

TEST_F(DeteccaoTest, NoScaleAnywhereIsReported)
{
    io::SerialPort porta;
    // With every port leading nowhere the search ends on COM20, the last name, with the port
    // closed and one warning. The stored port is left as it was.
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM20"));
    EXPECT_FALSE(porta.connected());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].text,
              QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!"));
    EXPECT_EQ(avisos[0].kind, UserNotice::Kind::Warning);
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));

    avisos.clear();
    // With detection off the port stays on COM3 and no warning is posted.
    config.detectar_porta_serial = 0;
    porta.setPort(QStringLiteral("COM3"));
    DetectarPortaSerialBalanca(config, &porta);
    EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
    EXPECT_TRUE(avisos.empty());
}

TEST_F(DeteccaoTest, AStopEndsTheSearchQuietly)
{
    std::stop_source parada;
    // A stop requested before the calls makes both detection and the connection wait return
    // without a notice.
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
    // Only ASCII digits are kept; a digit from another script is dropped too.
    EXPECT_EQ(SomenteDigitos(QStringLiteral("a1b2-3 4,5.6\r")), QStringLiteral("123456"));
    EXPECT_EQ(SomenteDigitos(QStringLiteral("٣x")), QString());
    EXPECT_EQ(SomenteDigitos(QString()), QString());
}

TEST(RotinasTextos, TextToNumberFollowsTheDecimalSeparatorInForce)
{
    // With the comma in force the dot groups thousands, so "1.234,5" is 1234.5. Text that does not
    // parse, or empty text, gives the default -1.
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1.234,5"), -1), 1234.5);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("00001234"), -1), 1234);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("12a"), -1), -1);
    EXPECT_EQ(TextoParaNumero(QString(), -1), -1);
    // With a dot as decimal separator, "1,5" no longer parses. EXPECT failures do not leave the
    // test, so reset still runs.
    FormatSettings::modify([](FormatSettings &f) { f.decimalSeparator = u'.'; });
    EXPECT_EQ(TextoParaNumero(QStringLiteral("00001234"), -1), 1234);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1.5"), -1), 1.5);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("1,5"), -1), -1);
    FormatSettings::reset();
}

namespace {

// A station "EST01" of company 1 with a default scale item (101, on COM5, of model 10)
// and a second one (102, a network scale that overrides the decimals); station "EST02"
// without items.
class ParametrizacaoTest : public ::testing::Test {
protected:
    // Values are stored the way a station might hold them: lower-case port names, accented parity
    // text, several characters in columns read as one, and an unknown flow control text. The tests
    // below check how each is converted.
    void SetUp() override
    {
        hostdb::HostSession::reset();
        data.bind(hostdb::createHostDatabase(file.path()));
        exec("insert into korva_pcp.balanca (id_balanca, descricao, nome_modelo_balanca, rotina, forma_envio_peso, "
             "posicao_inicio_seq_pesagem, tamanho_seq_pesagem) values (10, 'Modelo X', 'Modelo x', 'g', 1, 2, 3)");
        exec("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, "
             "bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, caracter_estab, caracter_zerada, "
             "posicoes_peso, tamanho_string, numero_decimais, variacao_verificacao_peso, sleep, armazena_buffer, "
             "utiliza_estabilizacao_balancao, porta_leitor, string_inicio_leitor, string_fim_leitor, paridade_leitor, "
             "controle_fluxo_leitor, bits_segundos_leitor, porta_leitor_2, paridade_leitor_2, equip_clas_bits_parada, "
             "usa_spool_impressao_etiqueta, porta_impressora_1, equip_clas_inicio_lombo, terminal_dif) "
             "values (1, 1, 'EST01', 'modelo p', 'com3', 9600, 8, 1.5, 'ímpar', 'XON', 'EST', 'ZZ', 5, 6, 3, 2, 150, 1, "
             "0, 'com4', 'A', 'B', 'ESPACO', 'hardware', 19200, '/dev/ttyUSB1', '', 2, 1, 'lpt1', 12, 1)");
        // Item 101 has padrao NULL and a model. Item 102 has padrao 0, no model, no port, and its
        // own decimals and buffer size.
        exec("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, porta, detectar_porta_serial) values (101, 1, 10, null, 'S', 'COM5', 1)");
        exec("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, ip, ip_porta, numero_decimais, tamanho_buffer) "
             "values (102, 1, null, 0, 'I', '10.0.0.5', 40001, 2, 14)");
        // EST02 has only a port and a parity, and no items.
        exec("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta, paridade) "
             "values (2, 1, 'EST02', 'COM1', 'par')");
    }
    void TearDown() override { hostdb::HostSession::reset(); }

    // Runs one statement through a Query on the bound host database.
    void exec(const char *sql)
    {
        db::Query q;
        q.sql() = QStringList{QString::fromUtf8(sql)};
        q.execSql();
    }

    test::TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
};

}  // namespace

TEST_F(ParametrizacaoTest, ItemZeroLoadsTheStationsDefaultItem)
{
    // Item 0 loads item 101 here, not item 102, whose padrao is 0.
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
    // The item's NULL buffer size reads as 0.
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.detectar_porta_serial, 1);
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("S"));
}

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
    // Item 102 names no model, so the model's sending form is not taken and the value is 0.
    EXPECT_EQ(p.FormaEnvioPeso, 0);
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(p.balancaIP, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(p.balancaIpPorta, 40001);
    // Its NULL detection flag reads as 0.
    EXPECT_EQ(p.detectar_porta_serial, 0);
}

TEST_F(ParametrizacaoTest, StationColumnsAndTheirConversions)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    // armazena_buffer 1 reads as true, and sleep becomes the wait time. 'EST' and 'ZZ' keep only
    // their first character.
    EXPECT_TRUE(p.ArmazenaBuffer);
    EXPECT_EQ(p.TempoEspera, 150);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("E"));
    EXPECT_EQ(p.CaracterOsc, QStringLiteral("Z"));
    EXPECT_EQ(p.PosicoesInicioPeso, 5);
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 2.0);
    EXPECT_EQ(p.LinhaBalanca.BitsSegundos, 9600);
    EXPECT_EQ(p.LinhaBalanca.BitsDados, 8);
    EXPECT_EQ(p.LinhaBalanca.BitsParada, 1.5);
    // 'ímpar' maps to odd parity, and 'XON' maps to no flow control.
    EXPECT_EQ(p.LinhaBalanca.Paridade, TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.LinhaBalanca.ControleFluxo, TControleFluxo::cfNenhum);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);  // the column's default
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("COM4"));
    EXPECT_EQ(p.StringInicioLeitor, QStringLiteral("A"));
    EXPECT_EQ(p.StringFimLeitor, QStringLiteral("B"));
    EXPECT_EQ(p.LinhaLeitor.BitsSegundos, 19200);
    // Reader texts map like the scale's: 'ESPACO' to space parity and 'hardware' to hardware flow
    // control; the empty paridade_leitor_2 also gives ppEspaco.
    EXPECT_EQ(p.LinhaLeitor.Paridade, TParidadePeriferico::ppEspaco);
    EXPECT_EQ(p.LinhaLeitor.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_EQ(p.PortaComunicacaoLeitor2, QStringLiteral("/dev/ttyUSB1"));  // a device path keeps its case
    EXPECT_EQ(p.LinhaLeitor2.Paridade, TParidadePeriferico::ppEspaco);
    EXPECT_EQ(p.LinhaEquipClas.BitsParada, 2.0);
    EXPECT_EQ(p.PosicaoInicialLombo, 12);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.portaImpressora1, QStringLiteral("lpt1"));  // printer ports as they are
    EXPECT_EQ(p.terminalDIF, 1);
}

// Two columns are read as whole numbers, unlike their neighbours, as stations have always
// had them read.
TEST_F(ParametrizacaoTest, TwoColumnsAreReadAsWholeNumbers)
{
    // Fractional values go into the two whole-number columns and into the reader's stop bits.
    exec("update korva_pcp.parametro_balanca set variacao_verificacao_peso = 2.5, equip_clas_bits_parada = 1.5, "
         "bits_parada_leitor = 1.5 where id_parametro_balanca = 1");
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    EXPECT_EQ(p.LinhaBalanca.BitsParada, 1.5);
    EXPECT_EQ(p.LinhaLeitor.BitsParada, 1.5);
    // The test requires only that each value is whole and within 1 of 2, so either rounding
    // direction passes.
    for (double inteiro : {p.VariacaoVerificacaoPeso, p.LinhaEquipClas.BitsParada}) {
        EXPECT_EQ(inteiro, std::trunc(inteiro));
        EXPECT_LE(std::abs(inteiro - 2), 1);
    }
}

TEST_F(ParametrizacaoTest, AStationWithoutItemsStillHasItsConfiguration)
{
    const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST02"), 0);
    // The station row alone makes the station parameterized, and with no item the item id reads as
    // 0.
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(p.LinhaBalanca.Paridade, TParidadePeriferico::ppPar);
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    // Item 101 belongs to EST01, so asking for it under EST02 finds no row.
    EXPECT_FALSE(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST02"), 101).Parametrizado);
}

TEST_F(ParametrizacaoTest, WithoutARowTheDefaultsStay)
{
    // An unknown station, another company and an unknown item all leave the defaults: both
    // stabilization flags 1, no port, no parity and an Int32 item id of 0.
    for (const auto &[empresa, estacao, item] : {std::tuple{1, "EST09", 0}, std::tuple{2, "EST01", 0}, std::tuple{1, "EST01", 999}}) {
        const TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(empresa, QString::fromLatin1(estacao), item);
        EXPECT_FALSE(p.Parametrizado) << estacao << empresa << item;
        EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
        EXPECT_TRUE(p.PortaComunicacao.isEmpty());
        EXPECT_TRUE(p.balancaComunicacao.isEmpty());
        EXPECT_EQ(p.LinhaBalanca.Paridade, TParidadePeriferico::ppNenhum);
        EXPECT_EQ(p.id_parametro_balanca_item.kind(), db::ValueKind::Int32);
        EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    }
}

// Beyond 0 … 6 decimals every weight would read as 0 or as infinite: such a configuration
// is refused when loaded, naming its column.
TEST_F(ParametrizacaoTest, WeightDecimalsOutsideZeroToSixAreRefused)
{
    // 0 and 6 are the bounds that still load. Each other value throws a Failure whose message
    // names the station, the item and the value. After the loop the station column still holds
    // -46, yet item 102 loads with its own 2.
    for (int decimais : {0, 6, 7, 39, -1, -46}) {
        exec(QStringLiteral("update korva_pcp.parametro_balanca set numero_decimais = %1 where id_parametro_balanca = 1")
                 .arg(decimais)
                 .toUtf8()
                 .constData());
        if (decimais >= 0 && decimais <= 6) {
            EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).NumeroDecimais, decimais);
            continue;
        }
        try {
            CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
            ADD_FAILURE() << decimais << " decimals were accepted";
        } catch (const Failure &f) {
            EXPECT_EQ(f.message(), QStringLiteral("A parametrização da balança da estação \"EST01\" (item 101) tem "
                                                  "NUMERO_DECIMAIS = %1: as casas decimais do peso vão de 0 a 6.\r"
                                                  "Corrija a parametrização da balança.")
                                       .arg(decimais));
        }
    }
    // The item's own decimals count, not the station's.
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 102).NumeroDecimais, 2);
}

TEST_F(ParametrizacaoTest, QueryErrorsReachTheCaller)
{
    exec("drop table korva_pcp.parametro_balanca_item");
    // A failing query reaches the caller as db::Error, not as a default configuration.
    EXPECT_THROW(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0), db::Error);
}

TEST_F(ParametrizacaoTest, TheFoundPortIsWrittenToTheScaleItem)
{
    TParametrizacaoPeriferico p = CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0);
    // A blank port writes nothing, so item 101 keeps COM5.
    GravarPortaSerialBalanca(p, QStringLiteral("  "));
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao, QStringLiteral("COM5"));
    GravarPortaSerialBalanca(p, QStringLiteral("COM7"));
    // COM7 goes into the default item only; item 102 still falls back to the station's COM3.
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 0).PortaComunicacao, QStringLiteral("COM7"));
    EXPECT_EQ(CarregarParametrizacaoPeriferico(1, QStringLiteral("EST01"), 102).PortaComunicacao, QStringLiteral("COM3"));
}

TEST(ParametrizacaoTextos, ParityAndFlowControlFromTheirTexts)
{
    const struct {
        const char *texto;
        TParidadePeriferico paridade;
    } paridades[] = {{"NENHUM", TParidadePeriferico::ppNenhum}, {"Par", TParidadePeriferico::ppPar},
                     {"ímpar", TParidadePeriferico::ppImpar},  {"ÍMPAR", TParidadePeriferico::ppImpar},
                     {"marca", TParidadePeriferico::ppMarca},  {"ESPACO", TParidadePeriferico::ppEspaco},
                     {"", TParidadePeriferico::ppEspaco},      {"impar", TParidadePeriferico::ppEspaco}};
    // Matching ignores case, accented capitals included. The unaccented "impar" and empty text
    // fall to ppEspaco.
    for (const auto &c : paridades)
        EXPECT_EQ(ParidadeDoTexto(QString::fromUtf8(c.texto)), c.paridade) << c.texto;

    const struct {
        const char *texto;
        TControleFluxo fluxo;
    } fluxos[] = {{"nenhum", TControleFluxo::cfNenhum}, {"Hardware", TControleFluxo::cfHardware},
                  {"SOFTWARE", TControleFluxo::cfSoftware}, {"XON", TControleFluxo::cfNenhum}, {"", TControleFluxo::cfNenhum}};
    // Unknown texts such as XON, and empty text, give no flow control.
    for (const auto &c : fluxos)
        EXPECT_EQ(ControleFluxoDoTexto(QString::fromUtf8(c.texto)), c.fluxo) << c.texto;
}

// The demo stations configure the generic parser so that their scales' texts read right.
TEST(ParametrizacaoDemo, DemoStationsReadTheirScales)
{
    // There is no fixture here: the session is reset before and after, and the demo plant builds
    // the host database.
    hostdb::HostSession::reset();
    test::TempDatabase file;
    db::Database data(QStringLiteral("Data_Base"));
    data.bind(hostdb::createDemoPlant(file.path()));

    const TParametrizacaoPeriferico serial = CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTAC01"), 0);
    ASSERT_TRUE(serial.Parametrizado);
    EXPECT_EQ(serial.balancaComunicacao, QStringLiteral("S"));
    EXPECT_EQ(serial.PortaComunicacao, QStringLiteral("COM1"));
    // Start character 2 and end character 13 frame the serial station's scale texts.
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

    TBalanca balanca;
    // The parser takes its settings from the network station's row. Fed STX and the frame, it
    // gives a stable 12.345.
    balanca.setPosicaoCaracterEstabilizacao(std::int16_t(rede.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(rede.CaracterEstab);
    balanca.setPosicaoInicioPeso(std::int16_t(rede.PosicoesInicioPeso));
    balanca.setTamanhoPeso(std::int16_t(rede.TamanhoString));
    balanca.setCasasDecimaisPeso(std::int16_t(rede.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca(rede.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(std::int16_t(rede.QuantidadeVerificacaoPeso));
    balanca.setTamanhoBuffer(std::int16_t(rede.TamanhoBuffer));
    balanca.setCaracterInicioString(rede.CaracterInicio);
    const QString quadro = balanca.geraStringLeitura(QChar(2) + QStringLiteral("E 012.345 kg"));
    balanca.processarString(quadro);
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.345);
    EXPECT_TRUE(balanca.PesoEstavel());
    hostdb::HostSession::reset();
}
