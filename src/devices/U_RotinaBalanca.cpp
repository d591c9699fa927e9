#include "devices/U_RotinaBalanca.h"

#include "devices/Rotinas.h"
#include "platform/core/format_settings.h"

#include <cmath>

namespace korva::devices {

namespace {

// Frames of a network scale are this long when the configuration gives no length.
constexpr int tamanhoQuadroPadrao = 25;
// Characters of a network stream kept while no frame can be cut from them.
constexpr int limiteAcumulado = 200;
// Under capture protocol 2 a changed weight counts once read again this many times in a row.
constexpr int repeticoesConfirmacaoProtocolo2 = 2;

QString semQuebras(const QString &texto)
{
    QString s = texto;
    s.remove(u'\r').remove(u'\n');
    return s;
}

// Characters from a 1-based position, as the scale layouts count them; a position before
// the first counts from the first, a copy past the end stops there.
QString copia(const QString &s, int posicao, int quantidade)
{
    if (quantidade <= 0)
        return {};
    return s.mid(qMax(posicao, 1) - 1, quantidade);
}

void removePrimeiro(QString &s, QChar c)
{
    if (const qsizetype i = s.indexOf(c); i >= 0)
        s.remove(i, 1);
}

// A numeric field of a scale text: digits and blanks around them, with at most one comma
// and two dots as the scale writes thousands and decimals. False for anything else (a
// sign, a letter, a blank between digits, an empty field).
bool lerCampo(QString campo, double &valor)
{
    removePrimeiro(campo, u',');
    removePrimeiro(campo, u'.');
    QString controle = campo;
    removePrimeiro(controle, u'.');
    controle.remove(u' ');
    if (SomenteDigitos(campo) != controle)
        return false;
    return parseFloat(campo, valor);
}

}  // namespace

QString TBalanca::retornaCaracterEstabilizacao(const QString &texto) const
{
    const QString s = semQuebras(texto);
    if (FPosicaoCaracterEstabilizacao < 1 || FPosicaoCaracterEstabilizacao > s.size())
        return {};
    return s.mid(FPosicaoCaracterEstabilizacao - 1, 1);
}

float TBalanca::fatorCasasDecimais() const
{
    return std::pow(10.0f, float(FCasasDecimaisPeso));
}

std::optional<double> TBalanca::extraiPeso(const QString &texto) const
{
    double valor = 0;
    if (!lerCampo(copia(semQuebras(texto), FPosicaoInicioPeso, FTamanhoPeso), valor))
        return std::nullopt;
    return valor / fatorCasasDecimais();
}

double TBalanca::extraiIndicadorPesagem(const QString &texto)
{
    const QString s = semQuebras(texto);
    const QString resto = s.mid(qMax<int>(FPosicaoInicioIndicadorPesagem, 1) - 1);
    // The indicator runs up to its first blank; the weight starts right after that blank.
    FTamanhoIndicadorPesagem = std::int16_t(resto.indexOf(u' ') + 1);
    FPosicaoInicioPeso = std::int16_t(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    double valor = 0;
    if (!lerCampo(copia(s, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem), valor))
        return vSeqPesagemAnterior;
    return valor;
}

std::optional<double> TBalanca::extraiPesoProtocoloCaptura(const QString &texto)
{
    QString s = semQuebras(texto);
    removePrimeiro(s, u'[');
    removePrimeiro(s, u']');
    s.replace(u'.', FormatSettings::current().decimalSeparator);
    const QChar c = s.isEmpty() ? QChar() : s.front();
    FPesoEstavel = c == u'-' || (c >= u'0' && c <= u'9');
    if (c == u'U')  // the scale marks an unstable reading with a leading U
        s.remove(0, 1);
    double valor = 0;
    if (!parseFloat(s, valor))
        return std::nullopt;
    QuantidadeVezesPesoVerificado = valor == FPesoAnterior ? QuantidadeVezesPesoVerificado + 1 : 0;
    const bool porRepeticao = FUtilizaEstabilizacaoBalanca == TEstabilizacaoBalanca::PorRepeticao;
    if (porRepeticao && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (porRepeticao && FQuantidadeVerificacoesPeso == 0)
        FPesoEstavel = false;
    FPesoAnterior = FPeso;
    return valor;
}

// A capture-protocol text holds at most one pair of brackets, one dot and one U, the U
// only in front.
bool TBalanca::textoProtocoloCapturaValido(QString t) const
{
    removePrimeiro(t, u'[');
    removePrimeiro(t, u']');
    if (t.contains(u'[') || t.contains(u']'))
        return false;
    removePrimeiro(t, u'.');
    if (t.contains(u'.'))
        return false;
    return t.indexOf(u'U', 1) < 0;
}

void TBalanca::processarString(const QString &texto) noexcept
{
    // A text that gives no reading leaves the weight and stability the caller last read.
    // (The previous-weight field is no substitute: it lags one reading behind under the
    // capture protocol, and holds the last weighing's weight when a new weighing begins.)
    const double pesoAntes = FPeso;
    const bool estavelAntes = FPesoEstavel;
    auto restaurar = [&] {
        FPeso = pesoAntes;
        FPesoEstavel = estavelAntes;
    };
    try {
        FStringProcessada = false;
        QString s = texto;

        if (FTamanhoBuffer > 0) {
            if (s.size() < FTamanhoBuffer) {
                restaurar();
                return;
            }
            s.truncate(FTamanhoBuffer);
        }

        const bool comIndicador = FFormaEnvioPeso == TFormaEnvioPeso::ComIndicadorPesagem;
        if (comIndicador) {
            const double indicador = extraiIndicadorPesagem(s);
            if (indicador != vSeqPesagemAnterior) {
                // A new weighing begins: its first text only resets the reading.
                FPesoAnterior = FPeso;
                FPesoEstavel = true;
                FPeso = 0;
                QuantidadeVezesPesoVerificado = 0;
                FStringProcessada = true;
                vSeqPesagemAnterior = indicador;
                return;
            }
        }

        const bool protocoloCaptura = FProtocoloCapturaPeso == TProtocoloCapturaPeso::Protocolo2;
        if (protocoloCaptura) {
            if (!textoProtocoloCapturaValido(s)) {
                restaurar();
                return;
            }
            FStringProcessada = true;
        }

        // A weight that cannot be read is no reading: were it taken as the previous weight,
        // noise would count as a repetition, or carry another text's stability.
        const std::optional<double> peso = protocoloCaptura ? extraiPesoProtocoloCaptura(s) : extraiPeso(s);
        if (!peso) {
            FStringProcessada = false;
            restaurar();
            return;
        }
        FPeso = *peso;
        if (!protocoloCaptura) {
            QuantidadeVezesPesoVerificado = FPeso == FPesoAnterior ? QuantidadeVezesPesoVerificado + 1 : 0;
            const bool porCaracter = FUtilizaEstabilizacaoBalanca == TEstabilizacaoBalanca::PorCaracter;
            const bool porRepeticao = FUtilizaEstabilizacaoBalanca == TEstabilizacaoBalanca::PorRepeticao;
            if (comIndicador)
                FPesoEstavel = true;
            else if (porCaracter && retornaCaracterEstabilizacao(s) == FCaracterPesoEstavel)
                FPesoEstavel = true;
            else if (porRepeticao && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
                FPesoEstavel = true;
            else
                FPesoEstavel = false;
            if (porRepeticao && FQuantidadeVerificacoesPeso == 0)
                FPesoEstavel = false;
            if (FUtilizaProtocoloPrt1)
                FPesoEstavel = true;
            FPesoAnterior = FPeso;
            FPesoEstavelAnterior = FPesoEstavel;
        }

        if (protocoloCaptura) {
            QuantidadeChecagemPeso = FPeso == FPesoAnteriorChecagem ? QuantidadeChecagemPeso + 1 : 0;
            FPesoAnteriorChecagem = FPeso;
            if (QuantidadeChecagemPeso >= repeticoesConfirmacaoProtocolo2) {
                FStringProcessada = true;
            } else {
                FPeso = FPesoAnterior;
                FPesoEstavelAnterior = FPesoEstavel;
                FStringProcessada = false;
            }
        } else {
            FStringProcessada = true;
        }
    } catch (...) {
        restaurar();
    }
}

QString TBalanca::geraStringLeitura(const QString &fragmento) noexcept
{
    try {
        const int n = FTamanhoBuffer > 0 ? FTamanhoBuffer : tamanhoQuadroPadrao;
        FStringSerial += fragmento;
        if (FStringSerial.size() < n)
            return {};
        QString quadro;
        const qsizetype inicio = FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString)));
        if (FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF && inicio >= 0) {
            const QString t = FStringSerial.mid(inicio + 1, n);
            if (t.size() < n) {
                FStringSerial.remove(0, inicio);  // the frame is still arriving: keep it from its start
            } else {
                quadro = t;
                FStringSerial.remove(0, inicio + 1 + n);
            }
        }
        // Noise is dropped from the front, but never so much that a frame with its start
        // character no longer fits.
        const int limite = qMax(limiteAcumulado, n + 1);
        if (FStringSerial.size() > limite)
            FStringSerial.remove(0, FStringSerial.size() - limite);
        return quadro;
    } catch (...) {
        FStringSerial.clear();
        return {};
    }
}

}  // namespace korva::devices
