/*
 * Tests labels::nextBoxNumber, which draws the next value of the box sequence and formats it by
 * the rule of the line's company in parametro_numero_etiqueta. That rule gives a digit mask and
 * whether the line's factory code is appended. numbering replaces company 1's rule before each
 * case, and nextBoxNumberIs sets the value the sequence returns next.
 */
#include "labels/box_numbering.h"
#include "labels_fixture.h"

using namespace korva;
using namespace korva::test;

namespace {

class BoxNumberingTest : public LabelsTest {
protected:
    // Deletes before inserting so repeated calls leave exactly one rule row for the company.
    void numbering(int company, const db::Value &mask, int printsFactory)
    {
        exec(QStringLiteral("delete from korva_pcp.parametro_numero_etiqueta where codigo_empresa = :c"),
             {{QStringLiteral("C"), db::Value::int32(company)}});
        exec(QStringLiteral("insert into korva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa) "
                            "values (:c, :f, :i)"),
             {{QStringLiteral("C"), db::Value::int32(company)},
              {QStringLiteral("F"), mask},
              {QStringLiteral("I"), db::Value::int32(printsFactory)}});
    }
};

}  // namespace

TEST_F(BoxNumberingTest, FollowsTheCompanysMaskAndFactoryCode)
{
    addLine(11, QStringLiteral("7"));
    addLine(12, QStringLiteral("7B"));
    const struct {
        const char *what;
        int line;
        db::Value mask;
        int printsFactory;
        int sequence;
        const char *expected;
    } cases[] = {
        {"six-digit mask, no factory code", 11, db::Value(QStringLiteral("000000")), 0, 42, "000042"},
        {"no mask: eight digits, factory code 7", 11, db::Value(), 1, 1234, "00001234007"},
        {"factory code that is not a number", 12, db::Value(QStringLiteral("000000")), 1, 42, ""},
        {"no line: no company, no rule", 99, db::Value(QStringLiteral("000000")), 1, 42, "00000042"},
    };
    for (const auto &c : cases) {
        numbering(1, c.mask, c.printsFactory);
        nextBoxNumberIs(c.sequence);
        const labels::BoxNumber number = labels::nextBoxNumber(QStringLiteral("Data_Base"), c.line);
        EXPECT_EQ(number.numero, QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST_F(BoxNumberingTest, ACompanyWithoutRuleNumbersWithEightDigitsAndNoFactoryCode)
{
    addLine(21, QStringLiteral("9"), 2);
    exec(QStringLiteral("delete from korva_pcp.parametro_numero_etiqueta where codigo_empresa = 2"));
    nextBoxNumberIs(5);
    const labels::BoxNumber number = labels::nextBoxNumber(QStringLiteral("Data_Base"), 21);
    EXPECT_EQ(number.numero, QStringLiteral("00000005"));
    EXPECT_EQ(number.codigoFabrica, QStringLiteral("9"));
}

TEST_F(BoxNumberingTest, AFailedNumberStillUsesItsSequenceValue)
{
    addLine(12, QStringLiteral("7B"));
    numbering(1, db::Value(QStringLiteral("000000")), 1);
    nextBoxNumberIs(42);
    // The failed call already drew 42, so the next call gets 43: 000043 from the mask plus 007.
    EXPECT_EQ(labels::nextBoxNumber(QStringLiteral("Data_Base"), 12).numero, QString());
    addLine(11, QStringLiteral("7"));
    EXPECT_EQ(labels::nextBoxNumber(QStringLiteral("Data_Base"), 11).numero, QStringLiteral("000043007"));
}
