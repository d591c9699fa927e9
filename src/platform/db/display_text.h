#pragma once
// How a value reads on screen and on paper: a number of a column with a declared scale
// with exactly that many decimals ("1,250" for NUMBER(10,3)), so the grid, the edit
// controls and the printed listing show what the database keeps; other numbers in general
// format, dates without a time part as dates, binary data as "(BLOB)", NULL as nothing.

#include "platform/db/query.h"

namespace korva::db {

/// `scale`: the column's decimals, -1 when it declares none.
QString displayText(const Value &value, FieldType type, int scale);
inline QString displayText(const Value &value, const FieldDef &def)
{
    return displayText(value, def.type, def.scale);
}

}  // namespace korva::db
