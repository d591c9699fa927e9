#pragma once
// The window classes the library can open by name ("TF_LinhaProducao" ...), each with the
// factory that creates a new instance and the window's global variable: the instance
// created last, forgotten when it is destroyed. Subsystems register their windows when the
// library is assembled; the host's entry points and the error dialog open them by name, so
// the host subsystem never depends on the windows above it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace korva {

class WindowRegistry {
public:
    using Factory = std::function<QWidget *()>;

    /// Registers (or replaces) a window class. The factory returns a new top-level window
    /// that the caller owns.
    static void add(const QString &className, Factory factory);
    static void remove(const QString &className);
    static bool contains(const QString &className);
    static QStringList classNames();

    /// A new instance, kept as the class's current instance. Throws korva::Failure naming the
    /// class when it is not registered.
    static QWidget *create(const QString &className);
    /// The instance created last and still alive, or nullptr.
    static QWidget *current(const QString &className);
};

}  // namespace korva
