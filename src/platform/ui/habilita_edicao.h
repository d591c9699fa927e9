#pragma once
// HabilitaEdicao: switches the input controls of a container between editable and read
// only, depth first. Edits stay selectable and readable (they turn read only); buttons
// and choice controls are disabled.

class QWidget;

namespace korva::ui {

/// For each control placed directly on the container: first, when it is a container with
/// children itself, the same for its controls; then, by kind (first match decides):
///   single-line edit (bound or not)               read only = not enable
///   any other edit (multi-line text)              enabled = enable
///   button, check box, radio group, date editor,
///   lookup combo box, data grid                   enabled = enable
///   anything else                                 unchanged
void HabilitaEdicao(QWidget *container, bool enable);

}  // namespace korva::ui
