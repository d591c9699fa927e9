/*
 * Registers TF_ProducaoAutomatizada in the host's window registry under its class name, with a
 * factory creating a new window.
 */
#include "automation/automation_contents.h"

#include "automation/U_ProducaoAutomatizada.h"
#include "host/window_registry.h"

namespace korva {

void registerAutomationContents()
{
    WindowRegistry::add(QStringLiteral("TF_ProducaoAutomatizada"), [] { return new TF_ProducaoAutomatizada(); });
}

}  // namespace korva
