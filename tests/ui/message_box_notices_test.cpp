// User notices raised on a worker thread, shown as message boxes on the user-interface
// thread while the worker waits for them.
#include "platform/core/user_notice.h"
#include "platform/ui/message_box_notices.h"
#include "../support/modal_script.h"

#include <atomic>
#include <thread>

using namespace korva;
using namespace korva::test;

TEST(MessageBoxNoticesTest, AWorkersNoticeIsShownOnTheUserInterfaceThreadUntilClosed)
{
    ModalScript modals;
    ui::installMessageBoxNotices();
    // The answer is scripted before the worker starts, so the box is closed with OK instead of
    // waiting for a person.
    modals.answerMessage(QMessageBox::Ok, QStringLiteral("Dispositivo desconhecido."));
    std::atomic<bool> done = false;
    {
        // notifyUser blocks the worker until the box is closed, so done is only set after the box
        // has been answered on this thread.
        std::jthread worker([&](std::stop_token stop) {
            notifyUser({UserNotice::Kind::Warning, QStringLiteral(".:: Advertência ::."),
                        QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!")},
                       stop);
            done = true;
        });
        // Leaving this block destroys the jthread, which requests a stop and joins the worker if
        // it is still waiting.
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    }
    // Clears the handler installed above, so later tests no longer route notices through message
    // boxes.
    setNoticeHandler({});
    ASSERT_EQ(modals.asked().size(), 1u);
    const ui::ModalRecord &box = modals.asked()[0];
    EXPECT_EQ(box.caption, QStringLiteral(".:: Advertência ::."));
    // The lone carriage return in the notice's text is shown as a line feed.
    EXPECT_EQ(box.text, QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
}
