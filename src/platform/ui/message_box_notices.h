#pragma once
// User notices (platform/core/user_notice.h) shown as message boxes on the user-interface
// thread, whichever thread raised them.

namespace korva::ui {

/// Installs the message-box handler for the whole process (replacing any other).
void installMessageBoxNotices();

}  // namespace korva::ui
