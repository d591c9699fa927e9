#include "labels/labels_contents.h"

#include "host/U_Datamodule_Library.h"
#include "host/U_MensagemPadrao.h"
#include "labels/label_job.h"
#include "labels/label_messages.h"

namespace korva {

void registerLabelsContents()
{
    // At exit, runs still printing are stopped before the objects they use go.
    addStartupObject([] { labels::setMessageWindow(MostraMensagemPadrao); },
                     [] {
                         labels::LabelJob::stopAll(std::chrono::seconds(30));
                         labels::setMessageWindow({});
                     });
}

}  // namespace korva
