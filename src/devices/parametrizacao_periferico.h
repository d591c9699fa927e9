#pragma once
// Unit Rotinas, part one: the station's device configuration record (scale, barcode
// readers, pH reader, classification equipment, label printer ports, behaviour flags) and
// its loading from the station's scale parameters in the host database.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace korva::devices {

enum class TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo { cfNenhum, cfHardware, cfSoftware };

/// Parity from its stored text: "NENHUM", "PAR", "ÍMPAR", "MARCA" in any case; anything
/// else, empty included, is space parity.
TParidadePeriferico ParidadeDoTexto(const QString &texto);
/// Flow control from its stored text: "NENHUM", "HARDWARE", "SOFTWARE" in any case;
/// anything else leaves no flow control.
TControleFluxo ControleFluxoDoTexto(const QString &texto);

/// The device configuration of one station and scale item. A plain value, copied freely.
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
    int NumeroDecimais = 0;
    int CaracterInicio = 0;  // character code that starts a scale frame
    int CaracterFim = 0;     // character code that ends it
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
    int IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;
    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = TControleFluxo::cfNenhum;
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
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = TParidadePeriferico::ppNenhum;
    TControleFluxo EquipClasControleFluxo = TControleFluxo::cfNenhum;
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

/// The statement that reads a station's configuration, with the parameters :NOME_ESTACAO
/// and :CODIGO_EMPRESA (every scale item of the station; the loader narrows it to one).
QStringList SqlParametrizacaoPeriferico();

/// Loads the configuration of the station's scale item `itemBalanca`, or of its default
/// item when that is 0, on "Data_Base". Without a configuration row the record keeps its
/// defaults (Parametrizado false). Throws db::Error on database failures.
TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca);

}  // namespace korva::devices
