#include "password_prompt.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace korva::tools {

namespace {

// The terminal's settings while echo is off, for the signal handler to put back.
termios savedTerminal;
volatile sig_atomic_t echoIsOff = 0;

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

extern "C" void restoreAndRaise(int signal)
{
    if (echoIsOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class EchoOff {
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (int s : kInterrupts)
            std::signal(s, restoreAndRaise);
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;  // the Enter key still moves to the next line
        echoIsOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (echoIsOff)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoIsOff = 0;
        for (int s : kInterrupts)
            std::signal(s, SIG_DFL);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;
};

std::optional<std::string> lineOfInput()
{
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    if (c == EOF && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

bool PasswordPrompt::interactive()
{
    return isatty(STDIN_FILENO) == 1;
}

std::optional<QString> PasswordPrompt::readLine(const QString &prompt)
{
    if (!interactive()) {
        const auto line = lineOfInput();
        return line ? std::optional(QString::fromLocal8Bit(*line)) : std::nullopt;
    }
    // Echo goes off before the prompt shows, so nothing typed after the prompt is shown.
    EchoOff quiet;
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const auto line = lineOfInput();
    return line ? std::optional(QString::fromLocal8Bit(*line)) : std::nullopt;
}

}  // namespace korva::tools
