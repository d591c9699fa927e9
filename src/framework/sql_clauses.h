#pragma once
// The clause markers of list and lookup queries and the safe writing of names and texts
// into SQL. A list query is an outer select to which the framework appends the comment
// line "/* Clausula WHERE */" with a WHERE line, and "/* Clausula ORDER BY */" with an
// ORDER BY line; filters, searches and sorting replace what follows the markers.
// User text reaches SQL only as a quoted literal, a column name only as a quoted name;
// both are made of well-formed text (a lone UTF-16 surrogate becomes "?"), so the quoting
// holds whatever the engine's text decoder would make of a broken character.

#include <QString>
#include <QStringList>

namespace korva::clauses {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

/// Index of the last marker line: a line that is the marker alone (blanks around it
/// aside); -1 when there is none. A marker's text inside a value's literal is no marker.
int lastMarkerLine(const QStringList &lines, const QString &marker);
/// The text with every lone UTF-16 surrogate replaced by "?".
QString wellFormed(const QString &text);
/// A name in double quotes, every double quote in it doubled.
QString quotedName(const QString &name);
/// The body of a string literal: every single quote doubled (for literals built with
/// wildcards around the value).
QString literalBody(const QString &text);
/// A string literal: in single quotes, every single quote in it doubled.
QString quotedText(const QString &text);
/// The marker line and the ORDER BY line for one column, ascending.
QStringList orderByClause(const QString &fieldName);

}  // namespace korva::clauses
