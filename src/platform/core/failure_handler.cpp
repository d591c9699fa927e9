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
FailureHandler &installed()
{
    static FailureHandler handler;
    return handler;
}
}  // namespace

FailureHandler setFailureHandler(FailureHandler handler)
{
    QMutexLocker locker(&handlerLock());
    FailureHandler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

void handleFailure(std::exception_ptr failure) noexcept
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Abort &) {
        return;
    } catch (...) {
    }
    FailureHandler handler;
    {
        QMutexLocker locker(&handlerLock());
        handler = installed();
    }
    try {
        if (handler) {
            handler(failure);
            return;
        }
        qWarning().noquote() << "Unhandled failure:" << failureMessage(failure);
    } catch (...) {
        qWarning().noquote() << "The failure handler failed on:" << failureMessage(failure);
    }
}

QString failureMessage(const std::exception_ptr &failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

}  // namespace korva
