// The platform's message dialog: its caption and buttons in the session's language, the
// answer each button gives, and what closing it without a button (Escape) answers.
#include "platform/ui/message_dialog.h"
#include "platform/ui/translation_dispatcher.h"
#include "../support/modal_script.h"

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;
using ::testing::UnorderedElementsAreArray;

namespace {

// Each test installs its own dispatcher as the main one and clears it afterwards; the dialog reads
// the session's language from it, and the script answers the boxes it shows.
class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ui::TranslationDispatcher::setMain(&dispatcher); }
    void TearDown() override { ui::TranslationDispatcher::setMain(nullptr); }

    ui::TranslationDispatcher dispatcher;
    ModalScript modals;
};

}  // namespace

TEST_F(MessageDialogTest, CaptionAndButtonsSpeakTheSessionsLanguage)
{
    // Each case gives the active language, the dialog type, the button set, and the caption and
    // button texts expected in that language.
    const struct {
        int language;
        ui::MessageType type;
        unsigned buttons;
        const char *caption;
        std::vector<const char *> texts;
    } cases[] = {
        {1, ui::MessageType::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel, "Confirmação", {"&Sim", "&Não", "Cancelar"}},
        {2, ui::MessageType::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel, "Confirmación", {"&Sí", "&No", "Cancelar"}},
        {3, ui::MessageType::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel, "Confirmation", {"&Yes", "&No", "Cancel"}},
        {1, ui::MessageType::Warning, ui::mbOK, "Aviso", {"OK"}},
        {3, ui::MessageType::Warning, ui::mbOK, "Warning", {"OK"}},
        {2, ui::MessageType::Error, ui::mbOK, "Error", {"OK"}},
        {1, ui::MessageType::Information, ui::mbOK, "Informação", {"OK"}},
        {3, ui::MessageType::Information, ui::mbOK, "Information", {"OK"}},
        {4, ui::MessageType::Confirmation, ui::mbYes | ui::mbNo, "Confirmação", {"&Sim", "&Não"}},  // unknown: Portuguese
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        dispatcher.setActiveLanguage(c.language);
        // OK is clicked when the set has it, otherwise No, which every confirmation case here
        // offers.
        modals.answerMessage(c.buttons & ui::mbOK ? QMessageBox::Ok : QMessageBox::No);
        ui::MessageDlg(QStringLiteral("Texto"), c.type, c.buttons);
        // Scripted boxes accumulate across iterations, so the current case is always the last one
        // recorded.
        const ui::ModalRecord &box = modals.asked().back();
        EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
        std::vector<QString> expected;
        for (const char *t : c.texts)
            expected.push_back(QString::fromUtf8(t));
        // Only which buttons are shown is checked, not their order.
        EXPECT_THAT(box.buttons, UnorderedElementsAreArray(expected));
    }
    // A caption given by the caller stays as it is.
    dispatcher.setActiveLanguage(3);
    modals.answerMessage(QMessageBox::Ok);
    // The parent is null and the caption is passed explicitly; with English active it must still
    // come back unchanged.
    ui::MessageDlg(QStringLiteral("Texto"), ui::MessageType::Warning, ui::mbOK, nullptr, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(modals.asked().back().caption, QStringLiteral(".:: Advertência ::."));
}

TEST_F(MessageDialogTest, EachButtonGivesItsAnswerAndLineBreaksShowAsLines)
{
    const struct {
        unsigned buttons;
        QMessageBox::StandardButton clicked;
        int answer;
    } cases[] = {
        {ui::mbYes | ui::mbNo | ui::mbCancel, QMessageBox::Yes, ui::mrYes},
        {ui::mbYes | ui::mbNo | ui::mbCancel, QMessageBox::No, ui::mrNo},
        {ui::mbYes | ui::mbNo | ui::mbCancel, QMessageBox::Cancel, ui::mrCancel},
        {ui::mbOK, QMessageBox::Ok, ui::mrOk},
    };
    for (const auto &c : cases) {
        modals.answerMessage(c.clicked);
        // Each line-break form is shown as a single line feed: "\r\n", "\n\r" and a lone "\r" each
        // become "\n", giving four lines.
        EXPECT_EQ(ui::MessageDlg(QStringLiteral("Linha 1\r\nLinha 2\n\rLinha 3\rLinha 4"), ui::MessageType::Confirmation,
                                 c.buttons),
                  c.answer);
        EXPECT_EQ(modals.asked().back().text, QStringLiteral("Linha 1\nLinha 2\nLinha 3\nLinha 4"));
    }
}

TEST_F(MessageDialogTest, ClosingWithoutAButtonAnswersAsEscapeDoes)
{
    QStringList reported;
    // With nothing scripted, this responder reports each box and closes it as Escape would: Cancel
    // when the set offers it, otherwise No, otherwise OK.
    ui::ModalResponder unscripted([&](const QString &message) { reported << message; });
    const struct {
        unsigned buttons;
        int answer;
    } cases[] = {
        {ui::mbYes | ui::mbNo | ui::mbCancel, ui::mrCancel},
        {ui::mbYes | ui::mbNo, ui::mrNo},
        {ui::mbOK, ui::mrOk},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::MessageDlg(QStringLiteral("?"), ui::MessageType::Confirmation, c.buttons), c.answer);
    // One report for each of the three unscripted boxes.
    EXPECT_EQ(reported.size(), 3);
}
