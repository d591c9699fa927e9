#pragma once
// The one way the system shows a window modally: message boxes, the form base's
// ShowModal, the error and standard message dialogs, the print dialogs and the windows the
// host opens modally all come through here, so that a ModalResponder (modal_responder.h)
// can answer every one of them.

class QWidget;

namespace korva::ui {

/// Shows `window` modally and returns when it has closed, in a loop that ends when the
/// window hides or is destroyed: a dialog's result, 0 for any other window. While a ModalResponder is installed it answers instead.
int execModal(QWidget &window);

}  // namespace korva::ui
