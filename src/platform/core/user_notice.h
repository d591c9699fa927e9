#pragma once
// Messages the user must read and acknowledge (a warning box, an error box), raised by code
// that owns no window: device routines, worker threads. Like failures, they go to one
// installed handler; the user-interface layer installs one that shows a message box on the
// user-interface thread and returns once the user has closed it. Tests install their own.

#include <QString>
#include <functional>
#include <stop_token>

namespace korva {

struct UserNotice {
    enum class Kind { Information, Warning, Error };
    Kind kind = Kind::Warning;
    QString caption;  // empty: the handler's usual caption for the kind
    QString text;     // may hold '\r' line breaks, as the system's texts do
};

/// Shows a notice and returns once it was acknowledged, or when `stop` is requested first.
using NoticeHandler = std::function<void(const UserNotice &, std::stop_token)>;

/// Installs the handler; an empty one removes it. Returns the one it replaces.
NoticeHandler setNoticeHandler(NoticeHandler handler);

/// Hands the notice to the installed handler and waits for it (without a handler the
/// notice is logged). Never throws.
void notifyUser(const UserNotice &notice, std::stop_token stop = {}) noexcept;

}  // namespace korva
