/*
 * Checks that a simulator event written as one line reads back as the same event: kind, number and
 * text come back equal, and control characters in the text never appear raw in the line. Text in
 * which no event can be recognised gives no event at all.
 */
#include "sim_event.h"

#include <gtest/gtest.h>

using korva::sim::SimEvent;

// A simulator's story read back from its output, control characters and all.
TEST(SimEventTest, LinesReadBackAsTheEventsWritten)
{
    using Kind = SimEvent::Kind;
    const SimEvent cases[] = {
        {Kind::Ready, 0, QStringLiteral("servidor 127.0.0.1:4001")},
        {Kind::Sent, 3, QStringLiteral("0000123450000123456R1012%10250g")},
        {Kind::Received, 12, QStringLiteral("400: ERROR_0026: Falha comunicaçõa balança (ERRO3) Torfresma")},
        {Kind::Sent, 1, QStringLiteral("\x02" "E010250\x03\r\n back\\slash")},
        {Kind::State, 0, QStringLiteral("Esteira.DSR = 1")},
        {Kind::Finished, 0, QString()},
    };
    for (const SimEvent &e : cases) {
        const QString line = e.toLine();
        // The line must hold no raw LF, CR or 0x02, so toLine escapes them and each event stays on
        // one line of the simulator's output.
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r') || line.contains(QChar(2))) << line.toStdString();
        const auto back = SimEvent::fromLine(line);
        ASSERT_TRUE(back.has_value()) << line.toStdString();
        EXPECT_EQ(back->kind, e.kind);
        EXPECT_EQ(back->number, e.number);
        EXPECT_EQ(back->text, e.text);
    }
    // Pins the written form for a numbered event: kind word, space, number, colon, space, then the
    // text as given.
    EXPECT_EQ(cases[1].toLine(), QStringLiteral("enviado 3: 0000123450000123456R1012%10250g"));
}

TEST(SimEventTest, OtherLinesAreNotEvents)
{
    for (const char *line : {"", "qualquer coisa", "enviado: sem número", "pronto 3: numerado", "enviado 2: \\x4", "fim"})
        EXPECT_FALSE(SimEvent::fromLine(QString::fromUtf8(line)).has_value()) << line;
}
