// The packet splitter on arbitrary bytes: start and stop strings of up to three bytes, a
// maximum packet size, and a stream fed three ways: in one read, in reads of sizes the
// input chooses, and one byte per read. Properties: overlapping strings are refused and
// nothing else is; the bytes held stay bounded; no packet is longer than the maximum or
// holds a framing string; and, with at least one framing string, the packets do not
// depend on how the bytes arrived.
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "platform/io/packet_splitter.h"

#include <QList>

namespace korva::fuzz {

namespace {

using io::PacketSplitter;

struct Framing {
    QByteArray start;
    QByteArray stop;
    int maxSize;
};

QList<QByteArray> packetsOf(const Framing &f, const QList<QByteArray> &reads)
{
    PacketSplitter s;
    s.setMarks(f.start, f.stop);
    s.setMaxPacketSize(f.maxSize);
    QList<QByteArray> packets;
    QObject::connect(&s, &PacketSplitter::packet, [&](const QByteArray &p) {
        // Without framing strings every read is a packet, whatever its size.
        require(p.size() <= f.maxSize || (f.start.isEmpty() && f.stop.isEmpty()), "a packet is no longer than the maximum");
        require(f.stop.isEmpty() || !p.contains(f.stop), "a packet holds no stop string");
        require(f.start.isEmpty() || f.stop.isEmpty() || !p.contains(f.start), "a framed packet holds no start string");
        packets << p;
    });
    const qsizetype bound = f.maxSize + qMax(f.start.size(), f.stop.size());
    for (const QByteArray &read : reads) {
        s.feed(read);
        require(f.start.isEmpty() && f.stop.isEmpty() ? s.pendingBytes() == 0 : s.pendingBytes() <= bound,
                "the bytes held stay bounded");
    }
    return packets;
}

}  // namespace

void packetSplitter(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    Framing f;
    f.start = in.bytes(std::size_t(in.between(0, 3)));
    f.stop = in.bytes(std::size_t(in.between(0, 3)));
    f.maxSize = in.between(1, 64);
    const int cutSeed = in.between(0, 255);
    const QByteArray stream = in.restBytes();

    const bool overlap = PacketSplitter::marksOverlap(f.start, f.stop);
    PacketSplitter probe;
    bool refused = false;
    try {
        probe.setMarks(f.start, f.stop);
    } catch (const io::PacketFramingError &) {
        refused = true;
    }
    require(refused == overlap, "exactly the overlapping strings are refused");
    if (refused)
        return;

    // Reads of 1 to 16 bytes, their sizes drawn from the input's seed.
    QList<QByteArray> cut;
    std::uint32_t state = std::uint32_t(cutSeed) * 2654435761u + 1;
    for (qsizetype at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        const qsizetype n = 1 + (state >> 16) % 16;
        cut << stream.mid(at, n);
        at += n;
    }
    QList<QByteArray> single;
    for (char b : stream)
        single << QByteArray(1, b);

    const QList<QByteArray> whole = packetsOf(f, {stream});
    const QList<QByteArray> inPieces = packetsOf(f, cut);
    const QList<QByteArray> byteByByte = packetsOf(f, single);
    // Without framing strings every read is a packet: nothing to compare.
    if (!f.start.isEmpty() || !f.stop.isEmpty()) {
        require(inPieces == whole, "packets do not depend on how the bytes arrive (reads of any size)");
        require(byteByByte == whole, "packets do not depend on how the bytes arrive (one byte per read)");
    }
}

}  // namespace korva::fuzz
