#pragma once
// StationDevices: the device objects of one run of the station (the barcode reader and its
// packet splitter, the scale's serial port and splitter, the network scale's socket, the
// list of the station's scales, the "Aplipack" client socket, the "Torfresma" / "WR
// Automação" server socket) with the window's event handlers: each only stores what
// arrived in the hand-off fields. They live on the user-interface thread, as their events
// do; the reading thread reaches them through queued calls.

#include "devices/Rotinas.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <stop_token>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace korva::io {
class PacketSplitter;
class SerialPort;
}  // namespace korva::io

namespace korva::automation {

class HandOffFields;

class StationDevices : public QObject {
    Q_OBJECT
public:
    StationDevices(HandOffFields &campos, QObject *parent = nullptr);
    ~StationDevices() override;

    io::SerialPort *ComPortLeitor() const { return ComPortLeitor_; }
    io::PacketSplitter *DataPacketLeitor() const { return DataPacketLeitor_; }
    io::SerialPort *ComPortBalanca() const { return ComPortBalanca_; }
    io::PacketSplitter *DataPacketBalanca() const { return DataPacketBalanca_; }
    QTcpSocket *ssClientBalanca() const { return ssClientBalanca_; }
    QTcpSocket *ssClientAutomatizacao() const { return ssClientAutomatizacao_; }
    QTcpServer *ssServerAutomatizacao() const { return ssServerAutomatizacao_; }
    const std::vector<devices::DispositivoBalanca> &FListaDeBalanca() const { return lista_; }

    /// The "Aplipack" controller: connects the client socket to the address. The
    /// connection completes later.
    void conectarCliente(const QString &host, quint16 porta);
    /// The "Torfresma" / "WR Automação" controller: listens on the port. Throws
    /// korva::Failure with the system's reason when it cannot.
    void abrirServidor(quint16 porta);
    /// The reader port and its splitter, the scale's splitter and network socket.
    void criarLeitorEBalanca();
    /// Appends a scale device to the list: a serial port for "S", a socket for "I";
    /// nothing for any other value.
    void adicionarBalanca(const QString &comunicacao);
    /// Makes the list's entry at that position the scale's port (a serial one) and binds
    /// the scale's splitter to it, framed by the two character codes (none when 0). False
    /// when the entry is missing or is not a serial port.
    bool usarPortaBalanca(int indice, int caracterInicio, int caracterFim);

    /// Sends a reply to the controller on the server's first client connection, as 8-bit
    /// text. Nothing when no controller is connected.
    void responder(const QString &texto);
    /// Clears the input and output buffers of the reader port and the scale port when open.
    void limparBuffers();

    /// Closes the controller sockets (the release of a stop).
    void fecharControladores() noexcept;
    /// Closes the reader port, the scale port and the network scale's socket.
    void fecharLeitorEBalanca() noexcept;
    /// Closes everything.
    void fecharTudo() noexcept;

private:
    void clienteDoServidor();

    HandOffFields &campos_;
    io::SerialPort *ComPortLeitor_ = nullptr;
    io::PacketSplitter *DataPacketLeitor_ = nullptr;
    io::SerialPort *ComPortBalanca_ = nullptr;
    io::PacketSplitter *DataPacketBalanca_ = nullptr;
    QTcpSocket *ssClientBalanca_ = nullptr;
    QTcpSocket *ssClientAutomatizacao_ = nullptr;
    QTcpServer *ssServerAutomatizacao_ = nullptr;
    QList<QPointer<QTcpSocket>> clientesServidor_;  // in the order they connected
    std::vector<devices::DispositivoBalanca> lista_;
};

}  // namespace korva::automation
