#pragma once
// Unit Rotinas, part two: applying a station's device configuration to its communication
// devices. Opening, checking, detecting and closing the scale's and the barcode reader's
// serial ports and the network scale's socket, the settings file "PORT.INI", and two text
// helpers.
//
// A device is passed as a QObject: an io::SerialPort, a QTcpSocket (network scale) or a
// QTcpServer; any other kind is refused with the unknown-device message. The routines work
// on the device from the thread it belongs to. What the user must read goes out as a user
// notice (platform/core/user_notice.h), which waits until it is acknowledged; every wait
// here also ends when `parar` is requested.

#include "devices/parametrizacao_periferico.h"

#include <QString>
#include <stop_token>

class QObject;
class QTcpSocket;

namespace korva::io {
class PacketSplitter;
class SerialPort;
}  // namespace korva::io

namespace korva::devices {

/// The caption of the device warnings.
QString TituloAdvertencia();
/// The warning for a configured port that does not exist or is in use.
QString MensagemPortaIndisponivel(const QString &porta);

/// The station's working folder (the temporary folder + "VELQUORA/"), created when missing.
/// Ends with a separator.
QString PastaTemporaria();

/// Prepares and opens the scale device. A serial port gets the configured port and line
/// settings (or those of "PORT.INI" when the station has no configuration row) and is
/// opened when its port is free; true only then. A socket is reconnected to the configured
/// address (the connection completes later: see AguardarConexaoBalanca); false.
bool ConfigurarPortaBalanca(QObject *dispositivo, const TParametrizacaoPeriferico &configuracao, std::stop_token parar = {});

/// Prepares and opens the barcode reader's serial port with its packet splitter framed by
/// the reader's start and stop strings. True when the port was opened.
bool ConfigurarPortaLeitor(QObject *porta, io::PacketSplitter *pacote, const TParametrizacaoPeriferico &configuracao,
                           std::stop_token parar = {});

/// Closes a device: an open serial port first stores its settings in "PORT.INI"; a socket
/// or server is disconnected. Errors are ignored.
void FecharDispositivo(QObject *dispositivo) noexcept;

/// Stores a serial port's settings in pasta + arquivo (the station folder when `pasta` is
/// blank). Errors are ignored.
void GravarConfiguracaoPorta(QObject *porta, const QString &pasta, const QString &arquivo) noexcept;

/// True when the port's device exists and nobody, this program included, holds it.
bool PortaSerialDisponivel(const QString &porta);

/// Waits briefly for the network scale's socket to connect; true when it did, otherwise
/// warns that the scale's address is unavailable.
bool AguardarConexaoBalanca(QTcpSocket *socket, std::stop_token parar = {});

/// When the configuration asks for it, finds the port the scale really sends on: the
/// port's current name first, then COM1 … COM20. The port stays open on the port found; a
/// port other than the configured one is written back to the database. Warns when no port
/// delivers data. Database errors propagate.
void DetectarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, io::SerialPort *porta, std::stop_token parar = {});

/// Reopens the port under `nomePorta` and returns what arrives in a short while (up to
/// 1024 characters), or empty when nothing came or the port cannot be opened.
QString LerPortaSerial(io::SerialPort *porta, const QString &nomePorta, std::stop_token parar = {});

/// Records the port found for the configuration's scale item in the database (nothing for
/// a blank name). Throws db::Error.
void GravarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, const QString &nomePorta);

/// The digits '0'…'9' of the text, in order.
QString SomenteDigitos(const QString &texto);

/// The text as a number in the number format in force (with ',' as decimal separator the
/// '.' thousand marks are dropped first); `padrao` when it is not a number.
double TextoParaNumero(const QString &texto, double padrao);

}  // namespace korva::devices
