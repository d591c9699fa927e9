#pragma once
// Shows a window modally and returns when it is closed: a dialog through its own modal
// loop, any other window in a loop that ends when the window hides or is destroyed.

class QWidget;

namespace korva {

void showModal(QWidget *window);

}  // namespace korva
