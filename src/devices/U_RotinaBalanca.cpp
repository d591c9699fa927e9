#include "devices/U_RotinaBalanca.h"

#include "devices/Rotinas.h"
#include "platform/core/format_settings.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>

namespace korva::devices {

namespace {

// Frames of a network scale are this long when the configuration gives no length.
constexpr int tamanhoQuadroPadrao = 25;
// Characters of a network stream kept while no frame can be cut from them.
constexpr int limiteAcumulado = 200;
// Under capture protocol 2 a changed weight counts once read again this many times in a row.
constexpr int repeticoesConfirmacaoProtocolo2 = 2;

// The text without carriage returns and line feeds: a view of the text itself when it has
// none (the usual case), else of `copia`, which then holds the cleaned text.
QStringView semQuebras(QStringView texto, QString &copia)
{
    if (!texto.contains(u'\r') && !texto.contains(u'\n'))
        return texto;
    copia = texto.toString();
    copia.remove(u'\r').remove(u'\n');
    return copia;
}

// Characters from a 1-based position, as the scale layouts count them; a position before
// the first counts from the first, a copy past the end stops there.
QStringView copia(QStringView s, int posicao, int quantidade)
{
    const qsizetype inicio = qMax(posicao, 1) - 1;
    if (quantidade <= 0 || inicio >= s.size())
        return {};
    return s.sliced(inicio, qMin<qsizetype>(quantidade, s.size() - inicio));
}

void removePrimeiro(QString &s, QChar c)
{
    if (const qsizetype i = s.indexOf(c); i >= 0)
        s.remove(i, 1);
}

// A numeric field of a scale text: digits and blanks around them, with at most one comma
// and two dots as the scale writes thousands and decimals. The field's first comma and
// first dot are dropped; of what remains, the first dot is the decimal separator when that
// is the one in force, and every other character a digit. False for anything else (a sign,
// a letter, a blank between digits, an empty field, a dot under a comma separator).
// One pass, no allocation for the usual field: every frame of the scale comes here.
bool lerCampo(QStringView campo, double &valor, QChar separadorDecimal)
{
    const qsizetype virgula = campo.indexOf(u',');
    const qsizetype ponto = campo.indexOf(u'.');
    QVarLengthArray<char, 32> numero;
    bool temPonto = false;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (i == virgula || i == ponto)
            continue;
        const QChar c = campo[i];
        if (c == u'.' && !temPonto)
            temPonto = true;
        else if (c != u' ' && (c < u'0' || c > u'9'))
            return false;
        numero.append(char(c.unicode()));
    }
    // As the number format reads it: blanks around the number, none inside; a dot only as
    // the decimal separator.
    qsizetype inicio = 0;
    qsizetype fim = numero.size();
    while (inicio < fim && numero[inicio] == ' ')
        ++inicio;
    while (fim > inicio && numero[fim - 1] == ' ')
        --fim;
    if (inicio == fim)
        return false;
    for (qsizetype i = inicio; i < fim; ++i) {
        if (numero[i] == ' ' || (numero[i] == '.' && separadorDecimal != u'.'))
            return false;
    }
    const auto [resto, erro] = std::from_chars(numero.data() + inicio, numero.data() + fim, valor);
    return erro == std::errc() && resto == numero.data() + fim;
}

}  // namespace

QStringView TBalanca::retornaCaracterEstabilizacao(QStringView limpo) const
{
    if (FPosicaoCaracterEstabilizacao < 1 || FPosicaoCaracterEstabilizacao > limpo.size())
        return {};
    return limpo.sliced(FPosicaoCaracterEstabilizacao - 1, 1);
}

float TBalanca::fatorCasasDecimais() const
{
    return std::pow(10.0f, float(FCasasDecimaisPeso));
}

std::optional<double> TBalanca::extraiPeso(QStringView limpo, QChar separadorDecimal) const
{
    double valor = 0;
    if (!lerCampo(copia(limpo, FPosicaoInicioPeso, FTamanhoPeso), valor, separadorDecimal))
        return std::nullopt;
    return valor / fatorCasasDecimais();
}

double TBalanca::extraiIndicadorPesagem(QStringView limpo, QChar separadorDecimal)
{
    const QStringView resto = copia(limpo, FPosicaoInicioIndicadorPesagem, int(limpo.size()));
    // The indicator runs up to its first blank; the weight starts right after that blank.
    FTamanhoIndicadorPesagem = std::int16_t(resto.indexOf(u' ') + 1);
    FPosicaoInicioPeso = std::int16_t(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    double valor = 0;
    if (!lerCampo(copia(limpo, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem), valor, separadorDecimal))
        return vSeqPesagemAnterior;
    return valor;
}

std::optional<double> TBalanca::extraiPesoProtocoloCaptura(QStringView limpo, const FormatSettings &formato)
{
    QString s = limpo.toString();
    removePrimeiro(s, u'[');
    removePrimeiro(s, u']');
    s.replace(u'.', formato.decimalSeparator);
    const QChar c = s.isEmpty() ? QChar() : s.front();
    FPesoEstavel = c == u'-' || (c >= u'0' && c <= u'9');
    if (c == u'U')  // the scale marks an unstable reading with a leading U
        s.remove(0, 1);
    double valor = 0;
    if (!parseFloat(s, valor, formato))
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
bool TBalanca::textoProtocoloCapturaValido(QStringView texto) const
{
    QString t = texto.toString();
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
        QStringView s = texto;

        if (FTamanhoBuffer > 0) {
            if (s.size() < FTamanhoBuffer) {
                restaurar();
                return;
            }
            s.truncate(FTamanhoBuffer);
        }
        QString copiaLimpa;
        const QStringView limpo = semQuebras(s, copiaLimpa);
        const FormatSettings formato = FormatSettings::current();

        const bool comIndicador = FFormaEnvioPeso == TFormaEnvioPeso::ComIndicadorPesagem;
        if (comIndicador) {
            const double indicador = extraiIndicadorPesagem(limpo, formato.decimalSeparator);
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
        const std::optional<double> peso =
            protocoloCaptura ? extraiPesoProtocoloCaptura(limpo, formato) : extraiPeso(limpo, formato.decimalSeparator);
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
            else if (porCaracter && retornaCaracterEstabilizacao(limpo) == FCaracterPesoEstavel)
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
