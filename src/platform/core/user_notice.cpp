/*
 * Keeps the one notice handler in a process-wide GuardedValue. notifyUser copies it under the lock
 * and calls it outside the lock with the stop token; without a handler it logs instead.
 */
#include "platform/core/user_notice.h"

#include "platform/core/failure_handler.h"
#include "platform/core/guarded_value.h"

#include <QDebug>

namespace korva {

namespace {
GuardedValue<NoticeHandler> &installed()
{
    static GuardedValue<NoticeHandler> handler;
    return handler;
}
}  // namespace

NoticeHandler setNoticeHandler(NoticeHandler handler)
{
    return installed().replace(std::move(handler));
}

void notifyUser(const UserNotice &notice, std::stop_token stop) noexcept
{
    const NoticeHandler handler = installed().get();
    try {
        if (handler) {
            handler(notice, std::move(stop));
            return;
        }
        qWarning().noquote() << notice.caption << notice.text;
    } catch (...) {
        qWarning().noquote() << "A notice could not be shown:" << notice.text << failureMessage(std::current_exception());
    }
}

}  // namespace korva
