/*
 * Keeps the one failure handler in a process-wide GuardedValue. handleFailure drops Abort, then
 * copies the handler and calls it outside the lock. It logs through qWarning when no handler is
 * installed or when the handler itself throws, so nothing escapes the noexcept boundary.
 */
#include "platform/core/failure_handler.h"

#include "platform/core/guarded_value.h"

#include <QDebug>

namespace korva {

namespace {
GuardedValue<FailureHandler> &installed()
{
    static GuardedValue<FailureHandler> handler;
    return handler;
}
}  // namespace

FailureHandler setFailureHandler(FailureHandler handler)
{
    return installed().replace(std::move(handler));
}

void handleFailure(std::exception_ptr failure) noexcept
{
    // Rethrows only to learn the type; a null pointer skips this and still reaches the handler.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Abort &) {
        return;
    } catch (...) {
    }
    const FailureHandler handler = installed().get();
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
