#pragma once
// Reads a password from standard input. On a terminal the prompt goes to standard error and
// what is typed is not shown (echo off, put back afterwards, also when the program is
// interrupted); otherwise the first line of standard input is the password, so scripts can
// pipe it in. Never from the command line, where other users could read it.

#include <QString>
#include <optional>

namespace korva::tools {

class PasswordPrompt {
public:
    /// True when standard input is a terminal.
    static bool interactive();
    /// One line without its line end; nothing at the end of the input.
    static std::optional<QString> readLine(const QString &prompt);
};

}  // namespace korva::tools
