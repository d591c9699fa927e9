#include "automation/error_catalogue.h"
#include "cycle_fixture.h"
#include "hostdb/demo_production.h"

using namespace korva;
using namespace korva::test;
namespace erro = korva::automation::erro;

namespace {

class DemoProductionTest : public CycleTest {};

TEST_F(DemoProductionTest, TheProgrammedDayProducesOnEveryAutomatedLine)
{
    {
        db::Transaction tx(data.connection());
        hostdb::programDemoDay(data.connection(), quando(15, 8));
        tx.commit();
    }
    const qint64 primeira = qint64(kLinha) * 100000 + 1;
    LeituraDeTeste &l = iniciar();
    // The pre-labels take the three products in turn. Contrafilé and costela go to the home
    // market, which checks their pieces against the heads the day took in for their items.
    EXPECT_TRUE(l.processar(registro(hostdb::kDemoProdutoContrafile, primeira, 12, QStringLiteral("20500"))));
    EXPECT_TRUE(l.processar(registro(hostdb::kDemoProdutoPicanha, primeira + 1, 12, QStringLiteral("10550"))));
    EXPECT_TRUE(l.processar(registro(hostdb::kDemoProdutoCostela, primeira + 2, 12, QStringLiteral("25500"))));
    EXPECT_EQ(mensagensDaPreEtiqueta(int(primeira)), QStringList{QStringLiteral("Gerado Lote Entrada")});
    // Export boxes go in lots whose first box is a sample.
    EXPECT_EQ(mensagensDaPreEtiqueta(int(primeira + 1)), QStringList{erro::ERROR_0020});
    EXPECT_EQ(mensagensDaPreEtiqueta(int(primeira + 2)), QStringList{QStringLiteral("Gerado Lote Entrada")});
    EXPECT_EQ(contar(QStringLiteral("korva_pcp.pre_etiqueta where id_linha_producao = 50")),
              12 + hostdb::kDemoPreEtiquetasDoDia);
}

}  // namespace
