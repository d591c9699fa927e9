#pragma once
// Unit U_RotinaBalanca: TBalanca turns the fixed-layout texts a scale sends, over and over,
// into a weight, and decides whether that weight is stable enough to be recorded. It also
// cuts the byte stream of a network scale into single texts. It keeps the previous reading
// and its counters between calls: the stability rules work on them. A text whose weight
// cannot be read never raises and gives no reading: the previous weight and stability stay,
// StringProcessada is false, and the noise does not count as a repetition of the weight.
// Used by one thread; not thread-safe.

#include "platform/core/date_time.h"
#include "platform/core/format_settings.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korva::devices {

/// How the scale tells that its weight is stable (the station's number 1 or 0). Any other
/// stored number gives no stable weight, unless every reading counts as stable.
enum class TEstabilizacaoBalanca : std::int16_t {
    PorRepeticao = 0,  // the same weight read QuantidadeVerificacoesPeso times in a row
    PorCaracter = 1,   // a character at PosicaoCaracterEstabilizacao equals CaracterPesoEstavel
};

/// The layout of the scale's text (2: capture protocol 2; any other number: positional).
enum class TProtocoloCapturaPeso : std::int16_t {
    Posicional = 0,  // the weight at a fixed position and length, implied decimals
    Protocolo2 = 2,  // the weight between brackets with a decimal dot, "U" in front while unstable
};

/// What the scale sends (1: a weighing-sequence indicator before the weight; any other
/// number: the weight alone).
enum class TFormaEnvioPeso : std::int16_t {
    SomentePeso = 0,
    ComIndicadorPesagem = 1,
};

class TBalanca {
public:
    TBalanca() = default;

    /// Reads one scale text; afterwards Peso, PesoEstavel and StringProcessada hold the
    /// outcome (StringProcessada false: the text gave no new reading).
    void processarString(const QString &texto) noexcept;
    /// Appends a fragment of the network stream and returns the next whole scale text
    /// (the TamanhoBuffer characters, or 25, after the start character), or empty.
    QString geraStringLeitura(const QString &fragmento) noexcept;

    std::int16_t PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(std::int16_t v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString &v) { FCaracterPesoEstavel = v; }
    std::int16_t PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(std::int16_t v) { FPosicaoInicioPeso = v; }
    std::int16_t TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(std::int16_t v) { FTamanhoPeso = v; }
    std::int16_t CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(std::int16_t v) { FCasasDecimaisPeso = v; }
    TEstabilizacaoBalanca UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca v) { FUtilizaEstabilizacaoBalanca = v; }
    std::int16_t QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(std::int16_t v) { FQuantidadeVerificacoesPeso = v; }
    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    TProtocoloCapturaPeso ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(TProtocoloCapturaPeso v) { FProtocoloCapturaPeso = v; }
    int CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(int v) { FCaracterInicioString = v; }
    DayCount UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(DayCount v) { FUltimaLeituraBalanca = v; }
    std::int16_t TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(std::int16_t v) { FTamanhoBuffer = v; }
    TFormaEnvioPeso FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(TFormaEnvioPeso v) { FFormaEnvioPeso = v; }
    std::int16_t PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(std::int16_t v) { FPosicaoInicioIndicadorPesagem = v; }
    std::int16_t TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(std::int16_t v) { FTamanhoIndicadorPesagem = v; }
    /// What geraStringLeitura holds of the network stream, waiting for a whole text.
    const QString &StringSerial() const { return FStringSerial; }

private:
    // The helpers read the text without its line breaks ("limpo").
    QStringView retornaCaracterEstabilizacao(QStringView limpo) const;
    float fatorCasasDecimais() const;
    std::optional<double> extraiPeso(QStringView limpo, QChar separadorDecimal) const;
    double extraiIndicadorPesagem(QStringView limpo, QChar separadorDecimal);
    std::optional<double> extraiPesoProtocoloCaptura(QStringView limpo, const FormatSettings &formato);
    bool textoProtocoloCapturaValido(QStringView texto) const;

    std::int16_t FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    std::int16_t FPosicaoInicioPeso = 0;
    std::int16_t FTamanhoPeso = 0;
    std::int16_t FCasasDecimaisPeso = 0;
    TEstabilizacaoBalanca FUtilizaEstabilizacaoBalanca = TEstabilizacaoBalanca::PorRepeticao;
    std::int16_t FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;  // every reading counts as stable
    TProtocoloCapturaPeso FProtocoloCapturaPeso = TProtocoloCapturaPeso::Posicional;
    QString FStringSerial;
    int FCaracterInicioString = 0;
    DayCount FUltimaLeituraBalanca = 0;
    std::int16_t FTamanhoBuffer = 0;
    TFormaEnvioPeso FFormaEnvioPeso = TFormaEnvioPeso::SomentePeso;
    std::int16_t FPosicaoInicioIndicadorPesagem = 0;
    std::int16_t FTamanhoIndicadorPesagem = 0;
    int QuantidadeVezesPesoVerificado = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;
};

}  // namespace korva::devices
