#pragma once
// The windows korva-host opens by name, as the plant's ERP offers them in its menus: the
// library's class, the entry point that opens it, and the ERP's program name under which the
// user's permissions are read.

#include <QList>
#include <QString>

namespace korva::host {

struct HostWindow {
    enum class Entry { LinhaProducao, ProducaoAutomatizada, ByClassName };

    QString name;       // on the command line
    QString className;  // in the library's window registry
    Entry entry;
    QString program;    // KORVA.PKG_KORVA's program of the session
    QString description;
};

/// Every window, in the order the help lists them.
const QList<HostWindow> &hostWindows();
/// The window of that name, or nullptr.
const HostWindow *findHostWindow(const QString &name);
/// The window the demo opens when none is named.
const HostWindow &demoWindow();
/// "cortes, linhas, producao": the names, for messages.
QString hostWindowNames();

}  // namespace korva::host
