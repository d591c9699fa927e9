/*
 * Loads libkorvaproducao.so with dlopen and resolves its seven entry points into typed function
 * pointers. Each wrapper then calls one of them and reads KorvaLastFailure's text, where an empty
 * text means success. The wrappers are only to be called after load returned true.
 */
#include "production_library.h"

#include <QDir>
#include <dlfcn.h>

namespace korva::host {

namespace {

template <typename Function>
bool resolve(void *handle, const char *name, Function &target, QString &error)
{
    // The dlsym result is cast to the pointer type of the matching declaration in korva/host.h. A
    // null result leaves an error naming the symbol.
    target = reinterpret_cast<Function>(dlsym(handle, name));
    if (!target)
        error = QStringLiteral("a biblioteca não exporta %1").arg(QLatin1String(name));
    return target != nullptr;
}

}  // namespace

bool ProductionLibrary::load(const QString &folder)
{
    path_ = QDir(folder).filePath(QStringLiteral("libkorvaproducao.so"));
    // Kept loaded for the rest of the process: windows it opened may outlive LibExit.
    void *handle = dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QString::fromLocal8Bit(dlerror());
        return false;
    }
    // The && chain stops at the first missing symbol, so error_ names that one and the pointers
    // after it stay null.
    return resolve(handle, "DBSync", dbSync_, error_) && resolve(handle, "Ex_F_LinhaProducao", linhaProducao_, error_)
        && resolve(handle, "Ex_F_ProducaoAutomatizada", producaoAutomatizada_, error_)
        && resolve(handle, "LibExit", libExit_, error_) && resolve(handle, "KorvaOpenWindow", openWindow_, error_)
        && resolve(handle, "KorvaWindowClasses", windowClasses_, error_)
        && resolve(handle, "KorvaLastFailure", lastFailure_, error_);
}

bool ProductionLibrary::checked()
{
    // Read after every call, so error() always reflects the latest call only.
    error_ = QString::fromUtf8(lastFailure_());
    return error_.isEmpty();
}

bool ProductionLibrary::dbSync(const KorvaSession &session)
{
    dbSync_(0, &session, 0);
    return checked();
}

bool ProductionLibrary::openLinhaProducao(bool modal)
{
    linhaProducao_(0, modal ? 1 : 0, 0);
    return checked();
}

bool ProductionLibrary::openProducaoAutomatizada(bool modal)
{
    producaoAutomatizada_(0, modal ? 1 : 0, 0);
    return checked();
}

bool ProductionLibrary::openWindow(const QString &className, bool modal)
{
    openWindow_(className.toUtf8().constData(), modal ? 1 : 0);
    return checked();
}

QStringList ProductionLibrary::windowClasses()
{
    const QString classes = QString::fromUtf8(windowClasses_());
    // Classes come one per line. SkipEmptyParts keeps a trailing newline or an empty reply from
    // giving an empty name.
    return checked() ? classes.split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

bool ProductionLibrary::libExit()
{
    libExit_(0, 0, 0);
    return checked();
}

}  // namespace korva::host
