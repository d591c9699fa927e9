/*
 * Holds the process's message window in a guarded global and sends each label message to it,
 * falling back to a user notice when none is installed.
 */
#include "labels/label_messages.h"

#include "platform/core/guarded_value.h"
#include "platform/core/user_notice.h"

namespace korva::labels {

namespace {
GuardedValue<MessageWindow> &installed()
{
    static GuardedValue<MessageWindow> window;
    return window;
}
}  // namespace

MessageWindow setMessageWindow(MessageWindow window)
{
    return installed().replace(std::move(window));
}

void showMessage(const QString &text, int fontSize, bool errorSound)
{
    // An empty std::function tests false, so after setMessageWindow({}) messages go to the notice
    // path.
    if (const MessageWindow window = installed().get()) {
        window(text, fontSize, errorSound);
        return;
    }
    // errorSound chooses the Error kind over Warning; the font size has no use on this path.
    notifyUser({errorSound ? UserNotice::Kind::Error : UserNotice::Kind::Warning, {}, text});
}

}  // namespace korva::labels
