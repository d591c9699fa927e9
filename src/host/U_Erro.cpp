/*
 * Builds the error dialog and the path that carries unhandled failures to it. A handler from
 * exceptionHandler moves each failure onto its relay's thread and calls showThroughDialog. That
 * passes it to F_Erro->report, which queues failures and shows them one at a time through
 * Translate. Translate asks the database for the user's text, or takes the accounting path when
 * the marker appears. F_Erro is the global these steps share, and pending_ and reporting_ keep
 * nested reports from opening a second dialog.
 */
#include "host/U_Erro.h"

#include "host/window_registry.h"
#include "platform/db/query.h"
#include "platform/ui/modal_window.h"

#include <QAction>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <memory>

namespace korva {

// Null until start-up creates the dialog and again after LibExit; showThroughDialog checks it on
// every failure.
TF_Erro *F_Erro = nullptr;

namespace {

const QString kAccountingMarker = QStringLiteral("CTB_ONLINE");
const QString kInconsistenciesWindow = QStringLiteral("TF_ProcessarContabilizacaoInconsistencia");

// Runs one PL/SQL block on the "Data_Base" connection, with a query of its own for each call.
void runBlock(const QString &block)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.sql() = QStringList{block};
    q.execSql();
}

// With no dialog the failure only goes to the debug log, so a failure before start-up or after
// LibExit is not lost silently.
void showThroughDialog(std::exception_ptr failure)
{
    if (F_Erro)
        F_Erro->report(failure);
    else
        qWarning().noquote() << "Unhandled failure:" << failureMessage(failure);
}

}  // namespace

