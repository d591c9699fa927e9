// Values by bind name: found without regard to case, and still there when the lookup made
// of them outlives the map (a statement run later, on another connection).
#include "platform/db/bind_map.h"

#include <gtest/gtest.h>

using namespace korva::db;

TEST(BindMap, FindsValuesByNameWithoutRegardToCaseAndOutlivesItsMap)
{
    BindLookup lookup;
    {
        BindMap values{{QStringLiteral("empresa"), 2}, {QStringLiteral("Usuario"), QStringLiteral("KORVA")}};
        values.set(QStringLiteral("EMPRESA"), 3);
        lookup = values;
    }
    ASSERT_NE(lookup(QStringLiteral("EMPRESA")), nullptr);
    EXPECT_EQ(lookup(QStringLiteral("EMPRESA"))->toInt64(), 3);
    EXPECT_EQ(lookup(QStringLiteral("USUARIO"))->toText(), QStringLiteral("KORVA"));
    EXPECT_EQ(lookup(QStringLiteral("PROGRAMA")), nullptr);
}
