/*
 * Plays the beep through one process-wide handler that can be replaced, and falls back to
 * QApplication::beep while that handler is empty.
 */
#include "platform/ui/beep.h"

#include <QApplication>

namespace korva::ui {

namespace {
std::function<void()> &installed()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void beep()
{
    if (installed())
        installed()();
    else
        QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    // The previous handler is returned so that a caller can put it back.
    return std::exchange(installed(), std::move(handler));
}

}  // namespace korva::ui
