/*
 * Formats a number through a picture mask of up to three ';'-separated sections: positive,
 * negative and zero. splitSections cuts the mask at semicolons outside quotes. parse turns one
 * section into digit, point and literal tokens plus a grouping flag. render counts the slots,
 * rounds to the fraction slots and writes the digits in token order. formatWithMask chooses the
 * section by the value's sign and adds a minus only when it uses the positive section for a
 * negative value showing a nonzero digit.
 */
#include "labels/number_mask.h"

#include "platform/core/format_settings.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace korva::labels {

namespace {

struct Token {
    enum class Kind { Digit, Point, Literal } kind;
    bool required = false;  // '0' rather than '#'
    QString text;           // literal text
};

struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
};

QStringList splitSections(const QString &mask)
{
    // Starts with one empty section, so sections[0] exists even for an empty mask.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        // Quote characters stay in the section text so parse can find the literals; a semicolon
        // inside quotes does not split.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section parse(const QString &text)
{
    Section s;
    bool afterPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'0' || c == u'#') {
            s.tokens.push_back({Token::Kind::Digit, c == u'0', {}});
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({Token::Kind::Point, false, {}});
        } else if (c == u',' && !afterPoint) {
            // A comma before the point only turns grouping on and writes nothing itself; after the
            // point it is literal text.
            s.grouping = true;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote makes the literal run to the end of the section.
            const qsizetype stop = end < 0 ? text.size() : end;
            s.tokens.push_back({Token::Kind::Literal, false, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            s.tokens.push_back({Token::Kind::Literal, false, QString(c)});
        }
    }
    return s;
}

QString grouped(const QString &digits, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Puts a separator before each group of three digits counted from the right, so "1234567"
        // becomes "1,234,567" with ','.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString render(double magnitude, const Section &s, const FormatSettings &settings)
{
    int intSlots = 0, minInt = 0, fracSlots = 0, minFrac = 0;
    bool afterPoint = false;
    for (const Token &t : s.tokens) {
        if (t.kind == Token::Kind::Point) {
            afterPoint = true;
        } else if (t.kind == Token::Kind::Digit) {
            if (afterPoint) {
                ++fracSlots;
                // minFrac is the position of the last required fraction slot, so "0.0#" keeps at
                // least one fraction digit and 2.50 renders as "2.5".
                if (t.required)
                    minFrac = fracSlots;
            } else {
                ++intSlots;
                // Once a required integer slot is seen, every later slot counts as required too,
                // so "#0#" requires two digits.
                if (t.required || minInt > 0)
                    ++minInt;
            }
        }
    }
    // Rounding to fracSlots places happens only here.
    const QString fixed = QString::number(magnitude, 'f', fracSlots);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (fraction.size() > minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A zero integer part is dropped unless required slots pad it back: 0.5 gives ".5" with "#.##"
    // and "0.5" with "0.##".
    if (integer == QLatin1String("0"))
        integer.clear();
    if (integer.size() < minInt)
        integer = QString(minInt - integer.size(), u'0') + integer;

    QString out;
    int slot = 0, fracIndex = 0;
    afterPoint = false;
    bool groupedWritten = false;
    for (const Token &t : s.tokens) {
        switch (t.kind) {
        case Token::Kind::Literal:
            out += t.text;
            break;
        case Token::Kind::Point:
            afterPoint = true;
            // The separator is written only when a fraction digit survives, so 3.0 with "0.##"
            // gives "3".
            if (!fraction.isEmpty())
                out += settings.decimalSeparator;
            break;
        case Token::Kind::Digit:
            if (afterPoint) {
                if (fracIndex < fraction.size())
                    out += fraction[fracIndex];
                ++fracIndex;
            } else if (s.grouping) {
                if (!groupedWritten)
                    out += grouped(integer, settings.thousandSeparator);
                groupedWritten = true;
            } else {
                // Slots take digits from the right; the first one also takes every digit
                // the mask has no slot for.
                const qsizetype index = integer.size() - (intSlots - slot);
                // For integer "12345" with mask "000", the slots map to indexes 2, 3 and 4: the
                // first writes "123" and the others "4" and "5". With "###" and "5", the indexes
                // are -2, -1 and 0, so only "5" is written.
                if (slot == 0 && index > 0)
                    out += integer.left(index + 1);
                else if (index >= 0)
                    out += integer[index];
                ++slot;
            }
            break;
        }
    }
    return out;
}

}  // namespace

QString formatWithMask(double value, const QString &mask)
{
    const FormatSettings settings = FormatSettings::current();
    const QStringList sections = splitSections(mask);
    // The zero section applies only to an exact 0 when the third section is non-empty; a value
    // that rounds to zero uses the positive section.
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return render(0, parse(sections[2]), settings);
    // The negative section gets the magnitude and no minus is added, so any sign must come from
    // the mask itself.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return render(-value, parse(sections[1]), settings);
    const Section positive = parse(sections[0]);
    const QString text = render(std::fabs(value), positive, settings);
    // A negative value that rounds to zeros, such as -0.001 with "0.00", renders as "0.00" without
    // a minus.
    const bool anyDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    return value < 0 && anyDigit ? QStringLiteral("-") + text : text;
}

}  // namespace korva::labels
