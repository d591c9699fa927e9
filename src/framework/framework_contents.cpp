/*
 * Registers the inconsistencies window under its class name, so showRegisteredWindow can build it
 * by name. It also adds the shared lookup dialog, which libraryStartup creates and LibExit
 * releases.
 */
#include "framework/framework_contents.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "host/U_Datamodule_Library.h"
#include "host/window_registry.h"

namespace korva {

void registerFrameworkContents()
{
    WindowRegistry::add(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"),
                        [] { return new TF_ProcessarContabilizacaoInconsistencia(); });
    addStartupObject([] { TF_PesquisaGlobal5::shared(); }, [] { TF_PesquisaGlobal5::releaseShared(); });
}

}  // namespace korva
