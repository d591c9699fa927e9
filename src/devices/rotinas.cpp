/*
 * Applies a station's TParametrizacaoPeriferico to its scale and barcode reader devices.
 * ConfigurarPortaBalanca and ConfigurarPortaLeitor both make sure the station folder exists and
 * close the device first. Closing an open serial port stores its settings in that folder's
 * PORT.INI. Each then takes either the configured port and line settings or, when the station has
 * no configuration row, the settings last stored in PORT.INI, before opening. A network scale's
 * socket is only started connecting here, and AguardarConexaoBalanca waits for the outcome.
 * DetectarPortaSerialBalanca probes ports through LerPortaSerial and writes a different port back
 * through GravarPortaSerialBalanca.
 */
#include "devices/rotinas.h"

#include "platform/core/ansi_text.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_notice.h"
#include "platform/db/query.h"
#include "platform/io/event_wait.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/serial_port.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace korva::devices {

namespace {

// Only a file name: arquivoPortasDaEstacao joins it to PastaTemporaria for loading, and
// FecharDispositivo passes it to GravarConfiguracaoPorta with a blank folder for storing, so both
// meet in the same file.
const QString arquivoPortas = QStringLiteral("PORT.INI");
// The address a scale socket was asked to connect to ("host:port"): a socket forgets the
// port of a connection that failed, and the warning names it.
constexpr char propriedadeEndereco[] = "korvaEnderecoBalanca";

// Every device warning carries TituloAdvertencia as its caption; the stop token is handed on so
// the wait for acknowledgement also ends when a stop is requested.
void avisar(const QString &texto, std::stop_token parar)
{
    notifyUser({UserNotice::Kind::Warning, TituloAdvertencia(), texto}, std::move(parar));
}

void avisarDispositivoDesconhecido(std::stop_token parar)
{
    avisar(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"), std::move(parar));
}

// The trailing return covers a value outside the enumerators, such as one produced by a cast,
// which gets no parity.
io::Parity paridade(TParidadePeriferico p)
{
    switch (p) {
    case TParidadePeriferico::ppNenhum: return io::Parity::None;
    case TParidadePeriferico::ppPar: return io::Parity::Even;
    case TParidadePeriferico::ppImpar: return io::Parity::Odd;
    case TParidadePeriferico::ppMarca: return io::Parity::Mark;
    case TParidadePeriferico::ppEspaco: return io::Parity::Space;
    }
    return io::Parity::None;
}

io::FlowControl controleFluxo(TControleFluxo c)
{
    switch (c) {
    case TControleFluxo::cfNenhum: return io::FlowControl::None;
    case TControleFluxo::cfHardware: return io::FlowControl::Hardware;
    case TControleFluxo::cfSoftware: return io::FlowControl::Software;
    }
    return io::FlowControl::None;
}

// The five line settings that scale and reader share, so configurarLinha serves both with
// different lists of accepted rates.
struct Linha {
    int bitsSegundos;
    int bitsDados;
    double bitsParada;
    TParidadePeriferico paridade;
    TControleFluxo controleFluxo;
};

// Rates outside the list leave the port's rate as it was.
void configurarLinha(io::SerialPort &porta, const Linha &linha, std::initializer_list<int> taxasAceitas)
{
    if (std::find(taxasAceitas.begin(), taxasAceitas.end(), linha.bitsSegundos) != taxasAceitas.end())
        porta.setBaudRate(linha.bitsSegundos);
    // Data bits outside 5…8 leave the port's data bits as they were.
    if (linha.bitsDados >= 5 && linha.bitsDados <= 8)
        porta.setDataBits(linha.bitsDados);
    // Only exactly 1 and 1.5 are matched; any other value, 0 or 2 alike, gives two stop bits.
    porta.setStopBits(linha.bitsParada == 1 ? io::StopBits::One
                      : linha.bitsParada == 1.5 ? io::StopBits::OneAndHalf
                                                : io::StopBits::Two);
    porta.setParity(paridade(linha.paridade));
    porta.setFlowControl(controleFluxo(linha.controleFluxo));
}

// Opens a configured port and empties both buffers; an error here leaves it closed.
bool abrir(io::SerialPort &porta)
{
    try {
        porta.open();
        porta.clearBuffers(true, true);
        return true;
    } catch (...) {
        porta.close();
        return false;
    }
}

QString arquivoPortasDaEstacao()
{
    return QDir(PastaTemporaria()).filePath(arquivoPortas);
}

bool configurarBalancaSerial(io::SerialPort &porta, const TParametrizacaoPeriferico &c, std::stop_token parar)
{
    // With a configuration row the port name and line come from it; without one, the settings
    // stored in PORT.INI by the last close are loaded instead.
    if (c.Parametrizado) {
        porta.setPort(c.PortaComunicacao);
        configurarLinha(porta, {c.BitsSegundos, c.BitsDados, c.BitsParada, c.Paridade, c.ControleFluxo},
                        {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000});
    } else {
        porta.loadSettings(arquivoPortasDaEstacao());
    }
    // An empty configured port name ends here with false, no warning and nothing opened.
    if (c.PortaComunicacao.isEmpty())
        return false;
    // The availability check comes before opening, so the user is told which port is missing or
    // busy rather than getting only a false from abrir.
    if (!PortaSerialDisponivel(c.PortaComunicacao)) {
        avisar(MensagemPortaIndisponivel(c.PortaComunicacao), std::move(parar));
        return false;
    }
    return abrir(porta);
}

void conectarBalancaRede(QTcpSocket &socket, const TParametrizacaoPeriferico &c, std::stop_token parar)
{
    try {
        // abort drops any previous connection at once; the validation errors thrown below are
        // caught and turned into a warning naming the configured address and port.
        socket.abort();
        // A scale's network adapter takes a moment to free the connection it had.
        if (!io::pauseFor(250ms, parar))
            return;
        if (c.balancaIP.trimmed().isEmpty())
            throw std::runtime_error("Endereço da balança não informado.");
        // The range is checked before the quint16 cast: 70000 would otherwise wrap to port 4464.
        if (c.balancaIpPorta <= 0 || c.balancaIpPorta > 65535)
            throw std::runtime_error("Porta TCP da balança inválida.");
        socket.setProperty(propriedadeEndereco, QStringLiteral("%1:%2").arg(c.balancaIP, QString::number(c.balancaIpPorta)));
        // connectToHost returns before the connection exists; its success or failure shows up only
        // in the socket's state, which AguardarConexaoBalanca watches.
        socket.connectToHost(c.balancaIP.trimmed(), quint16(c.balancaIpPorta));
    } catch (const std::exception &e) {
        avisar(QStringLiteral("Não foi possível abrir a porta de comunicação \"%1:%2\r%3")
                   .arg(c.balancaIP, QString::number(c.balancaIpPorta), QString::fromUtf8(e.what())),
               std::move(parar));
    }
}

}  // namespace

QString TituloAdvertencia()
{
    return QStringLiteral(".:: Advertência ::.");
}

QString MensagemPortaIndisponivel(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta);
}

