#pragma once
// Where a label run's messages go: the standard message window (text, font size, error
// sound), which the window side installs for the process. Without one installed, a
// message becomes a user notice (an error box where the process shows notices, a log line
// otherwise), so that no message of a label is ever lost.

#include <QString>
#include <functional>

namespace korva::labels {

/// Shows a message and returns once the operator has closed it. Called on the
/// user-interface thread.
using MessageWindow = std::function<void(const QString &text, int fontSize, bool errorSound)>;

/// Installs the message window; an empty one removes it. Returns the one it replaces.
MessageWindow setMessageWindow(MessageWindow window);

/// Shows the message through the installed window. Call it on the user-interface thread.
void showMessage(const QString &text, int fontSize, bool errorSound);

}  // namespace korva::labels
