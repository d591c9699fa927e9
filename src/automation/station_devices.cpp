/*
 * Creates and owns the station's device objects as children of this QObject and wires their data
 * signals to handlers that only store the incoming text into the hand-off fields through
 * campos_.alterar. Controller bytes pass through separarTextos, which keeps each connection's
 * unfinished bytes in a TextosDaConexao shared with the handler lambda. Reader and serial scale
 * data arrive already framed by packet splitters. Each object is created only while its pointer is
 * null and is reused afterwards; reconnecting or listening again closes the device first.
 * fecharTudo, which the destructor calls, closes every device, including the listed scales.
 */
#include "automation/station_devices.h"

#include "automation/hand_off_fields.h"
#include "platform/core/ansi_text.h"
#include "platform/core/failure_handler.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/serial_port.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace korva::automation {

namespace {

// Turns a character code into a one-byte frame mark; 65 gives the single byte 'A', and 0 gives an
// empty array, meaning no mark.
QByteArray marca(int codigo)
{
    return codigo == 0 ? QByteArray() : QByteArray(1, char(codigo));
}

// What one controller connection sent and did not end yet.
struct TextosDaConexao {
    QByteArray resto;
    bool terminaTextos = false;  // the controller ends its texts with CR or LF
};

// Cuts a controller's bytes into texts (trimmed, empty ones dropped): each ends at CR or
// LF, and bytes after the last end wait for the rest. A controller that has never ended a
// text sends one text per write, taken as it arrives.
QStringList separarTextos(TextosDaConexao &conexao, const QByteArray &dados)
{
    // The search runs backwards to find the last CR or LF. Example: "AB\r\nCD" ends at index 3, so
    // "AB\r" is cut into texts and "CD" waits for the next read.
    conexao.resto += dados;
    qsizetype fim = -1;
    for (qsizetype i = conexao.resto.size() - 1; i >= 0; --i) {
        if (conexao.resto[i] == '\r' || conexao.resto[i] == '\n') {
            fim = i;
            break;
        }
    }
    QByteArray completos;
    if (fim >= 0) {
        // Once set, the flag stays set: from then on, bytes without an end are held rather than
        // taken as a text.
        conexao.terminaTextos = true;
        completos = conexao.resto.left(fim);
        conexao.resto.remove(0, fim + 1);
    } else if (!conexao.terminaTextos) {
        completos = conexao.resto;
        conexao.resto.clear();
    }
    QStringList textos;
    // Splitting on LF and then on CR handles CR, LF and CRLF alike; the empty pieces this leaves
    // are dropped by the emptiness check.
    for (const QByteArray &parte : completos.split('\n')) {
        for (const QByteArray &linha : parte.split('\r')) {
            const QString texto = fromAnsi(linha).trimmed();
            if (!texto.isEmpty())
                textos.append(texto);
        }
    }
    return textos;
}

}  // namespace

StationDevices::StationDevices(HandOffFields &campos, QObject *parent) : QObject(parent), campos_(campos)
{
    setObjectName(QStringLiteral("dispositivosEstacao"));
}

StationDevices::~StationDevices()
{
    // The device objects are children of this object, so Qt deletes them; here they are only
    // closed.
    fecharTudo();
}

void StationDevices::conectarCliente(const QString &host, quint16 porta)
{
    if (!ssClientAutomatizacao_) {
        ssClientAutomatizacao_ = new QTcpSocket(this);
        ssClientAutomatizacao_->setObjectName(QStringLiteral("ssClientAutomatizacao"));
        auto conexao = std::make_shared<TextosDaConexao>();
        // The shared buffer is captured by the lambda, so leftover bytes survive between readyRead
        // calls for the life of the socket.
        connect(ssClientAutomatizacao_, &QTcpSocket::readyRead, this, [this, conexao] {
            const QStringList textos = separarTextos(*conexao, ssClientAutomatizacao_->readAll());
            if (textos.isEmpty())
                return;
            // The last text becomes the latest reply, and all texts are appended to the list, so
            // none is lost when several arrive in one read.
            campos_.alterar([&](HandOffFields::Campos &c) {
                c.vRetornossClientAutomatizacao = textos.last();
                c.textosCliente += textos;
            });
        });
        // Socket errors raise nothing: the connection check warns, the operator restarts.
    }
    // Any previous connection is closed before connecting; connectToHost returns before the
    // connection is made.
    devices::FecharDispositivo(ssClientAutomatizacao_);
    ssClientAutomatizacao_->connectToHost(host, porta);
}

void StationDevices::abrirServidor(quint16 porta)
{
    if (!ssServerAutomatizacao_) {
        ssServerAutomatizacao_ = new QTcpServer(this);
        ssServerAutomatizacao_->setObjectName(QStringLiteral("ssServerAutomatizacao"));
        connect(ssServerAutomatizacao_, &QTcpServer::newConnection, this, &StationDevices::clienteDoServidor);
    }
    devices::FecharDispositivo(ssServerAutomatizacao_);
    // Listens on every interface; a failure throws with the server's error string.
    if (!ssServerAutomatizacao_->listen(QHostAddress::Any, porta))
        throw Failure(ssServerAutomatizacao_->errorString());
}

