#pragma once
// libkorvaproducao.so as the host sees it: loaded with dlopen from the host's own folder,
// its entry points found by name, each call followed by the library's failure text.

#include "korva/host.h"

#include <QString>
#include <QStringList>

namespace korva::host {

class ProductionLibrary {
public:
    /// Loads the library from `folder`. False (with error()) when it or an entry point is
    /// missing.
    bool load(const QString &folder);
    QString error() const { return error_; }
    QString path() const { return path_; }

    // Each returns false when the call failed; error() then holds the library's text.
    bool dbSync(const KorvaSession &session);
    bool openLinhaProducao(bool modal);
    bool openProducaoAutomatizada(bool modal);
    /// A window of the library by its class name.
    bool openWindow(const QString &className, bool modal);
    /// The window classes this build of the library has (empty with error() on failure).
    QStringList windowClasses();
    bool libExit();

private:
    bool checked();

    QString path_;
    QString error_;
    decltype(&::DBSync) dbSync_ = nullptr;
    decltype(&::Ex_F_LinhaProducao) linhaProducao_ = nullptr;
    decltype(&::Ex_F_ProducaoAutomatizada) producaoAutomatizada_ = nullptr;
    decltype(&::LibExit) libExit_ = nullptr;
    decltype(&::KorvaOpenWindow) openWindow_ = nullptr;
    decltype(&::KorvaWindowClasses) windowClasses_ = nullptr;
    decltype(&::KorvaLastFailure) lastFailure_ = nullptr;
};

}  // namespace korva::host
