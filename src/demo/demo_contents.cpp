/*
 * Adds TF_Corte to the window registry; each request builds a new window named F_Corte.
 */
#include "demo/demo_contents.h"

#include "demo/demo_cut_windows.h"
#include "host/window_registry.h"

namespace korva {

void registerDemoContents()
{
    WindowRegistry::add(QStringLiteral("TF_Corte"), [] {
        auto *window = new TF_Corte();
        window->setObjectName(QStringLiteral("F_Corte"));
        return window;
    });
}

}  // namespace korva
