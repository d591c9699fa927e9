#include "labels/labels_contents.h"

#include "host/U_Datamodule_Library.h"
#include "host/U_MensagemPadrao.h"
#include "labels/label_messages.h"

namespace korva {

void registerLabelsContents()
{
    addStartupObject([] { labels::setMessageWindow(MostraMensagemPadrao); }, [] { labels::setMessageWindow({}); });
}

}  // namespace korva
