/*
 * Writes names and values into SQL text. Every quoted form first passes through wellFormed, then
 * has its own quote character doubled.
 */
#include "framework/sql_clauses.h"

namespace korva::clauses {

int lastMarkerLine(const QStringList &lines, const QString &marker)
{
    // Scans from the end, so the last marker line wins. A line matches only when its whole trimmed
    // text equals the marker.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].trimmed() == marker)
            return int(i);
    }
    return -1;
}

QString wellFormed(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        // Example: "a", a lone high surrogate, "b" becomes "a?b". A valid high-low pair is skipped
        // as a whole.
        if (c.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate())
            ++i;  // a pair: one character outside the basic plane
        else if (c.isSurrogate())
            result[i] = u'?';
    }
    return result;
}

QString quotedName(const QString &name)
{
    QString doubled = wellFormed(name);
    // Example: the name a"b becomes "a""b".
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString literalBody(const QString &text)
{
    QString doubled = wellFormed(text);
    doubled.replace(u'\'', QStringLiteral("''"));
    return doubled;
}

QString quotedText(const QString &text)
{
    return u'\'' + literalBody(text) + u'\'';
}

QStringList orderByClause(const QString &fieldName)
{
    return {kOrderByMarker, QStringLiteral("ORDER BY ") + quotedName(fieldName)};
}

}  // namespace korva::clauses
