#pragma once
// Where failures that no code handles end up. Qt has no application-wide exception event,
// so every slot, event handler and worker loop of the system runs its body through
// guarded(), which hands an escaping exception to the one installed handler (the error
// dialog, once the host has bound the library). Without a handler the failure is logged.

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace korva {

using FailureHandler = std::function<void(std::exception_ptr)>;

/// A failure that carries a message text for the user, for code that has no more specific
/// exception to raise.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

/// The silent abort: ends an operation quietly, right after the code has shown its own
/// message. It never reaches the handler.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

/// Installs the handler; an empty one removes it. Returns the one it replaces.
FailureHandler setFailureHandler(FailureHandler handler);
/// Hands a failure to the installed handler (never throws); a silent abort is dropped.
void handleFailure(std::exception_ptr failure) noexcept;

/// Runs `body`; a failure escaping it goes to the installed handler. Returns false then.
template <typename Body>
bool guarded(Body &&body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        handleFailure(std::current_exception());
        return false;
    }
}

/// The message of a failure: what() of a std::exception, or a fixed text otherwise.
QString failureMessage(const std::exception_ptr &failure);

}  // namespace korva
