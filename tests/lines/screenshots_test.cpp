// Pictures of the line registry as a plant user sees it, saved under the build folder
// (screenshots/): the list and every page of the detail window on a filled line.
#include "lines_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>

using namespace korva;
using namespace korva::test;

namespace {

// Processes pending events, grabs the window and saves it as NAME.png in the screenshot folder. A
// null image stops this helper only.
void save(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();  // pending layout and paint requests first
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QStringLiteral(KORVA_SCREENSHOT_DIR "/%1.png").arg(name)));
}

// An empty subclass that gives these pictures their own test name over the LinesTest fixture.
class LinesScreenshotTest : public LinesTest {};

}  // namespace

TEST_F(LinesScreenshotTest, ListAndEveryPageOfTheDetailWindow)
{
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    exec(QStringLiteral("update korva_pcp.linha_producao set utiliza_turno_producao = 1, possui_etapas_producao = 1, "
                        "gera_materia_prima_produto = 1, id_parametro_lote = 1, id_procedencia = 1, id_endereco_almoxarifado = 100, "
                        "codigo_conta_contabil_consumo = 6, tp_mov_entrada_retorno_des = 2, utiliza_retorno_materia_prima = 1, "
                        "permite_selecionar_op = 1, localiza_op_said_prod_codbarra = 1, id_layout_etq_entrada_desossa = 501, "
                        "lote_abate_etiqueta = 1, conta_debito_custos_indiretos = 4, conta_credito_custos_indiretos = 10, "
                        "id_historico_custos_indiretos = 2, conta_credito_produto_acabado = 8, id_historico_produto_acabado = 3, "
                        "id_historico_insumos = 4, utiliza_integ_api_velquora = 1, id_integracao_api = 1, "
                        "id_layout_pre_etq_produto = 502, id_layout_pre_etq_quantidade = 503, id_layout_pre_etq_erro = 504, "
                        "imprime_etiqueta_erro = 1, pre_etiqueta_linhaproducao = 'D1', timeout_pesagem = 3000 "
                        "where id_linha_producao = 1"));
    exec(QStringLiteral("update korva_pcp.linha_producao set timeout_pesagem = 1500 where id_linha_producao = 2"));
    TF_LinhaProducao &w = showList();
    w.resize(640, 460);
    // The first row is selected before the list is captured.
    w.MainTable->setRecNo(0);
    save(&w, QStringLiteral("lista_linhas"));
    inLine(1, [&](TF_LinhaProducaoDetalhe &d) {
        // Every page that is not hidden is shown and captured, and each picture is named after the
        // page's objectName. For example, TabAutomacao gives detalhe_linha_TabAutomacao.png.
        for (int page = 0; page < d.PageControl1->count(); ++page) {
            if (!d.PageControl1->isTabVisible(page))
                continue;
            d.PageControl1->setCurrentIndex(page);
            save(&d, QStringLiteral("detalhe_linha_%1").arg(d.PageControl1->widget(page)->objectName()));
        }
        // The detail window is closed so that inLine can return.
        d.B_Sair->click();
    });
    // The automation page of an Aplipack line: host and port, the ping timeout.
    inLine(2, [&](TF_LinhaProducaoDetalhe &d) {
        d.PageControl1->setCurrentWidget(d.TabAutomacao);
        save(&d, QStringLiteral("detalhe_linha_TabAutomacao_aplipack"));
        d.B_Sair->click();
    });
    // The fixture's failures list must be empty once both detail windows are closed.
    EXPECT_TRUE(failures.empty());
}