// A fixed-size frameless dialog: the background image covers the whole area, and the text, symbol
// and button sit over it at fixed positions.
TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowIcon(QIcon(QStringLiteral(":/host/korva.png")));
    setFixedSize(479, 208);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(QPixmap(QStringLiteral(":/host/erro_fundo.png")));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(QPixmap(QStringLiteral(":/host/erro_simbolo.png")));

    const QColor navy(Qt::darkBlue);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, navy);
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);
    // A custom menu policy makes a right click emit customContextMenuRequested, which the slot
    // below turns into PopupMenu1. The event filter does the same for the keyboard.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->installEventFilter(this);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette button = SpeedButton1->palette();
    button.setColor(QPalette::ButtonText, navy);
    SpeedButton1->setPalette(button);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { done(QDialog::Accepted); }); });
    connect(Fechar1, &QAction::triggered, this, [this] { guarded([this] { done(QDialog::Accepted); }); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { guarded([this] { Copiarinformaestcnicas1Click(); }); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { guarded([&] { PopupMenu1->popup(Memo1->mapToGlobal(at)); }); });
}

FailureHandler TF_Erro::exceptionHandler()
{
    // Queued calls to the dialog go through this relay. Deleting it (when the last handler
    // holding it goes) drops what it still has queued, so nothing reaches the dialog after
    // the handler has been removed.
    std::shared_ptr<QObject> relay(new QObject, [](QObject *o) {
        // A QObject must be deleted on its own thread, so the last holder on another thread only
        // schedules the deletion there.
        if (QThread::currentThread() == o->thread())
            delete o;
        else
            o->deleteLater();
    });
    // Each copy of the handler holds the relay, which lives until the last copy goes. On the
    // relay's thread the failure is shown at once. From any other thread it is queued with the
    // relay as context, so Qt drops it if the relay is deleted first.
    return [relay](std::exception_ptr failure) {
        if (QThread::currentThread() == relay->thread())
            showThroughDialog(failure);
        else
            QMetaObject::invokeMethod(relay.get(), [failure] { showThroughDialog(failure); }, Qt::QueuedConnection);
    };
}

void TF_Erro::report(std::exception_ptr failure)
{
    // Appending before the check lets a failure that arrives during the modal loop wait its turn.
    // If B arrives while A is shown, B is queued and this call returns; the loop takes B after A's
    // dialog closes.
    pending_.append(failure);
    if (reporting_)
        return;
    reporting_ = true;
    while (!pending_.isEmpty()) {
        const std::exception_ptr next = pending_.takeFirst();
        try {
            Translate(next);
        } catch (...) {
            // The user's text cannot be had (the connection is gone, the message function
            // is missing): the failure's own text is shown instead.
            qWarning().noquote() << "The error dialog could not translate a failure:"
                                 << failureMessage(std::current_exception());
            // The failure's own text becomes the technical text and the shown text alike, so
            // "Copiar informações técnicas" still has something to copy.
            sMensagemTecnica = failureMessage(next);
            showText(sMensagemTecnica);
            ui::execModal(*this);
        }
    }
    reporting_ = false;
}

void TF_Erro::Translate(std::exception_ptr failure)
{
    const QString message = failureMessage(failure);
    // The match is case-sensitive: a message containing "ctb_online" in lower case takes the
    // normal path.
    if (message.contains(kAccountingMarker, Qt::CaseSensitive)) {
        ProcessaContabilizacao();
        return;
    }
    // The technical text is stored before the database call, so it holds this failure even when
    // the call throws.
    sMensagemTecnica = message;
    {
        db::Query q(QStringLiteral("Data_Base"));
        // The user's text comes from the database function, with the failure's text bound to :1.
        q.sql() = QStringList{QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")};
        q.param(QStringLiteral("1")).setAsString(message);
        q.open();
        // The braces end the query before the dialog waits, so no query is held open while the
        // user reads.
        showText(q.field(QStringLiteral("mensagem")).asString());
    }
    ui::execModal(*this);
}

// A failed accounting run: its inconsistencies are recorded, shown once when there are
// any, and cleared.
void TF_Erro::ProcessaContabilizacao()
{
    runBlock(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
             + QStringLiteral("END;"));
    // A failure while showing is held until the clearing block has run, then passed on. If
    // recording fails, nothing is cleared.
    std::exception_ptr showing;
    try {
        mostraInconsistencias();
    } catch (...) {
        showing = std::current_exception();
    }
    runBlock(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
             + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    if (showing)
        std::rethrow_exception(showing);
}

void TF_Erro::mostraInconsistencias()
{
    // The window arrives with the form framework; until it is registered there is nothing
    // to show.
    if (!WindowRegistry::contains(kInconsistenciesWindow))
        return;
    // The window is destroyed on leaving, whether it was shown or not.
    std::unique_ptr<QWidget> window(WindowRegistry::create(kInconsistenciesWindow));
    auto *inconsistencies = window->findChild<db::Query *>(QStringLiteral("Q_Inconsistencia"));
    if (!inconsistencies)
        throw Failure(QStringLiteral("A janela %1 não tem a consulta Q_Inconsistencia.").arg(kInconsistenciesWindow));
    // Closing and opening again runs the query on the rows just recorded.
    inconsistencies->close();
    inconsistencies->open();
    if (inconsistencies->recordCount() > 0)
        ui::execModal(*window);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    const QString crlf = QStringLiteral("\r\n");
    QString shown = Memo1->toPlainText();
    // The text widget separates lines with \n; both sections of the clipboard use CR LF.
    shown.replace(u'\n', crlf);
    QGuiApplication::clipboard()->setText(QStringLiteral("****** Mensagem Exibida ******") + crlf + shown + crlf + crlf
                                          + QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica
                                          + crlf);
}

void TF_Erro::showText(const QString &text)
{
    // CR LF is replaced before lone CR: "a\r\nb\rc" becomes "a\nb\nc", while the other order would
    // turn CR LF into two line breaks.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    Memo1->setPlainText(lines);
}

// Enter on the text closes the dialog, as the menu's "Fechar" does. The menu key and
// Shift+F10 open the text's menu at the caret, as a right click opens it at the mouse.
bool TF_Erro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
        // Only Shift alone counts, so Ctrl+Shift+F10 goes on to the base filter.
        const bool shiftF10 = key == Qt::Key_F10 && keyEvent->modifiers() == Qt::ShiftModifier;
        if (key == Qt::Key_Menu || shiftF10) {
            // The point is in the text's own coordinates; the connected slot maps it to global
            // before showing the menu.
            emit Memo1->customContextMenuRequested(Memo1->cursorRect().bottomLeft());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace korva
