#include "framework/sql_clauses.h"

namespace korva::clauses {

int lastLineContaining(const QStringList &lines, const QString &part)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(part))
            return int(i);
    }
    return -1;
}

QString quotedName(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString literalBody(const QString &text)
{
    QString doubled = text;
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
