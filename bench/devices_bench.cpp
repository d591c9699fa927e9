// Scale frames through the weight-string parser, per core: the texts a serial port's
// packet splitter hands over, the bytes of a serial line through the splitter, and a
// network scale's stream cut into frames, each followed by the parse. Target: a million
// frames a second per core (of processor time). The baseline is the same bytes scanned by a plain loop for the
// frames' stop character: the least any reader of the line must do, measured in the same
// run, so the ratio holds on a busy machine where the absolute figure does not.
#include "devices/U_RotinaBalanca.h"
#include "platform/io/packet_splitter.h"
#include "ratio_reporter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace korva;
using devices::TBalanca;
using devices::TEstabilizacaoBalanca;

namespace {

constexpr int kFrames = 1024;
constexpr char kStart = '\x02';
constexpr char kStop = '\r';

// The texts of a scale that reads 12 characters: stability character, blank, a weight of
// 3 decimals, " kg". Weights change every few frames, as boxes come and go.
struct Frames {
    QList<QString> texts;  // as the splitter hands them over
    QByteArray line;       // the bytes on the line: start, text, stop
    QList<QByteArray> reads;  // the line as a port reads it, in chunks of 64 bytes

    Frames()
    {
        for (int i = 0; i < kFrames; ++i) {
            const int grams = 12000 + (i / 4) * 37 % 9000;
            const QString text = QStringLiteral("%1 %2 kg").arg(i % 4 == 0 ? u'O' : u'E').arg(grams / 1000.0, 7, 'f', 3, u'0');
            texts << text;
            line += kStart + text.toLatin1() + kStop;
        }
        for (qsizetype at = 0; at < line.size(); at += 64)
            reads << line.mid(at, 64);
    }
};

const Frames &frames()
{
    static const Frames f;
    return f;
}

TBalanca balanca()
{
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("E"));
    b.setUtilizaEstabilizacaoBalanca(TEstabilizacaoBalanca::PorCaracter);
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(7);
    b.setCasasDecimaisPeso(3);
    b.setCaracterInicioString(kStart);
    b.setTamanhoBuffer(12);
    return b;
}

void scanForStop(benchmark::State &state)
{
    const QByteArray &line = frames().line;
    for (auto _ : state) {
        int stops = 0;
        for (const char c : line)
            stops += c == kStop;
        benchmark::DoNotOptimize(stops);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void parseTexts(benchmark::State &state)
{
    TBalanca b = balanca();
    for (auto _ : state) {
        for (const QString &text : frames().texts)
            b.processarString(text);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void serialLine(benchmark::State &state)
{
    TBalanca b = balanca();
    io::PacketSplitter splitter;
    splitter.setMarks(QByteArray(1, kStart), QByteArray(1, kStop));
    QObject::connect(&splitter, &io::PacketSplitter::packet,
                     [&b](const QByteArray &packet) { b.processarString(QString::fromLatin1(packet).trimmed()); });
    for (auto _ : state) {
        for (const QByteArray &read : frames().reads)
            splitter.feed(read);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void networkStream(benchmark::State &state)
{
    TBalanca b = balanca();
    QList<QString> reads;
    for (const QByteArray &read : frames().reads)
        reads << QString::fromLatin1(read);
    for (auto _ : state) {
        for (const QString &read : reads) {
            // A read may complete more than one frame: take them all.
            for (QString frame = b.geraStringLeitura(read); !frame.isEmpty(); frame = b.geraStringLeitura(QString()))
                b.processarString(frame);
        }
        benchmark::DoNotOptimize(b.Peso());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("scan_for_stop", scanForStop);
    benchmark::RegisterBenchmark("parse_texts", parseTexts);
    benchmark::RegisterBenchmark("serial_line", serialLine);
    benchmark::RegisterBenchmark("network_stream", networkStream);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *name : {"parse_texts", "serial_line", "network_stream"}) {
        const double perSecond = 1e9 * kFrames / reporter.cpuNsPerIteration[name];
        std::printf("%-22s %.2f M frames/s per core (target >= 1.00 M) %s\n", name, perSecond / 1e6,
                    perSecond >= 1e6 ? "ok" : "BELOW TARGET");
    }
    reporter.printRatio("parse_texts", "scan_for_stop", 100);
    reporter.printRatio("serial_line", "scan_for_stop", 100);
    reporter.printRatio("network_stream", "scan_for_stop", 100);
    return 0;
}
