// What libkorvaproducao.so holds beyond the host subsystem. Each subsystem adds one call
// here that registers its windows by class name and its start-up objects, for example:
//   registerFrameworkContents();  // the lookup dialog, TF_ProcessarContabilizacaoInconsistencia
//   registerLinesContents();      // TF_LinhaProducao
//   registerAutomationContents(); // TF_ProducaoAutomatizada
#include "host/library_contents.h"

#include "framework/framework_contents.h"
#include "labels/labels_contents.h"

namespace korva {

void registerLibraryContents()
{
    registerFrameworkContents();
    registerLabelsContents();
}

}  // namespace korva
