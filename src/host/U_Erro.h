#pragma once
// U_Erro: the error dialog. Every failure that no code handles reaches the user here: the
// host database turns the failure's own text into the text the user reads, and the
// failure's text stays at hand for support. Failures of the host's on-line accounting
// ("CTB_ONLINE") open the accounting inconsistencies window instead.

#include "platform/core/failure_handler.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace korva {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    /// The handler DBSync installs: shows each failure through the library's error dialog
    /// (F_Erro) on the user-interface thread, also when a worker thread reports it. Once
    /// the handler is replaced or removed nothing it queued reaches the dialog.
    static FailureHandler exceptionHandler();

    /// Shows a failure and returns when the user has closed the dialog. Throws when the
    /// database cannot be asked for the user's text, or the accounting path fails.
    void Translate(std::exception_ptr failure);
    /// Translate, and when Translate itself fails, the failure's own text alone. Failures
    /// arriving while the dialog is open are shown one after another once it closes.
    void report(std::exception_ptr failure);

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QPushButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;
    /// The own text of the last failure shown.
    QString sMensagemTecnica;

private:
    void ProcessaContabilizacao();
    void mostraInconsistencias();
    void Copiarinformaestcnicas1Click();
    void showText(const QString &text);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QList<std::exception_ptr> pending_;
    bool reporting_ = false;
};

/// The library's one error dialog, from start-up to LibExit.
extern TF_Erro *F_Erro;

}  // namespace korva
