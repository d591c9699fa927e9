#pragma once
// Shows a window modally and returns when it is closed: in a loop that ends when the window
// hides or is destroyed. Dialogs go the same way rather than through their own exec(),
// which waits on forever when the window closed while it was being shown (a show handler
// that processes events, or closes the window itself).

class QWidget;

namespace korva {

void showModal(QWidget *window);

}  // namespace korva
