/*
 * Installs a notice handler that shows each notice on the UI thread as an OK-only message box,
 * with the icon taken from the notice kind.
 */
#include "platform/ui/message_box_notices.h"

#include "platform/core/user_notice.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/ui_thread.h"

namespace korva::ui {

namespace {

MessageType typeOf(UserNotice::Kind kind)
{
    switch (kind) {
    case UserNotice::Kind::Information: return MessageType::Information;
    case UserNotice::Kind::Warning: return MessageType::Warning;
    case UserNotice::Kind::Error: break;
    }
    // Error, and any kind not listed, shows as an error box.
    return MessageType::Error;
}

}  // namespace

void installMessageBoxNotices()
{
    setNoticeHandler([](const UserNotice &notice, std::stop_token stop) {
        runOnUiThread([notice] { MessageDlg(notice.text, typeOf(notice.kind), mbOK, nullptr, notice.caption); },
                      std::move(stop));
    });
}

}  // namespace korva::ui
