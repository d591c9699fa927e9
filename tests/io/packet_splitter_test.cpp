#include "platform/io/packet_splitter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using korva::io::PacketSplitter;

namespace {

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
    EXPECT_EQ(split(s, {"xx<", "<12", "34\r", "\n<", "<5\r\n"}), (QList<QByteArray>{"1234", "5"}));
}

TEST(PacketSplitterTest, OnlyOneOfTheStringsOrNone)
{
    PacketSplitter stopOnly;
    stopOnly.setStopString("\r");
    EXPECT_EQ(split(stopOnly, {"0000000120", "000000012R102\r", "next\r"}),
              (QList<QByteArray>{"0000000120000000012R102", "next"}));

    PacketSplitter startOnly;
    startOnly.setStartString("#");
    EXPECT_EQ(split(startOnly, {"x#A", "B#C#"}), (QList<QByteArray>{"AB", "C"}));

    PacketSplitter none;
    EXPECT_EQ(split(none, {"ab", "c"}), (QList<QByteArray>{"ab", "c"}));
}

TEST(PacketSplitterTest, AnOverlongPacketIsDroppedAndTheNextFrameComesThrough)
{
    PacketSplitter s;
    s.setStartString("\x02");
    s.setStopString("\r");
    s.setMaxPacketSize(10);
    EXPECT_EQ(split(s, {"\x02" "0123456789ABCDEF", "GHIJ\r", "\x02" "ok\r"}), (QList<QByteArray>{"ok"}));

    PacketSplitter stopOnly;
    stopOnly.setStopString("\r");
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
    s.setStopString("\n");
    s.feed("\r\n\x02" "whole\n");
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("whole"));
}
