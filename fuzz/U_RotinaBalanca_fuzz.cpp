// TBalanca on arbitrary bytes: a configuration the station could load (weight decimals
// 0 … 6), then a sequence of pieces, each given to the network framing and, as a whole
// text, to the parser, with every frame the framing cuts. Properties: no crash, the
// framing's buffer stays bounded and its frames have the configured length, a weight is a
// finite number, and a text that gives no reading leaves the weight as it was (and, in the
// positional layout, its stability too).
#include "devices/U_RotinaBalanca.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "platform/core/format_settings.h"

#include <QScopeGuard>
#include <cmath>
#include <cstring>

namespace korva::fuzz {

namespace {

using devices::TBalanca;

bool sameWeight(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Parses one text and checks what a text that gives no reading must leave alone.
void parse(TBalanca &b, const QString &text)
{
    const double weightBefore = b.Peso();
    const bool stableBefore = b.PesoEstavel();
    b.processarString(text);
    require(std::isfinite(b.Peso()), "a weight is a finite number");
    if (!b.StringProcessada()) {
        require(sameWeight(b.Peso(), weightBefore), "a text that gives no reading keeps the weight");
        // Capture protocol 2 updates stability before the weight is confirmed; the
        // positional layout keeps both.
        if (b.ProtocoloCapturaPeso() != devices::TProtocoloCapturaPeso::Protocolo2)
            require(b.PesoEstavel() == stableBefore, "a text that gives no reading keeps the stability");
    }
}

}  // namespace

void rotinaBalanca(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    FormatSettings::modify([&](FormatSettings &f) { f.decimalSeparator = in.flag() ? u'.' : u','; });
    const auto restore = qScopeGuard([] { FormatSettings::reset(); });

    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(std::int16_t(in.between(-2, 40)));
    b.setCaracterPesoEstavel(in.text(in.between(0, 2)));
    b.setPosicaoInicioPeso(std::int16_t(in.between(-2, 40)));
    b.setTamanhoPeso(std::int16_t(in.between(-2, 40)));
    b.setCasasDecimaisPeso(std::int16_t(in.between(0, 6)));
    b.setUtilizaEstabilizacaoBalanca(devices::TEstabilizacaoBalanca(in.between(0, 2)));
    b.setQuantidadeVerificacoesPeso(std::int16_t(in.between(0, 5)));
    b.setUtilizaProtocoloPrt1(in.between(0, 7) == 0);
    b.setProtocoloCapturaPeso(in.flag() ? devices::TProtocoloCapturaPeso::Protocolo2 : devices::TProtocoloCapturaPeso::Posicional);
    b.setFormaEnvioPeso(in.between(0, 3) == 0 ? devices::TFormaEnvioPeso::ComIndicadorPesagem : devices::TFormaEnvioPeso::SomentePeso);
    b.setPosicaoInicioIndicadorPesagem(std::int16_t(in.between(-2, 20)));
    // Frame lengths up to the largest the setting holds, now and then.
    b.setTamanhoBuffer(std::int16_t(in.between(0, 7) == 0 ? in.between(0, 32767) : in.between(0, 40)));
    b.setCaracterInicioString(in.between(-1, 0x10000));

    const int frameLength = b.TamanhoBuffer() > 0 ? b.TamanhoBuffer() : 25;
    const qsizetype bufferBound = qMax(200, frameLength + 1);
    while (!in.atEnd()) {
        const QString piece = in.text(in.between(0, 64));
        parse(b, piece);
        for (QString frame = b.geraStringLeitura(piece); !frame.isEmpty(); frame = b.geraStringLeitura(QString())) {
            require(frame.size() == frameLength, "a frame has the configured length");
            require(b.StringSerial().size() <= bufferBound, "the network buffer stays bounded");
            parse(b, frame);
        }
        require(b.StringSerial().size() <= bufferBound, "the network buffer stays bounded");
    }
}

}  // namespace korva::fuzz
