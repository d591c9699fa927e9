// Pictures of the framework's windows as a plant user sees them, saved under the build
// folder (screenshots/): the list, its edit window, the lookup and filter dialogs and the
// listing's preview. Each picture must show the window's own controls.
#include "demo_cut_windows.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework_fixture.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRadioButton>

using namespace korva;
using namespace korva::test;

namespace {

// Saves pictures of the framework's windows and checks some layout points in them. The fixture
// creates the screenshot folder and shows an active TF_Corte list of 780 by 430. Most tests open a
// window from one of the list's buttons or from the shared lookup dialog. The modal script then
// fills that window, saves it with `save` and closes it. `save` processes pending events, grabs
// the window and writes `<name>.png`. TearDown destroys the list, then releases the shared lookup
// dialog, and then runs the base teardown.
class ScreenshotTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // mkpath creates any missing parent folders and succeeds when the folder already exists.
        QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
        list = std::make_unique<TF_Corte>();
        list->resize(780, 430);
        ASSERT_TRUE(showActive(*list));
    }
    void TearDown() override
    {
        // The list is destroyed before the shared lookup is released and before the base teardown
        // resets the session.
        list.reset();
        TF_PesquisaGlobal5::releaseShared();
        FrameworkTest::TearDown();
    }
    static void save(QWidget *window, const char *name)
    {
        QCoreApplication::processEvents();  // pending layout and paint requests first
        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QStringLiteral(KORVA_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(name))));
    }

    std::unique_ptr<TF_Corte> list;
};

}  // namespace

TEST_F(ScreenshotTest, ListAndEditWindow)
{
    list->DBGrid1->setFocus();
    // Moving to the second record makes the picture show a row other than the first as current.
    list->MainTable->setRecNo(2);
    save(list.get(), "lista_cortes");
    modals.inWindow<TF_CorteDetalhe>([](TF_CorteDetalhe &d) {
        save(&d, "detalhe_corte");
        // "Espécie" stands level with its buttons.
        const QWidget *caption = d.findChild<QLabel *>(QStringLiteral("L_Especie"));
        const QWidget *button = d.DBRadioGroup1->findChildren<QRadioButton *>().value(0);
        ASSERT_TRUE(caption && button);
        // Both vertical middles are mapped into dialog coordinates so they can be compared; they
        // may differ by at most 2 pixels.
        const int captionMiddle = caption->mapTo(&d, caption->rect().center()).y();
        const int buttonMiddle = button->mapTo(&d, button->rect().center()).y();
        EXPECT_LE(std::abs(captionMiddle - buttonMiddle), 2);
        d.B_Sair->click();
    });
    // B_Altera opens the edit window for the current record, which the script above handles.
    list->B_Altera->click();
}

TEST_F(ScreenshotTest, LookupDialog)
{
    modals.inWindow<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5 &dialog) {
        dialog.Word_Search->setText(QStringLiteral("co"));
        // The search for "co" runs before the picture, so the dialog shows matching rows.
        dialog.B_Localiza->click();
        save(&dialog, "pesquisa");
        dialog.B_Cancela->click();
    });
    // The query's quoted aliases become the lookup's column titles.
    TF_PesquisaGlobal5::shared().Open(QStringLiteral("select id_corte \"Código\", descricao \"Descrição\", "
                                                     "peso_medio \"Peso Médio\" from korva_pcp.corte"),
                                      1, 2, 3, pgWordSearch, {});
}

TEST_F(ScreenshotTest, FilterDialog)
{
    modals.inWindow<TF_FiltroGlobal2>([](TF_FiltroGlobal2 &dialog) {
        db::Query &q = *dialog.Q_Criterio;
        // Each row holds a connector, a field, an operator and up to two values. ENTRE uses both
        // values, and the other operators leave the second empty.
        const char *rows[][5] = {{"E", "ESPECIE", "IGUAL", "B", ""},
                                 {"E", "PESO_MEDIO", "ENTRE", "1", "5"},
                                 {"OU", "DESCRICAO", "CONTENDO", "Costela", ""}};
        for (const auto &r : rows) {
            q.append();
            const char *fields[] = {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"};
            for (int i = 0; i < 5; ++i)
                q.field(QString::fromLatin1(fields[i])).setAsString(QString::fromUtf8(r[i]));
            q.post();
        }
        // The first criterion is made current before the picture.
        q.setRecNo(1);
        save(&dialog, "filtro");
        dialog.B_Cancela->click();
    });
    list->B_Filtro->click();
}

TEST_F(ScreenshotTest, AccountingInconsistencies)
{
    // The row is inserted directly into the table the window reads, dated with the database's
    // sysdate.
    exec(QStringLiteral("insert into korva_fis.inconsistencia_contabilizacao (id_inconsistencia, codigo_empresa, data, chave, "
                        "especie, documento, descricao_erro) values (1, 1, sysdate, 4711, 'NF', '000123', "
                        "'Conta contábil de estoque sem rateio para o centro de custo 12')"));
    TF_ProcessarContabilizacaoInconsistencia window;
    window.Q_Inconsistencia->open();
    // This window is shown directly rather than through the modal script.
    window.show();
    save(&window, "inconsistencias");
}

TEST_F(ScreenshotTest, ListingPreview)
{
    modals.inWindow<TF_Preview>([](TF_Preview &preview) {
        // showNormal undoes any maximized state, so the resize to 900 by 700 takes effect.
        preview.showNormal();
        preview.resize(900, 700);
        ASSERT_TRUE(waitUntil([&] { return preview.pageCount() > 0; }));
        save(&preview, "preview_listagem");
        // Maximized, the tool bar widens but "Paginação" stays by its page field.
        preview.resize(1900, 1000);
        // The resize is applied later, so the test waits until the width reads 1900 before the
        // second picture.
        ASSERT_TRUE(waitUntil([&] { return preview.width() == 1900; }));
        save(&preview, "preview_listagem_larga");
        const QWidget *caption = preview.findChild<QLabel *>(QStringLiteral("L_Paginacao"));
        ASSERT_TRUE(caption);
        // The gap is measured from the caption's right edge to the page field's left edge and may
        // be at most 12 pixels.
        const int gap = preview.NumEdit1->mapTo(&preview, QPoint(0, 0)).x() - caption->mapTo(&preview, QPoint(caption->width(), 0)).x();
        EXPECT_LE(gap, 12);
        EXPECT_FALSE(preview.SpeedButton3->icon().isNull());
        // The exit and print buttons must share their raise and text style.
        EXPECT_EQ(preview.B_Sair->autoRaise(), preview.B_Imprime->autoRaise());
        EXPECT_EQ(preview.B_Sair->toolButtonStyle(), preview.B_Imprime->toolButtonStyle());
        preview.B_Sair->click();
    });
    list->B_Print->click();
}