void StationDevices::clienteDoServidor()
{
    // Drains every pending connection, and each client gets its own buffer so partial texts from
    // different clients never mix.
    while (QTcpSocket *cliente = ssServerAutomatizacao_->nextPendingConnection()) {
        clientesServidor_.append(cliente);
        auto conexao = std::make_shared<TextosDaConexao>();
        connect(cliente, &QTcpSocket::readyRead, this, [this, cliente, conexao] {
            const QStringList textos = separarTextos(*conexao, cliente->readAll());
            if (textos.isEmpty())
                return;
            campos_.alterar([&](HandOffFields::Campos &c) {
                c.vRetornossServerAutomatizacao = textos.last();
                c.textosServidor += textos;
            });
        });
        // After deleteLater runs, the client's QPointer in clientesServidor_ becomes null, and
        // responder drops it.
        connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
    }
}

void StationDevices::responder(const QString &texto)
{
    // Null and disconnected entries are pruned first, so the reply goes to the oldest connected
    // client.
    clientesServidor_.removeIf([](const QPointer<QTcpSocket> &c) {
        return !c || c->state() != QAbstractSocket::ConnectedState;
    });
    if (clientesServidor_.isEmpty())
        return;
    clientesServidor_.first()->write(toAnsi(texto));
    clientesServidor_.first()->flush();
}

void StationDevices::criarLeitorEBalanca()
{
    if (!ComPortLeitor_) {
        ComPortLeitor_ = new io::SerialPort(this);
        ComPortLeitor_->setObjectName(QStringLiteral("ComPortLeitor"));
        DataPacketLeitor_ = new io::PacketSplitter(this);
        DataPacketLeitor_->setObjectName(QStringLiteral("DataPacketLeitor"));
        connect(DataPacketLeitor_, &io::PacketSplitter::packet, this, [this](const QByteArray &pacote) {
            const QString texto = fromAnsi(pacote).trimmed();
            campos_.alterar([&](HandOffFields::Campos &c) { c.vRetornoComPortLeitor = texto; });
        });
    }
    // This splitter is created without a port; usarPortaBalanca binds it later, so that must run
    // after this method.
    if (!DataPacketBalanca_) {
        DataPacketBalanca_ = new io::PacketSplitter(this);
        DataPacketBalanca_->setObjectName(QStringLiteral("DataPacketBalanca"));
        connect(DataPacketBalanca_, &io::PacketSplitter::packet, this, [this](const QByteArray &pacote) {
            const QString texto = fromAnsi(pacote).trimmed();
            campos_.alterar([&](HandOffFields::Campos &c) {
                c.vRetornoComPortBalanca = texto;
                // Serial and network arrivals both increment chegadasBalanca, so two identical
                // readings are still told apart.
                ++c.chegadasBalanca;
            });
        });
    }
    if (!ssClientBalanca_) {
        ssClientBalanca_ = new QTcpSocket(this);
        ssClientBalanca_->setObjectName(QStringLiteral("ssClientBalanca"));
        connect(ssClientBalanca_, &QTcpSocket::readyRead, this, [this] {
            // Network scale data is taken per read, with no framing and no trimming.
            const QString texto = fromAnsi(ssClientBalanca_->readAll());
            campos_.alterar([&](HandOffFields::Campos &c) {
                c.vRetornossClientBalanca = texto;
                ++c.chegadasBalanca;
            });
        });
    }
}

void StationDevices::adicionarBalanca(const QString &comunicacao)
{
    // Any other value adds no entry, so indexes passed to usarPortaBalanca count only accepted
    // devices.
    if (comunicacao == QLatin1String("S"))
        lista_.push_back(new io::SerialPort(this));
    else if (comunicacao == QLatin1String("I"))
        lista_.push_back(new QTcpSocket(this));
}

bool StationDevices::usarPortaBalanca(int indice, int caracterInicio, int caracterFim)
{
    if (indice < 0 || size_t(indice) >= lista_.size())
        return false;
    // get_if yields null for a socket entry, which makes the call return false without changing
    // the current scale port.
    auto **porta = std::get_if<io::SerialPort *>(&lista_[size_t(indice)]);
    if (!porta)
        return false;
    ComPortBalanca_ = *porta;
    ComPortBalanca_->setObjectName(QStringLiteral("ComPortBalanca"));
    DataPacketBalanca_->setComPort(ComPortBalanca_);
    DataPacketBalanca_->setMarks(marca(caracterInicio), marca(caracterFim));
    return true;
}

void StationDevices::limparBuffers()
{
    // Null and closed ports are skipped.
    for (io::SerialPort *porta : {ComPortLeitor_, ComPortBalanca_}) {
        if (porta && porta->connected())
            porta->clearBuffers(true, true);
    }
}

void StationDevices::fecharControladores() noexcept
{
    devices::FecharDispositivo(ssClientAutomatizacao_);
    // abort drops each client at once, without waiting for pending writes; then the list is
    // emptied and the server stops listening.
    for (const QPointer<QTcpSocket> &c : std::as_const(clientesServidor_)) {
        if (c)
            c->abort();
    }
    clientesServidor_.clear();
    devices::FecharDispositivo(ssServerAutomatizacao_);
}

void StationDevices::fecharLeitorEBalanca() noexcept
{
    devices::FecharDispositivo(ComPortLeitor_);
    devices::FecharDispositivo(ComPortBalanca_);
    devices::FecharDispositivo(ssClientBalanca_);
}

void StationDevices::fecharTudo() noexcept
{
    fecharLeitorEBalanca();
    fecharControladores();
    // Scales are closed but stay in the list.
    for (const devices::DispositivoBalanca &d : lista_)
        devices::FecharDispositivo(d);
}

}  // namespace korva::automation
