// Labelling as the library assembles it: a label run's messages reach the operator in the
// standard message window, shown on the user-interface thread while the run waits.
#include "host/U_MensagemPadrao.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/labels_contents.h"
#include "library_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace korva;
using namespace korva::test;

namespace {

// Uses the library fixture, so a label run's message opens a real message window instead of being
// recorded. The confirmation wait is set to zero so the run does not pause, and TearDown puts back
// 800 ms.
class LabelsContentsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        registerLabelsContents();
        LibraryTest::SetUp();
        bind();
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(800));
        LibraryTest::TearDown();
    }
};

}  // namespace

TEST_F(LabelsContentsTest, ALabelRunsMessageIsShownInTheStandardMessageWindow)
{
    QString text;
    int size = 0;
    bool onUiThread = false;
    // The handler reads the label text, the font size and the thread it runs on. It then clicks
    // OK, which lets the waiting run go on.
    modals.inWindow<TF_MensagemPadrao>([&](TF_MensagemPadrao &window) {
        text = window.lblMsg->text();
        size = window.lblMsg->font().pointSize();
        onUiThread = QThread::currentThread() == window.thread();
        window.btnOk->click();
    });
    labels::TEtiqueta e;
    e.imprimeTesteira = true;
    e.numeroCaixa = QStringLiteral("000123");
    // No layout has id 999, so the run ends with the missing-layout message checked below.
    e.idLayoutImpressao = 999;
    const labels::LabelJob job = labels::TGeraEtiquetaTesteira::CriarEtq(e, false);
    // The checks below need the run to have ended, because only then has the window been seen.
    ASSERT_TRUE(waitUntil([&] { return job.processoTerminado(); }));
    EXPECT_EQ(text, QStringLiteral("Verifique a existência do Layout Informado(999)!"));
    EXPECT_EQ(size, 20);
    EXPECT_TRUE(onUiThread);
}
