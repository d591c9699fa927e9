/*
 * A static, name-keyed table of window factories. add stores or replaces a factory, and create
 * calls it and remembers the result as the class's current window. Because current is a QPointer,
 * current() gives nullptr once that window is destroyed.
 */
#include "host/window_registry.h"

#include "platform/core/failure_handler.h"

#include <QHash>

namespace korva {

namespace {

// One entry per class name. current holds the latest window from create and clears itself when
// that window is destroyed.
struct WindowClass {
    WindowRegistry::Factory factory;
    QPointer<QWidget> current;
};

// Windows are created and shown on the user-interface thread only.
QHash<QString, WindowClass> &classes()
{
    static QHash<QString, WindowClass> registered;
    return registered;
}

}  // namespace

void WindowRegistry::add(const QString &className, Factory factory)
{
    // operator[] keeps an existing entry, so replacing a factory leaves the class's current window
    // in place.
    classes()[className].factory = std::move(factory);
}

void WindowRegistry::remove(const QString &className)
{
    classes().remove(className);
}

bool WindowRegistry::contains(const QString &className)
{
    return classes().contains(className);
}

QStringList WindowRegistry::classNames()
{
    // Sorted so that the list comes out in the same order whatever the hash order is.
    QStringList names = classes().keys();
    names.sort();
    return names;
}

QWidget *WindowRegistry::create(const QString &className)
{
    auto it = classes().find(className);
    // An entry whose factory is empty is refused the same way as an unknown name.
    if (it == classes().end() || !it->factory) {
        throw Failure(QStringLiteral("A janela %1 não está disponível nesta versão da biblioteca.").arg(className));
    }
    QWidget *window = it->factory();
    if (!window)
        throw Failure(QStringLiteral("A janela %1 não pôde ser criada.").arg(className));
    // Set only after the factory returned a window, so a failed creation keeps the previous
    // current window.
    it->current = window;
    return window;
}

QWidget *WindowRegistry::current(const QString &className)
{
    auto it = classes().constFind(className);
    return it == classes().constEnd() ? nullptr : it->current.data();
}

}  // namespace korva
