// The readable JSON text the integration log stores and the API receives.

#include "integration/json_value.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace korva::integration {
namespace {

TEST(JsonValue, ReadableTextTable)
{
    // Each row pairs a built value with the exact text readableText must return; name is passed to
    // SCOPED_TRACE to label a failing row.
    struct Case {
        const char *name;
        JsonValue value;
        QString text;
    };
    // Expected texts use CRLF line ends, two spaces of indent per level, and no space after the
    // colon; empty containers stay on one line. In the nesting row, "lista" sits at 2 spaces, its
    // inner object at 4 and that object's "a" at 6. In the number row, 1e-7 must come out as
    // 0.0000001.
    const Case cases[] = {
        {"empty object", JsonValue::object(), QStringLiteral("{}")},
        {"empty array", JsonValue::array(), QStringLiteral("[]")},
        {"members in the order added, not sorted",
         JsonValue::object().add(QStringLiteral("zeta"), JsonValue::integer(1)).add(QStringLiteral("alfa"), JsonValue::integer(2)),
         QStringLiteral("{\r\n  \"zeta\":1,\r\n  \"alfa\":2\r\n}")},
        {"nesting indents two more spaces per level",
         JsonValue::object()
             .add(QStringLiteral("lista"), JsonValue::array()
                                                .append(JsonValue::object().add(QStringLiteral("a"), JsonValue::string(QStringLiteral("x"))))
                                                .append(JsonValue::array()))
             .add(QStringLiteral("vazio"), JsonValue::object()),
         QStringLiteral("{\r\n  \"lista\":[\r\n    {\r\n      \"a\":\"x\"\r\n    },\r\n    []\r\n  ],\r\n  \"vazio\":{}\r\n}")},
        {"texts escaped, accents kept",
         JsonValue::string(QStringLiteral("aspas \" barra \\ linha\r\n tab\t ç \x01")),
         QStringLiteral("\"aspas \\\" barra \\\\ linha\\r\\n tab\\t ç \\u0001\"")},
        {"numbers: whole without decimals, shortest otherwise, never an exponent",
         JsonValue::array()
             .append(JsonValue::number(128.0))
             .append(JsonValue::number(131.25))
             .append(JsonValue::number(0.1))
             .append(JsonValue::number(-1234567.875))
             .append(JsonValue::number(1e-7))
             .append(JsonValue::integer(900010123456LL)),
         QStringLiteral("[\r\n  128,\r\n  131.25,\r\n  0.1,\r\n  -1234567.875,\r\n  0.0000001,\r\n  900010123456\r\n]")},
        {"null and booleans", JsonValue::array().append(JsonValue()).append(JsonValue::boolean(true)),
         QStringLiteral("[\r\n  null,\r\n  true\r\n]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.readableText(), c.text);
        QJsonParseError error;
        // Wrapping the text in brackets lets a bare string, number or null parse as well, since
        // QJsonDocument::fromJson wants an array or object at the top. This checks that the text
        // is valid JSON, on top of the exact-text check.
        QJsonDocument::fromJson(("[" + c.value.readableText() + "]").toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "valid JSON";
    }
}

TEST(JsonValue, AddingToTheWrongKindIsRefused)
{
    // add only works on objects and append only on arrays; each throws std::logic_error on the
    // other kind.
    EXPECT_THROW(JsonValue::array().add(QStringLiteral("a"), JsonValue()), std::logic_error);
    EXPECT_THROW(JsonValue::object().append(JsonValue()), std::logic_error);
}

}  // namespace
}  // namespace korva::integration
