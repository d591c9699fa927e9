/*
 * Tests PacketSplitter, which receives bytes through feed and emits packet for each frame between
 * a start string and a stop string; either string may be empty. The split helper feeds a list of
 * reads and collects what is emitted. Cases cover frames spread over reads, noise, marks cut
 * between reads, overlong packets, changing marks mid-packet, refusing marks where one contains
 * the other, and that the packets depend only on the byte stream, not on where reads cut it.
 */
#include "platform/io/packet_splitter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using korva::io::PacketSplitter;

namespace {

// The connection is made before any feed, so every packet emitted during the reads is collected;
// it stays alive as long as s.
QList<QByteArray> split(PacketSplitter &s, const QList<QByteArray> &reads)
{
    QList<QByteArray> packets;
    QObject::connect(&s, &PacketSplitter::packet, [&packets](const QByteArray &p) { packets << p; });
    for (const QByteArray &r : reads)
        s.feed(r);
    return packets;
}

}  // namespace

TEST(PacketSplitterTest, StartAndStopStrings)
{
    // Each row gives the reads, the packets expected and a note. Bytes outside a frame are
    // dropped, stop strings among them. A new start discards a frame in progress, and a frame with
    // no stop yet emits nothing.
    const struct {
        QList<QByteArray> reads;
        QList<QByteArray> packets;
        const char *why;
    } cases[] = {
        {{"\x02" "E 1.5\r"}, {"E 1.5"}, "one frame in one read"},
        {{"\x02" "E ", "1.", "5\r"}, {"E 1.5"}, "a frame split across reads"},
        {{"noise\r\r\x7f", "\x02" "A\r"}, {"A"}, "noise before the start string, stop strings in it too"},
        {{"\x02" "A\r\x02" "B\r\x02" "C"}, {"A", "B"}, "several frames in one read, the last one still arriving"},
        {{"\x02" "AB\x02" "CD\r"}, {"CD"}, "a frame cut off by the next start"},
        {{"\x02\r"}, {""}, "an empty frame"},
    };
    for (const auto &c : cases) {
        PacketSplitter s;
        s.setStartString("\x02");
        s.setStopString("\r");
        EXPECT_EQ(split(s, c.reads), c.packets) << c.why;
    }
}

TEST(PacketSplitterTest, MultiCharacterStringsCutBetweenReads)
{
    PacketSplitter s;
    s.setStartString("<<");
    s.setStopString("\r\n");
    // "xx<" ends in half a start and "34\r" in half a stop; the splitter holds each until the next
    // read completes it, giving "1234" and then "5".
    EXPECT_EQ(split(s, {"xx<", "<12", "34\r", "\n<", "<5\r\n"}), (QList<QByteArray>{"1234", "5"}));
}

TEST(PacketSplitterTest, OnlyOneOfTheStringsOrNone)
{
    PacketSplitter stopOnly;
    stopOnly.setStopString("\r");
    // With only a stop string, everything before each stop is one packet, joined across reads:
    // "0000000120" and "000000012R102" form one.
    EXPECT_EQ(split(stopOnly, {"0000000120", "000000012R102\r", "next\r"}),
              (QList<QByteArray>{"0000000120000000012R102", "next"}));

    PacketSplitter startOnly;
    startOnly.setStartString("#");
    // With only a start string, each start closes the previous packet: "x" is dropped, "A" and "B"
    // join until "#C", and the last "#" emits "C" and opens a packet that is still empty.
    EXPECT_EQ(split(startOnly, {"x#A", "B#C#"}), (QList<QByteArray>{"AB", "C"}));

    PacketSplitter none;
    // With neither string set, each read is a packet of its own.
    EXPECT_EQ(split(none, {"ab", "c"}), (QList<QByteArray>{"ab", "c"}));
}

TEST(PacketSplitterTest, AnOverlongPacketIsDroppedAndTheNextFrameComesThrough)
{
    PacketSplitter s;
    s.setStartString("\x02");
    s.setStopString("\r");
    s.setMaxPacketSize(10);
    // The 16 bytes after the start exceed the limit of 10, so the packet is dropped and "GHIJ" is
    // skipped up to its stop; the next start gives "ok" normally.
    EXPECT_EQ(split(s, {"\x02" "0123456789ABCDEF", "GHIJ\r", "\x02" "ok\r"}), (QList<QByteArray>{"ok"}));

    PacketSplitter stopOnly;
    stopOnly.setStopString("\r");
    // With a limit of 4, "123456789" overflows. Per the comment below, "tail" up to its stop is
    // then skipped as part of that same packet.
    stopOnly.setMaxPacketSize(4);
    // After the overflow the rest of that packet, up to its stop, is skipped too.
    EXPECT_EQ(split(stopOnly, {"123456789", "tail\rok\r"}), (QList<QByteArray>{"ok"}));
}