QString PastaTemporaria()
{
    const QString temporaria = QDir::tempPath();
    // An empty temporary path falls back to the root folder's "tmp/KORVA/"; otherwise the folder
    // is "VELQUORA/" inside the temporary folder.
    const QString pasta = temporaria.isEmpty() ? QDir::rootPath() + QStringLiteral("tmp/KORVA/")
                                               : QDir(temporaria).filePath(QStringLiteral("VELQUORA")) + u'/';
    // Permissions are set only when this call created the folder; an existing folder keeps its
    // own, and when mkpath fails the path is still returned.
    if (!QDir(pasta).exists() && QDir().mkpath(pasta)) {
        // The folder holds the station's port settings: only its user may change them.
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return pasta;
}

bool ConfigurarPortaBalanca(QObject *dispositivo, const TParametrizacaoPeriferico &configuracao, std::stop_token parar)
{
    // The folder must exist before FecharDispositivo stores the port's settings into it.
    PastaTemporaria();
    FecharDispositivo(dispositivo);
    if (auto *porta = qobject_cast<io::SerialPort *>(dispositivo))
        return configurarBalancaSerial(*porta, configuracao, std::move(parar));
    if (auto *socket = qobject_cast<QTcpSocket *>(dispositivo)) {
        conectarBalancaRede(*socket, configuracao, std::move(parar));
        // A socket is never ready at this point, so the result is false even when the connection
        // attempt started.
        return false;
    }
    avisarDispositivoDesconhecido(std::move(parar));
    return false;
}

bool ConfigurarPortaLeitor(QObject *dispositivo, io::PacketSplitter *pacote, const TParametrizacaoPeriferico &c,
                           std::stop_token parar)
{
    PastaTemporaria();
    FecharDispositivo(dispositivo);
    auto *porta = qobject_cast<io::SerialPort *>(dispositivo);
    if (!porta) {
        avisarDispositivoDesconhecido(std::move(parar));
        return false;
    }
    QString nomePorta = c.PortaComunicacaoLeitor;
    // Without a configuration row the port name is whatever PORT.INI's settings put on the port.
    if (!c.Parametrizado) {
        porta->loadSettings(arquivoPortasDaEstacao());
        nomePorta = porta->port();
    }
    if (!PortaSerialDisponivel(nomePorta)) {
        avisar(MensagemPortaIndisponivel(nomePorta), std::move(parar));
        return false;
    }
    // The reader accepts a narrower list of rates than the scale: a configured 115200 leaves the
    // rate the port already had.
    if (c.Parametrizado) {
        porta->setPort(nomePorta);
        configurarLinha(*porta, {c.BitsSegundosLeitor, c.BitsDadosLeitor, c.BitsParadaLeitor, c.ParidadeLeitor, c.ControleFluxoLeitor},
                        {2400, 4800, 9600, 14400, 19200, 38400});
    }
    // A null splitter leaves the port opened with no framing attached.
    if (pacote) {
        pacote->setComPort(porta);
        pacote->setStartString(toAnsi(c.StringInicioLeitor));
        pacote->setStopString(toAnsi(c.StringFimLeitor));
    }
    return abrir(*porta);
}

void FecharDispositivo(QObject *dispositivo) noexcept
{
    try {
        // The settings are stored while the port is still connected, and only then are the buffers
        // cleared and the port closed.
        if (auto *porta = qobject_cast<io::SerialPort *>(dispositivo)) {
            if (porta->connected())
                GravarConfiguracaoPorta(porta, QString(), arquivoPortas);
            porta->clearBuffers(true, true);
            porta->close();
        } else if (auto *socket = qobject_cast<QTcpSocket *>(dispositivo)) {
            if (socket->state() != QAbstractSocket::UnconnectedState) {
                // disconnectFromHost may leave the socket closing while writes drain; abort then
                // forces it unconnected so the object can be reused at once.
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->abort();
            }
        } else if (auto *servidor = qobject_cast<QTcpServer *>(dispositivo)) {
            if (servidor->isListening()) {
                // Clients parented to the server are aborted before it stops listening.
                for (QTcpSocket *cliente : servidor->findChildren<QTcpSocket *>())
                    cliente->abort();
                servidor->close();
            }
        }
    } catch (...) {
    }
}

void GravarConfiguracaoPorta(QObject *dispositivo, const QString &pasta, const QString &arquivo) noexcept
{
    try {
        // A blank or whitespace-only folder means the station folder; devices other than serial
        // ports store nothing.
        const QString destino = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta;
        if (auto *porta = qobject_cast<io::SerialPort *>(dispositivo))
            porta->storeSettings(QDir(destino).filePath(arquivo));
    } catch (...) {
    }
}

bool PortaSerialDisponivel(const QString &porta)
{
    return io::SerialPort::isAvailable(porta);
}

bool AguardarConexaoBalanca(QTcpSocket *socket, std::stop_token parar)
{
    if (!socket)
        return false;
    // The wait wakes on each state change and ends at connected, at unconnected (a failed attempt)
    // or after 600 ms.
    io::EventWait espera(parar);
    espera.wakeOn(socket, &QAbstractSocket::stateChanged);
    espera.until([socket] {
        const auto estado = socket->state();
        return estado == QAbstractSocket::ConnectedState || estado == QAbstractSocket::UnconnectedState;
    }, 600ms);
    if (socket->state() == QAbstractSocket::ConnectedState)
        return true;
    // After a stop request no warning is given.
    if (parar.stop_requested())
        return false;
    QString endereco = socket->property(propriedadeEndereco).toString();
    // For a socket that was not connected through conectarBalancaRede, the address falls back to
    // the socket's peer name and port.
    if (endereco.isEmpty())
        endereco = QStringLiteral("%1:%2").arg(socket->peerName(), QString::number(socket->peerPort()));
    avisar(MensagemPortaIndisponivel(endereco), std::move(parar));
    return false;
}

QString LerPortaSerial(io::SerialPort *porta, const QString &nomePorta, std::stop_token parar)
{
    // The port is closed first so it can be renamed; only io::SerialPortError from open becomes an
    // empty result, and other exceptions propagate.
    porta->close();
    porta->setPort(nomePorta);
    try {
        porta->open();
    } catch (const io::SerialPortError &) {
        return {};
    }
    // The scale sends on its own, several times a second; a short look tells whether it is there.
    io::EventWait espera(std::move(parar));
    espera.wakeOn(porta, &io::SerialPort::dataReceived);
    // The wait is 31 × 4 ms = 124 ms at most; the read happens even after a stop request, and the
    // port stays open either way.
    espera.until([porta] { return porta->bytesAvailable() > 0; }, 31 * 4ms);
    return fromAnsi(porta->read(1024));
}

void DetectarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, io::SerialPort *porta, std::stop_token parar)
{
    // Detection runs only when the flag is exactly 1.
    if (configuracao.detectar_porta_serial != 1 || !porta)
        return;
    if (!LerPortaSerial(porta, porta->port(), parar).isEmpty())
        return;
    QString encontrada;
    // The search stops at the first of COM1…COM20 that delivers data, or on a stop request; with
    // none found, the port is left on the last name tried.
    for (int n = 1; n <= 20 && encontrada.isEmpty() && !parar.stop_requested(); ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!LerPortaSerial(porta, nome, parar).isEmpty())
            encontrada = nome;
    }
    if (parar.stop_requested())
        return;
    if (encontrada.isEmpty()) {
        notifyUser({UserNotice::Kind::Warning, QString(),
                    QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!")},
                   parar);
        return;
    }
    // The comparison is with the configured port, not the name the port had on entry.
    if (encontrada != configuracao.PortaComunicacao)
        GravarPortaSerialBalanca(configuracao, encontrada);
}

void GravarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, const QString &nomePorta)
{
    if (nomePorta.trimmed().isEmpty())
        return;
    db::Query q(QStringLiteral("Data_Base"));
    q.sql() = QStringList{QStringLiteral("begin korva_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca("
                                         ":p_id_parametro_balanca_item, :p_porta); end;")};
    q.param(QStringLiteral("p_id_parametro_balanca_item")).setAsFloat(configuracao.id_parametro_balanca_item.toDouble());
    q.param(QStringLiteral("p_porta")).setAsString(nomePorta);
    q.execSql();
}

// Only ASCII digits are kept: "12.345-6" gives "123456", and digits of other scripts are dropped.
QString SomenteDigitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    return digitos;
}

// With ',' as decimal separator, "1.234,5" becomes "1234,5" and then 1234.5; with any other
// separator the text goes to parseFloat unchanged.
double TextoParaNumero(const QString &texto, double padrao)
{
    const FormatSettings formato = FormatSettings::current();
    QString t = texto;
    if (formato.decimalSeparator == u',')
        t.remove(u'.');
    double valor = 0;
    return parseFloat(t, valor, formato) ? valor : padrao;
}

}  // namespace korva::devices
