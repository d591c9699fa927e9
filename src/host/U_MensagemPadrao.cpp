/*
 * Builds the standard message dialog and the function that shows it. Ok, Sim and Não close it with
 * Accepted, QMessageBox::Yes and QMessageBox::No, so exec tells the answers apart. showEvent plays
 * the error sound when DisparaSomErro is set. MostraMensagemPadrao builds a new dialog for each
 * call, shows only Ok, and destroys the dialog when exec returns.
 */
#include "host/U_MensagemPadrao.h"

#include "host/error_sound.h"
#include "host/installation_settings.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/modal_window.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace korva {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowIcon(QIcon(QStringLiteral(":/host/korva.png")));
    setFixedSize(710, 295);

    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setGeometry(0, 0, 710, 295);
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setLineWidth(3);

    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(12, 12, 682, 242);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setAttribute(Qt::WA_TranslucentBackground);

    btnOk = new QPushButton(QStringLiteral("Ok"), pnlMsg);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(287, 256, 137, 28);
    btnOk->setDefault(true);
    btnSim = new QPushButton(QStringLiteral("&Sim"), pnlMsg);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnSim->setGeometry(200, 256, 137, 28);
    btnNao = new QPushButton(QStringLiteral("&Não"), pnlMsg);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setGeometry(373, 256, 137, 28);
    // Sim and Não start hidden, leaving Ok alone at the centre.
    btnSim->hide();
    btnNao->hide();

    connect(btnOk, &QPushButton::clicked, this, [this] { guarded([this] { done(QDialog::Accepted); }); });
    connect(btnSim, &QPushButton::clicked, this, [this] { guarded([this] { done(QMessageBox::Yes); }); });
    connect(btnNao, &QPushButton::clicked, this, [this] { guarded([this] { done(QMessageBox::No); }); });
}

void TF_MensagemPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The settings are read on each show, so a changed sound setting takes effect on the next
    // message.
    if (DisparaSomErro)
        playErrorSound(InstallationSettings::load().errorSound);
}

void MostraMensagemPadrao(const QString &text, int size, bool sound)
{
    auto dialog = std::make_unique<TF_MensagemPadrao>();
    // A size of zero or less keeps the label's default font size.
    if (size > 0) {
        QFont font = dialog->lblMsg->font();
        font.setPointSize(size);
        dialog->lblMsg->setFont(font);
    }
    dialog->lblMsg->setText(text.trimmed());
    dialog->DisparaSomErro = sound;
    dialog->btnSim->hide();
    dialog->btnNao->hide();
    dialog->btnOk->show();
    // The unique_ptr destroys the dialog once the modal loop returns.
    ui::execModal(*dialog);
}

}  // namespace korva
