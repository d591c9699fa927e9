#pragma once
// The shift rules of a line's users, applied to the current row of the users dataset after
// the user changed one of its cells: a managerial user (G) works in no shift, and a user
// works in at most one shift.

#include <QString>

namespace korva {

namespace db {
class Query;
}

class ShiftRules {
public:
    /// The shift columns TURNO1 to TURNO4.
    static QString shiftColumn(int shift) { return QStringLiteral("TURNO%1").arg(shift); }
    /// Shift 1 to 4 of a column name, 0 when it is no shift column.
    static int shiftOf(const QString &column);
    /// Changing the type to G clears every shift; ticking a shift of a G user clears it
    /// again; ticking shift n of another user clears the other three. The row must be in
    /// edit state.
    static void apply(db::Query &users, const QString &changedColumn);
};

}  // namespace korva
