// What libkorvaproducao.so holds beyond the host subsystem. Each subsystem adds one call
// here that registers its windows by class name and its start-up objects, for example:
//   registerAutomationContents(); // TF_ProducaoAutomatizada
#include "library/library_contents.h"

#include "automation/automation_contents.h"
#include "demo/demo_contents.h"
#include "framework/framework_contents.h"
#include "labels/labels_contents.h"
#include "lines/lines_contents.h"

namespace korva {

void registerLibraryContents()
{
    registerFrameworkContents();  // the lookup dialog, TF_ProcessarContabilizacaoInconsistencia
    registerDemoContents();       // TF_Corte
    registerLabelsContents();     // the standard message window of label runs
    registerLinesContents();      // TF_LinhaProducao
    registerAutomationContents(); // TF_ProducaoAutomatizada
}

}  // namespace korva
