/*
 * Holds a fixed table of the three windows korva-host can open by name, built once on first use,
 * with lookups over it. findHostWindow returns a pointer into that static table, so the pointer
 * stays valid for the rest of the process.
 */
#include "host_windows.h"

#include "hostdb/demo_framework.h"

#include <QStringList>

namespace korva::host {

const QList<HostWindow> &hostWindows()
{
    static const QList<HostWindow> windows = {
        {QStringLiteral("cortes"), QStringLiteral("TF_Corte"), HostWindow::Entry::ByClassName,
         QString::fromLatin1(hostdb::kDemoCutProgram), QStringLiteral("cadastro de cortes (demonstração)")},
        {QStringLiteral("linhas"), QStringLiteral("TF_LinhaProducao"), HostWindow::Entry::LinhaProducao,
         QStringLiteral("F_LINHAPRODUCAO"), QStringLiteral("linhas de produção")},
        {QStringLiteral("producao"), QStringLiteral("TF_ProducaoAutomatizada"), HostWindow::Entry::ProducaoAutomatizada,
         QStringLiteral("F_PRODUCAOAUTOMATIZADA"), QStringLiteral("produção automatizada")},
    };
    return windows;
}

const HostWindow *findHostWindow(const QString &name)
{
    for (const HostWindow &w : hostWindows()) {
        if (w.name == name)
            return &w;
    }
    return nullptr;
}

const HostWindow &demoWindow()
{
    // "linhas" is one of the table's entries, so this lookup never yields null.
    return *findHostWindow(QStringLiteral("linhas"));
}

QString hostWindowNames()
{
    QStringList names;
    for (const HostWindow &w : hostWindows())
        names << w.name;
    return names.join(QStringLiteral(", "));
}

}  // namespace korva::host
