#pragma once
// U_MensagemPadrao: the standard message window, a large stay-on-top message box with an
// optional error sound (used by the label thread to stop the operator).

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace korva {

class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget *parent = nullptr);

    QFrame *pnlMsg;
    QLabel *lblMsg;
    QPushButton *btnOk;
    QPushButton *btnSim;
    QPushButton *btnNao;
    /// Play the error sound when the window is shown.
    bool DisparaSomErro = false;

protected:
    void showEvent(QShowEvent *event) override;
};

/// Shows `text` (trimmed) in a new standard message window with the label's font at `size`
/// points, playing the error sound first when `sound` is set; returns when the user closes
/// it. Runs on the user-interface thread.
void MostraMensagemPadrao(const QString &text, int size, bool sound);

}  // namespace korva
