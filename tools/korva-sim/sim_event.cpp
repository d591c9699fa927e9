/*
 * Turns simulator events into single text lines and back. A fixed table pairs each kind with its
 * word and says whether the line carries a number. toLine writes "word[ number]: escaped text",
 * and fromLine matches that shape, finds the row whose word and numbering both agree, and
 * unescapes the text. escapeControls and unescapeControls undo each other for the escapes they
 * know, so a line from toLine reads back with the same kind, text and, for numbered kinds, a
 * non-negative number.
 */
#include "sim_event.h"

#include <QRegularExpression>
#include <array>

namespace korva::sim {

namespace {

// numbered marks the kinds whose line carries a count after the word (Sent and Received).
struct KindWord {
    SimEvent::Kind kind;
    const char *word;
    bool numbered;
};

// One entry per Kind enumerator, each word used once, so a lookup by kind or by word finds at most
// one row.
constexpr std::array<KindWord, 8> words{{
    {SimEvent::Kind::Ready, "pronto", false},
    {SimEvent::Kind::Connected, "conectado", false},
    {SimEvent::Kind::Disconnected, "desconectado", false},
    {SimEvent::Kind::Sent, "enviado", true},
    {SimEvent::Kind::Received, "recebido", true},
    {SimEvent::Kind::State, "estado", false},
    {SimEvent::Kind::Warning, "aviso", false},
    {SimEvent::Kind::Finished, "fim", false},
}};

}  // namespace

QString escapeControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters and DEL become "\x" with two lowercase hex digits (0x02
            // gives "\x02"); everything else passes unchanged, including non-ASCII text.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

std::optional<QString> unescapeControls(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole text is rejected.
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': out += u'\\'; break;
        case 'r': out += u'\r'; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'x': {
            bool ok = false;
            // Two characters must follow and parse as hex: "\x4" at the end gives a one-character
            // mid and fails the size test, "\xzz" fails toInt.
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok || text.mid(i + 1, 2).size() != 2)
                return std::nullopt;
            out += QChar(code);
            // Skips the two digits; the loop's ++i then moves past the second.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

QString SimEvent::toLine() const
{
    for (const KindWord &w : words) {
        if (w.kind != kind)
            continue;
        // A Sent event numbered 3 with text "ab\r" gives "enviado 3: ab\r", the carriage return
        // written as backslash and r.
        const QString head = w.numbered ? QStringLiteral("%1 %2").arg(QLatin1String(w.word)).arg(number) : QLatin1String(w.word);
        return head + QLatin1String(": ") + escapeControls(text);
    }
    // Reached only by a kind missing from the table.
    return {};
}

std::optional<SimEvent> SimEvent::fromLine(const QString &line)
{
    // Lowercase word, optional space and digits, then ": " and the rest; the text may itself
    // contain ": " because (.*) takes everything after the first match.
    static const QRegularExpression shape(QStringLiteral("^([a-z]+)(?: (\\d+))?: (.*)$"));
    const auto m = shape.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    for (const KindWord &w : words) {
        // Numbering must agree with the kind: "enviado: x" (no number) or "pronto 2: x" match no
        // row and are rejected.
        if (m.captured(1) != QLatin1String(w.word) || w.numbered == m.captured(2).isEmpty())
            continue;
        const auto text = unescapeControls(m.captured(3));
        if (!text)
            return std::nullopt;
        return SimEvent{w.kind, w.numbered ? m.captured(2).toInt() : 0, *text};
    }
    return std::nullopt;
}

}  // namespace korva::sim
