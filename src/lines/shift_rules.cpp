/*
 * Keeps the shift columns of the current users row consistent after one cell was edited. apply
 * sorts the changed column into the type column, a shift column or neither, and then writes zeros
 * into the affected shift columns. shiftOf maps a name back to its number by comparing it,
 * case-insensitively, with shiftColumn for each of the kShifts shifts.
 */
#include "lines/shift_rules.h"

#include "platform/db/query.h"

namespace korva {

namespace {

constexpr int kShifts = 4;

bool managerial(db::Query &users)
{
    return users.field(QStringLiteral("TIPO_USUARIO")).asString() == QLatin1String("G");
}

}  // namespace

int ShiftRules::shiftOf(const QString &column)
{
    for (int shift = 1; shift <= kShifts; ++shift) {
        if (column.compare(shiftColumn(shift), Qt::CaseInsensitive) == 0)
            return shift;
    }
    return 0;
}

void ShiftRules::apply(db::Query &users, const QString &changedColumn)
{
    if (changedColumn.compare(QLatin1String("TIPO_USUARIO"), Qt::CaseInsensitive) == 0) {
        // Only a change to G clears the shifts; a change away from G leaves them as they are.
        if (managerial(users)) {
            for (int shift = 1; shift <= kShifts; ++shift)
                users.field(shiftColumn(shift)).setAsInteger(0);
        }
        return;
    }
    const int changed = shiftOf(changedColumn);
    if (changed == 0)
        return;
    if (managerial(users)) {
        users.field(shiftColumn(changed)).setAsInteger(0);
        return;
    }
    // Only ticking, the value 1, clears other shifts; unticking changes nothing else. Example:
    // TURNO3 set to 1 for a non-G user zeroes TURNO1, TURNO2 and TURNO4.
    if (users.field(shiftColumn(changed)).asInteger() != 1)
        return;
    for (int shift = 1; shift <= kShifts; ++shift) {
        if (shift != changed)
            users.field(shiftColumn(shift)).setAsInteger(0);
    }
}

}  // namespace korva
