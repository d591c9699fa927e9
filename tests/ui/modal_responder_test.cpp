// The modal seam: scripted windows and message boxes answered in order, nested ones
// included, with what was asked read back; every modal nobody scripted, or that bypasses
// the seam, reported and closed at once, so that a test can fail but never wait.
#include "platform/ui/form.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/modal_responder.h"
#include "platform/ui/modal_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace korva;
using Then = ui::ModalResponder::Then;
using Kind = ui::ModalRecord::Kind;

namespace {

// A window of the form base: its field takes the focus when it is shown; it can refuse to close.
class Questionnaire : public ui::Form {
    Q_OBJECT
public:
    Questionnaire()
    {
        setObjectName(QStringLiteral("F_Questionario"));
        setWindowTitle(QStringLiteral("Questionário"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        field = new QLineEdit(this);
        layout->addWidget(field);
    }
    QLineEdit *field;
    bool keepOpen = false;
    int shows = 0;

protected:
    void FormShow() override
    {
        ++shows;
        field->setFocus();
    }
    void FormClose(bool &canClose) override { canClose = !keepOpen; }
};

class ModalResponderTest : public ::testing::Test {
protected:
    QStringList reported;  // what the responder reported as failures
    ui::ModalResponder responder{[this](const QString &message) { reported << message; }};
};

}  // namespace

TEST_F(ModalResponderTest, AStepRunsInsideTheShownModalWindowWithTheFocusWhereTheWindowPutIt)
{
    Questionnaire window;
    bool modal = false, active = false, focused = false;
    responder.inWindow<Questionnaire>([&](Questionnaire &w) {
        modal = QApplication::activeModalWidget() == &w;
        active = w.isActiveWindow();
        focused = w.field->hasFocus();
        w.accept();
    });
    EXPECT_EQ(window.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(active);
    EXPECT_TRUE(focused);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(responder.asked().size(), 1u);
    const ui::ModalRecord &asked = responder.asked()[0];
    EXPECT_EQ(asked.kind, Kind::Window);
    EXPECT_TRUE(asked.type.endsWith(QLatin1String("Questionnaire"))) << asked.type.toStdString();
    EXPECT_EQ(asked.name, QStringLiteral("F_Questionario"));
    EXPECT_EQ(asked.caption, QStringLiteral("Questionário"));
    EXPECT_TRUE(asked.scripted);

    // A window that is no dialog is shown modally and closed the same way.
    QWidget plain;
    bool plainModal = false;
    responder.inWindow("QWidget", [&](QWidget &w) { plainModal = w.isVisible() && w.isModal(); }, Then::Accept);
    EXPECT_EQ(ui::execModal(plain), 0);
    EXPECT_TRUE(plainModal);
    EXPECT_FALSE(plain.isVisible());
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

TEST_F(ModalResponderTest, NestedModalsTakeTheScriptInTheOrderTheyAppear)
{
    Questionnaire outer, inner;
    int saveAnswer = 0, exitAnswer = 0, innerResult = -1;
    responder.inWindow<Questionnaire>([&](Questionnaire &w) {
        saveAnswer = ui::MessageDlg(QStringLiteral("Gravar?"), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo, &w);
        innerResult = inner.ShowModal();
        w.reject();
    });
    responder.answerMessage(QMessageBox::Yes, QStringLiteral("Gravar?"));
    responder.inWindow<Questionnaire>(
        [&](Questionnaire &w) {
            exitAnswer = ui::MessageDlg(QStringLiteral("Sair?"), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo, &w);
        },
        Then::Accept);
    responder.answerMessage(QMessageBox::No, QStringLiteral("Sair?"));

    EXPECT_EQ(outer.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(saveAnswer, ui::mrYes);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_EQ(exitAnswer, ui::mrNo);
    ASSERT_EQ(responder.asked().size(), 4u);
    const std::vector<std::pair<Kind, QString>> expected{{Kind::Window, QString()},
                                                         {Kind::Message, QStringLiteral("Gravar?")},
                                                         {Kind::Window, QString()},
                                                         {Kind::Message, QStringLiteral("Sair?")}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(responder.asked()[i].kind, expected[i].first) << i;
        EXPECT_EQ(responder.asked()[i].text, expected[i].second) << i;
    }
    EXPECT_EQ(responder.pending(), 0);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

TEST_F(ModalResponderTest, ModalsNobodyScriptedAreReportedAndClosedAtOnce)
{
    Questionnaire window;
    EXPECT_EQ(window.ShowModal(), QDialog::Rejected);  // nothing scripted: never shown
    EXPECT_EQ(window.shows, 0);

    responder.answerMessage(QMessageBox::Yes, QStringLiteral("Excluir?"));
    EXPECT_EQ(window.ShowModal(), QDialog::Rejected);  // a window where a message box was scripted
    EXPECT_EQ(window.shows, 0);
    EXPECT_EQ(ui::MessageDlg(QStringLiteral("Gravar?"), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo),
              ui::mrNo);  // another text: closed with its escape button
    EXPECT_EQ(responder.pending(), 1);  // the scripted answer waits for its own box
    EXPECT_EQ(ui::MessageDlg(QStringLiteral("Excluir?"), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo), ui::mrYes);

    EXPECT_EQ(reported.size(), 3);
    std::vector<bool> scripted;
    for (const ui::ModalRecord &r : responder.asked())
        scripted.push_back(r.scripted);
    EXPECT_EQ(scripted, (std::vector<bool>{false, false, false, true}));
}

TEST_F(ModalResponderTest, AWindowLeftOpenRefusingToCloseOrWithAFailingStepIsReportedAndClosed)
{
    Questionnaire window;
    const struct {
        const char *what;
        bool keepOpen;
        std::function<void(Questionnaire &)> step;
        Then then;
        int reports;
    } cases[] = {
        {"step leaves it open", false, [](Questionnaire &) {}, Then::StepCloses, 1},
        {"window refuses to close", true, {}, Then::Reject, 1},
        {"step fails", false, [](Questionnaire &) { throw std::runtime_error("falhou"); }, Then::StepCloses, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        window.keepOpen = c.keepOpen;
        responder.inWindow<Questionnaire>(c.step, c.then);
        EXPECT_EQ(window.ShowModal(), QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(reported.size(), c.reports) << reported.join(u'\n').toStdString();
    }
}

TEST_F(ModalResponderTest, AModalThatBypassesTheSeamIsReportedAndRejectedOnceItsLoopIsIdle)
{
    QDialog direct;
    direct.setObjectName(QStringLiteral("direto"));
    EXPECT_EQ(direct.exec(), QDialog::Rejected);  // without the seam it would wait for a person
    EXPECT_EQ(QMessageBox::warning(nullptr, QStringLiteral("Aviso"), QStringLiteral("Direto")), QMessageBox::NoButton);
    ASSERT_EQ(reported.size(), 2);
    ASSERT_EQ(responder.asked().size(), 2u);
    EXPECT_EQ(responder.asked()[0].name, QStringLiteral("direto"));
    EXPECT_EQ(responder.asked()[1].kind, Kind::Message);
    EXPECT_EQ(responder.asked()[1].text, QStringLiteral("Direto"));
}

TEST_F(ModalResponderTest, ScriptedModalsThatNeverAppearAreReportedAndTheResponderBeforeComesBack)
{
    QStringList innerReports;
    {
        ui::ModalResponder inner([&](const QString &message) { innerReports << message; });
        EXPECT_EQ(ui::ModalResponder::current(), &inner);
        inner.answerMessage(QMessageBox::Ok, QStringLiteral("nunca mostrada"));
        inner.inWindow<Questionnaire>({}, Then::Accept);
    }
    EXPECT_EQ(innerReports.size(), 2);
    EXPECT_EQ(ui::ModalResponder::current(), &responder);
    EXPECT_TRUE(reported.isEmpty());
}

// Without a responder the real modal loop runs. A show handler that processes events (a
// window of the framework does) may close the dialog before the loop starts; the wait must
// end all the same and give the dialog's result.
TEST(ModalWindowLoop, ADialogClosedWhileItIsBeingShownEndsTheWait)
{
    class ClosesWhileShown : public QDialog {
    protected:
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            accept();
        }
    };
    ASSERT_EQ(ui::ModalResponder::current(), nullptr);
    ClosesWhileShown dialog;
    // Only when the wait does not end: ends it by closing the dialog from its loop, so the
    // test fails instead of hanging.
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        stuck = true;
        dialog.show();
        dialog.reject();
    });
    guard.start(30000);
    const int result = ui::execModal(dialog);
    guard.stop();
    EXPECT_FALSE(stuck);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

#include "modal_responder_test.moc"
