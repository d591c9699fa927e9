/*
 * Registers the production line list window under its class name, so the host can create it by
 * that name.
 */
#include "lines/lines_contents.h"

#include "host/window_registry.h"
#include "lines/U_LinhaProducao.h"

namespace korva {

void registerLinesContents()
{
    WindowRegistry::add(QStringLiteral("TF_LinhaProducao"), [] { return new TF_LinhaProducao(); });
}

}  // namespace korva
