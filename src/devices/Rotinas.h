#pragma once
// Unit Rotinas: the station's device configuration record (scale, barcode readers, pH
// reader, classification equipment, label printer ports, behaviour flags) and its loading
// from the station's scale parameters in the host database; the routines that apply it to
// the communication devices (opening, checking, detecting and closing the scale's and the
// barcode reader's serial ports and the network scale's socket), the settings file
// "PORT.INI" in the station folder, and two text helpers.
//
// Devices are typed: a scale is an io::SerialPort or a QTcpSocket (DispositivoBalanca holds
// either, as the station's list of scales does), the reader an io::SerialPort; closing also
// takes the controller's QTcpServer. A null device is refused with the unknown-device
// message. The routines work on a device from the thread it belongs to. What the user must
// read goes out as a user notice (platform/core/user_notice.h), which waits until it is
// acknowledged; every wait here also ends when `parar` is requested.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stop_token>
#include <variant>

class QTcpServer;
class QTcpSocket;

namespace korva::io {
class PacketSplitter;
class SerialPort;
}  // namespace korva::io

namespace korva::devices {

enum class TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo { cfNenhum, cfHardware, cfSoftware };

/// Parity from its stored text: "NENHUM", "PAR", "ÍMPAR", "MARCA" in any case; anything
/// else, empty included, is space parity.
TParidadePeriferico ParidadeDoTexto(const QString &texto);
/// Flow control from its stored text: "NENHUM", "HARDWARE", "SOFTWARE" in any case;
/// anything else leaves no flow control.
TControleFluxo ControleFluxoDoTexto(const QString &texto);

/// The line settings of one serial device of the station.
struct TLinhaSerial {
    int BitsSegundos = 0;   // baud rate
    int BitsDados = 0;      // data bits
    double BitsParada = 0;  // stop bits: 1, 1.5, anything else two
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
};

/// The device configuration of one station and scale item. A plain value, copied freely.
/// Each serial device's line settings are one TLinhaSerial, its fields named as the
/// station's columns without the device's suffix: BitsSegundosLeitor is
/// LinhaLeitor.BitsSegundos, EquipClasParidade is LinhaEquipClas.Paridade.
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;  // a configuration row was found
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;  // "G": the generic weight-string parser
    QString PortaComunicacao;
    int TempoEspera = 0;  // milliseconds to wait before parsing a scale text
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;  // 0 … 6: a configuration outside that range is refused
    int CaracterInicio = 0;  // character code that starts a scale frame
    int CaracterFim = 0;     // character code that ends it
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    TLinhaSerial LinhaBalanca;
    int IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    TLinhaSerial LinhaLeitor;
    int EnviarFeedBackLeitorSerial = 0;
    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    TLinhaSerial LinhaLeitor2;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    TLinhaSerial LinhaLeitorPH;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;
    int utilizaRFID = 0;

    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    TLinhaSerial LinhaEquipClas;
    std::int16_t PosicaoInicialToucinho = 0;
    std::int16_t TamanhoToucinho = 0;
    std::int16_t PosicaoInicialLombo = 0;
    std::int16_t TamanhoLombo = 0;
    std::int16_t PosicaoCarneMagra = 0;
    std::int16_t TamanhoCarneMagra = 0;

    std::int16_t ComandoLeituraPrix = 0;
    std::int16_t protocoloBalancaPrix = 0;
    std::int16_t trocarProdBalancaZerada = 0;
    std::int16_t protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;  // "S" serial scale, "I" network scale
    QString balancaIP;
    int balancaIpPorta = 0;  // TCP ports go up to 65535, beyond a 16-bit signed field
    std::int16_t terminalDIF = 0;
    std::int16_t detectar_porta_serial = 0;  // 1: look for the port the scale is really on
    db::Value id_parametro_balanca_item = db::Value(0);
    db::Value id_parametro_balanca = db::Value(0);
};

/// The weight decimals a scale text may imply: 10 raised to more than this gives no weight
/// worth the name.
inline constexpr int MaximoCasasDecimaisPeso = 6;

/// The statement that reads a station's configuration, with the parameters :NOME_ESTACAO
/// and :CODIGO_EMPRESA (every scale item of the station; the loader narrows it to one).
QStringList SqlParametrizacaoPeriferico();

/// Loads the configuration of the station's scale item `itemBalanca`, or of its default
/// item when that is 0, on "Data_Base". Without a configuration row the record keeps its
/// defaults (Parametrizado false). Throws db::Error on database failures and korva::Failure,
/// naming the column, for a configuration no scale text can be read with (weight decimals
/// outside 0 … 6).
TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca);

/// A scale device of the station: a serial port or a network scale's socket.
using DispositivoBalanca = std::variant<io::SerialPort *, QTcpSocket *>;

/// The caption of the device warnings.
QString TituloAdvertencia();
/// The warning for a configured port that does not exist or is in use.
QString MensagemPortaIndisponivel(const QString &porta);

/// The station's working folder (the temporary folder + "VELQUORA/"), created owner-only
/// when missing. Ends with a separator. Its "PORT.INI" chooses the port of a station
/// without a configuration row, so a folder that is not this user's alone (another owner,
/// writable by group or others, a symbolic link) is refused: throws korva::Failure with a
/// message that says why and what to do.
QString PastaTemporaria();

/// Prepares and opens the scale's serial port: the configured port and line settings (or
/// those of "PORT.INI" when the station has no configuration row); opened when its port is
/// free. True only then.
bool ConfigurarPortaBalanca(io::SerialPort *porta, const TParametrizacaoPeriferico &configuracao, std::stop_token parar = {});
/// Reconnects the network scale's socket to the configured address. The connection
/// completes later (see AguardarConexaoBalanca): false.
bool ConfigurarPortaBalanca(QTcpSocket *socket, const TParametrizacaoPeriferico &configuracao, std::stop_token parar = {});
bool ConfigurarPortaBalanca(DispositivoBalanca dispositivo, const TParametrizacaoPeriferico &configuracao, std::stop_token parar = {});

/// Prepares and opens the barcode reader's serial port with its packet splitter framed by
/// the reader's start and stop strings. True when the port was opened. Start and stop
/// strings of which one contains the other are refused: the packets would depend on how
/// the bytes happen to arrive.
bool ConfigurarPortaLeitor(io::SerialPort *porta, io::PacketSplitter *pacote, const TParametrizacaoPeriferico &configuracao,
                           std::stop_token parar = {});

/// Closes a device: an open serial port first stores its settings in "PORT.INI"; a socket
/// or server is disconnected. Errors are ignored.
void FecharDispositivo(io::SerialPort *porta) noexcept;
void FecharDispositivo(QTcpSocket *socket) noexcept;
void FecharDispositivo(QTcpServer *servidor) noexcept;
void FecharDispositivo(DispositivoBalanca dispositivo) noexcept;

/// Stores a serial port's settings in pasta + arquivo (the station folder when `pasta` is
/// blank). Errors are ignored.
void GravarConfiguracaoPorta(io::SerialPort *porta, const QString &pasta, const QString &arquivo) noexcept;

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