TEST(PacketSplitterTest, ChangingTheStringsForgetsAPacketInProgress)
{
    PacketSplitter s;
    s.setStartString("\x02");
    s.setStopString("\r");
    QSignalSpy spy(&s, &PacketSplitter::packet);
    s.feed("\x02" "half");
    // The stop change discards "half", so the "\r\n" that follows lies outside any frame and only
    // "whole" comes through.
    s.setStopString("\n");
    s.feed("\r\n\x02" "whole\n");
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("whole"));
}

TEST(PacketSplitterTest, MarksOfWhichOneHoldsTheOtherAreRefused)
{
    // A pair is refused when one string contains the other, as "\n" is inside "\r\n" or "B" inside
    // "ABC". "AB" with "BA" only overlap at the edges and is accepted. An empty string never
    // conflicts.
    const struct {
        QByteArray start;
        QByteArray stop;
        bool refused;
    } cases[] = {
        {"#", "#", true},      {"#", "#E", true},   {"#E", "#", true},   {"\n", "\r\n", true},
        {"\x02", "A\x02" "B", true}, {"ABC", "B", true}, {"\x02", "\r", false}, {"<<", "\r\n", false},
        {"AB", "BA", false},   {"", "\r", false},   {"#", "", false},    {"", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PacketSplitter::marksOverlap(c.start, c.stop), c.refused) << c.start.toHex().constData() << ' ' << c.stop.toHex().constData();
        PacketSplitter s;
        s.setMarks("<", ">");
        if (c.refused) {
            EXPECT_THROW(s.setMarks(c.start, c.stop), korva::io::PacketFramingError);
            // A refused setMarks throws PacketFramingError before changing anything, so the
            // earlier "<" and ">" stay.
            EXPECT_EQ(s.startString(), QByteArray("<"));  // nothing changed
            EXPECT_EQ(s.stopString(), QByteArray(">"));
        } else {
            s.setMarks(c.start, c.stop);
            EXPECT_EQ(s.startString(), c.start);
            EXPECT_EQ(s.stopString(), c.stop);
        }
    }
    PacketSplitter s;
    s.setMarks("#", "\r");
    // The single setters check the new string against the other one already set and refuse in the
    // same way.
    EXPECT_THROW(s.setStopString("#"), korva::io::PacketFramingError);
    EXPECT_THROW(s.setStartString("\r"), korva::io::PacketFramingError);
    EXPECT_EQ(s.stopString(), QByteArray("\r"));
}

// Whatever the reads' sizes, the same bytes give the same packets: every cut into two
// reads, and one byte per read, against the whole stream in one read.
TEST(PacketSplitterTest, PacketsDoNotDependOnHowTheBytesArrive)
{
    const struct {
        QByteArray start;
        QByteArray stop;
        // Each stream mixes frames with noise, marks that overlap their neighbours, and frames
        // left open at the end.
        QByteArray stream;
    } cases[] = {
        {"\x02", "\r", "xx\x02" "E 1.5\r\r\x02" "A\x02" "B\rzz\x02"},
        {"<<", "\r\n", "<<<12\r<<34\r\n\r\n<5\r\n<<6\r"},
        {"AB", "BA", "ABAB" "xBABA" "ABBA" "AAB" "yBA"},
        {"", "\r\n", "a\r\r\n\nb\r\n\r"},
        {"#", "", "x#a##b#"},
        {"\x02", "\r", QByteArray(30, 'x') + "\x02" + QByteArray(12, 'y') + "\r\x02" "ok\r"},  // an overlong packet
        // An overlong packet ends at its stop, even where a start overlaps the stop's end.
        {"AAA", "BAA", "AAA" + QByteArray(12, 'x') + "BAAAokBAAAAAfineBAA"},
    };
    for (const auto &c : cases) {
        auto packetsOf = [&c](const QList<QByteArray> &reads) {
            PacketSplitter s;
            s.setMarks(c.start, c.stop);
            // The limit of 8 makes the twelve-byte packets in the last two streams overlong.
            s.setMaxPacketSize(8);
            return split(s, reads);
        };
        const QList<QByteArray> whole = packetsOf({c.stream});
        // Cuts from 1 to size - 1 try every way of splitting the stream into two non-empty reads.
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut)
            EXPECT_EQ(packetsOf({c.stream.left(cut), c.stream.mid(cut)}), whole) << c.stream.toHex().constData() << " cut at " << cut;
        QList<QByteArray> bytes;
        for (char b : c.stream)
            bytes << QByteArray(1, b);
        EXPECT_EQ(packetsOf(bytes), whole) << c.stream.toHex().constData() << " byte by byte";
    }
}
