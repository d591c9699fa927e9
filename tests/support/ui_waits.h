#pragma once
// Bounded, event-driven waits for widget tests: the event loop runs until what the test
// waits for has happened. The bound is far beyond any busy machine, so that only a real
// fault reaches it, and the test then fails instead of hanging.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>

namespace korva::test {

constexpr int kEventBoundMs = 30000;

/// Lets the event loop run until `done` holds; false when the bound passed first.
inline bool waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kEventBoundMs);
}

/// Shows a (modeless) window and makes it the active one; false when it never became active.
inline bool showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window, kEventBoundMs);
}

}  // namespace korva::test
