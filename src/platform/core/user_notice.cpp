#include "platform/core/user_notice.h"

#include "platform/core/failure_handler.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace korva {

namespace {
QMutex &handlerLock()
{
    static QMutex lock;
    return lock;
}
NoticeHandler &installed()
{
    static NoticeHandler handler;
    return handler;
}
}  // namespace

NoticeHandler setNoticeHandler(NoticeHandler handler)
{
    QMutexLocker locker(&handlerLock());
    NoticeHandler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

void notifyUser(const UserNotice &notice, std::stop_token stop) noexcept
{
    NoticeHandler handler;
    {
        QMutexLocker locker(&handlerLock());
        handler = installed();
    }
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
