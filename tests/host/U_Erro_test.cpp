/*
 * Tests the error dialog that handleFailure shows through F_Erro: the user text looked up in the
 * message table versus the failure's own technical text, copying both to the clipboard, closing
 * keys, the accounting path for failures marked CTB_ONLINE, failures raised while the dialog is
 * open or on worker threads, and silence for aborts and after LibExit. ErrorDialogTest binds the
 * database in SetUp and scripts each expected dialog with answerDialog, which stores what the
 * dialog held in a Shown entry before closing it. InconsistenciesWindow stands in for the
 * inconsistencies window and records how many rows its query held when shown.
 */
#include "host/U_Erro.h"
#include "library_fixture.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QAction>
#include <QMenu>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <thread>

using namespace korva;
using namespace korva::test;

namespace {

// What the user saw of one showing of the error dialog.
struct Shown {
    // The memo's plain text: what the user read.
    QString text;
    // sMensagemTecnica: the failure's own text.
    QString technical;
    // Whether the script ran on the application's thread, for the worker-thread test.
    bool onUserInterfaceThread = false;
};

class ErrorDialogTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Every test starts bound, since the user text is looked up in the database; the unbound
        // case unbinds itself.
        bind();
    }

    /// The next modal is the error dialog: notes what it shows, then closes it with `close`
    /// (the OK button by default).
    void answerDialog(std::vector<Shown> &seen, std::function<void(TF_Erro *)> close = {})
    {
        // The script runs later, when the dialog opens, so close is copied into it while seen is
        // captured by reference and must outlive the failure that shows the dialog.
        modals.inWindow<TF_Erro>([&seen, close](TF_Erro &dialog) {
            // The dialog shown must be the global F_Erro, not another instance.
            ASSERT_EQ(&dialog, F_Erro);
            seen.push_back({dialog.Memo1->toPlainText(), dialog.sMensagemTecnica,
                            QThread::currentThread() == qApp->thread()});
            if (close)
                close(&dialog);
            else
                dialog.SpeedButton1->click();
        });
    }

    // Raises a plain Failure with the given text through the same handler used for caught
    // exceptions.
    void fail(const QString &message) { handleFailure(std::make_exception_ptr(Failure(message))); }

    // Records one pending inconsistency for company 1; the accounting path moves such rows to
    // where the window's query reads them, then empties both tables.
    void pendingInconsistency(const QString &document)
    {
        host->execute(QStringLiteral("insert into korva_fis.inconsistencia_pendente (codigo_empresa, data, especie, "
                                     "documento, descricao_erro) values (1, 46000, 'NF', '%1', 'Conta sem rateio')")
                          .arg(document));
    }
};

/// The inconsistencies window as the framework builds it: a window holding Q_Inconsistencia.
class InconsistenciesWindow : public TestWindow {
public:
    // Reset to -1 before each use so a window that never shows is told apart from one showing zero
    // rows.
    static inline int rowsShown = -1;
    InconsistenciesWindow()
    {
        auto *q = new db::Query(QStringLiteral("Data_Base"), this);
        // The accounting path needs a query under this name: a window without it fails, as one
        // test below shows.
        q->setObjectName(QStringLiteral("Q_Inconsistencia"));
        q->sql() = QStringList{QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                               QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
                               QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")};
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        // Read at the moment of showing, so a window never shown leaves the value unchanged.
        rowsShown = findChild<db::Query *>()->recordCount();
        TestWindow::showEvent(e);
    }
};

// The class name under which the accounting path looks up its window in WindowRegistry.
const QString kInconsistencies = QStringLiteral("TF_ProcessarContabilizacaoInconsistencia");

}  // namespace

// A unique-constraint failure matches the table and shows its text while the technical field keeps
// the database's own wording.
TEST_F(ErrorDialogTest, ShowsTheUsersTextAndKeepsTheFailuresOwn)
{
    std::vector<Shown> seen;
    answerDialog(seen);
    handleFailure(std::make_exception_ptr(db::Error(QStringLiteral("UNIQUE constraint failed: KORVA_PCP__LINHA.ID"))));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Registro já cadastrado."));
    EXPECT_EQ(seen[0].technical, QStringLiteral("UNIQUE constraint failed: KORVA_PCP__LINHA.ID"));

    // A failure the table does not know is shown as the database function returns it.
    answerDialog(seen);
    fail(QStringLiteral("Sequence korva.sq_x não existe!"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, QStringLiteral("Cadastro incompleto no sistema. Avise o suporte."));
}

// A table row for ORA-20001 supplies a two-line text joined by CR LF; the memo shows two lines and
// the clipboard gets the labelled shown text, a blank line, then the labelled technical text,
// every line ended by CR LF.
TEST_F(ErrorDialogTest, TechnicalInformationGoesToTheClipboardAsFiveLines)
{
    host->execute(QStringLiteral("insert into korva.mensagem_erro (id_mensagem_erro, padrao, mensagem) "
                                 "values (99, 'ORA-20001', 'Primeira linha' || char(13) || char(10) || 'Segunda linha')"));
    std::vector<Shown> seen;
    int lines = 0;
    answerDialog(seen, [&](TF_Erro *d) {
        lines = d->Memo1->document()->blockCount();
        d->Copiarinformaestcnicas1->trigger();
        d->Fechar1->trigger();
    });
    fail(QStringLiteral("ORA-20001: saldo insuficiente"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n\r\n"
                             "****** Mensagem Técnica ******\r\nORA-20001: saldo insuficiente\r\n"));

    // Closed with the button instead of the menu, with a failure that matches no table row, so
    // both parts hold the same text.
    answerDialog(seen, [](TF_Erro *d) {
        d->Copiarinformaestcnicas1->trigger();
        d->SpeedButton1->click();
    });
    fail(QStringLiteral("Falha qualquer"));
    // The copy ends with CR LF, so splitting leaves an empty last item.
    const QStringList clipboard = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(clipboard, (QStringList{QStringLiteral("****** Mensagem Exibida ******"), QStringLiteral("Falha qualquer"), QString(),
                                      QStringLiteral("****** Mensagem Técnica ******"), QStringLiteral("Falha qualquer"),
                                      QString()}));
}

// The operator reaches the copy through the text's context menu: a right click, Shift+F10
// or the menu key, each delivered as the window system delivers it.
TEST_F(ErrorDialogTest, TheTextsContextMenuCopiesTheTechnicalInformation)
{
    const struct {
        const char *name;
        std::function<void(TF_Erro &)> open;
    } ways[] = {
        {"right click",
         [](TF_Erro &d) {
             // A point inside the memo's viewport, mapped to window coordinates because the click
             // goes to the window handle.
             const QPoint at = d.Memo1->viewport()->mapTo(&d, QPoint(20, 10));
             QTest::mouseClick(d.windowHandle(), Qt::RightButton, {}, at);
         }},
        {"Shift+F10", [](TF_Erro &d) { QTest::keyClick(d.windowHandle(), Qt::Key_F10, Qt::ShiftModifier); }},
        {"menu key", [](TF_Erro &d) { QTest::keyClick(d.windowHandle(), Qt::Key_Menu); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // Cleared first so a copy left by the previous way cannot pass the check.
        QGuiApplication::clipboard()->clear();
        bool menuShown = false;
        modals.inWindow<TF_Erro>([&](TF_Erro &d) {
            d.Memo1->setFocus();
            way.open(d);
            // The menu opens through the event loop, so the test waits for it rather than checking
            // at once.
            menuShown = waitUntil([&] { return d.PopupMenu1->isVisible(); });
            if (menuShown) {
                // Clicks the copy item at its own place in the menu, as a user would.
                const QRect item = d.PopupMenu1->actionGeometry(d.Copiarinformaestcnicas1);
                QTest::mouseClick(d.PopupMenu1->windowHandle(), Qt::LeftButton, {}, item.center());
                EXPECT_TRUE(waitUntil([&] { return !d.PopupMenu1->isVisible(); }));
            }
            // Closed whether or not the menu showed, so the failure call returns and the checks
            // below report what went wrong.
            d.SpeedButton1->click();
        });
        fail(QStringLiteral("Falha qualquer"));
        EXPECT_TRUE(menuShown);
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("****** Mensagem Exibida ******\r\nFalha qualquer\r\n\r\n"
                                 "****** Mensagem Técnica ******\r\nFalha qualquer\r\n"));
    }
}

TEST_F(ErrorDialogTest, EnterOnTheTextClosesTheDialog)
{
    std::vector<Shown> seen;
    // Return sent to the memo closes the whole dialog.
    answerDialog(seen, [](TF_Erro *d) { QTest::keyClick(d->Memo1, Qt::Key_Return); });
    fail(QStringLiteral("x"));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(F_Erro->isVisible());
}

// Two pending rows and a marked failure: the inconsistencies window shows modally with both rows
// and is destroyed, the error dialog stays hidden, and both tables end empty.
TEST_F(ErrorDialogTest, AccountingFailuresShowTheirInconsistenciesOnceInsteadOfTheDialog)
{
    WindowRegistry::add(kInconsistencies, [] { return new InconsistenciesWindow; });
    InconsistenciesWindow::rowsShown = -1;
    pendingInconsistency(QStringLiteral("123"));
    pendingInconsistency(QStringLiteral("124"));
    modals.inWindow<TestWindow>({}, ModalScript::Then::Accept);
    fail(QStringLiteral("ORA-20999: CTB_ONLINE: lançamento sem conta"));
    EXPECT_EQ(InconsistenciesWindow::rowsShown, 2);
    EXPECT_EQ(TestWindow::destroyed, TestWindow::created);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), 0);
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), 0);

    // Nothing recorded: no window either.
    InconsistenciesWindow::rowsShown = -1;
    // With nothing recorded the marked failure shows neither window nor dialog: the one entry in
    // modals.asked() is the window from the first failure.
    fail(QStringLiteral("CTB_ONLINE"));
    EXPECT_EQ(InconsistenciesWindow::rowsShown, -1);
    EXPECT_EQ(modals.asked().size(), 1u);
    EXPECT_EQ(TestWindow::destroyed, TestWindow::created);
    // Unregistered so later tests see the path without the window.
    WindowRegistry::remove(kInconsistencies);
}

// With no window registered, a marked failure still moves and clears the rows and shows nothing at
// all, not even the dialog.
TEST_F(ErrorDialogTest, AccountingPathWithoutItsWindowRecordsAndClears)
{
    pendingInconsistency(QStringLiteral("200"));
    fail(QStringLiteral("Falha CTB_ONLINE"));
    EXPECT_TRUE(modals.asked().empty());
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), 0);
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), 0);
}

// Lower-case ctb_online is not the marker: the dialog shows as for any failure and the pending row
// stays.
TEST_F(ErrorDialogTest, TheMarkerIsCaseSensitive)
{
    pendingInconsistency(QStringLiteral("300"));
    std::vector<Shown> seen;
    answerDialog(seen);
    fail(QStringLiteral("falha ctb_online"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].technical, QStringLiteral("falha ctb_online"));
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), 1);
}

TEST_F(ErrorDialogTest, ClearingRunsEvenWhenTheWindowFailsThenTheFailureShowsAlone)
{
    // A window without Q_Inconsistencia fails, yet the rows are cleared, the window is destroyed,
    // and the dialog shows the original failure's text rather than the window's failure.
    WindowRegistry::add(kInconsistencies, [] { return new TestWindow; });  // without Q_Inconsistencia
    pendingInconsistency(QStringLiteral("400"));
    std::vector<Shown> seen;
    answerDialog(seen);
    fail(QStringLiteral("CTB_ONLINE: rateio"));
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("CTB_ONLINE: rateio"));
    EXPECT_EQ(TestWindow::destroyed, TestWindow::created);
    WindowRegistry::remove(kInconsistencies);
}

TEST_F(ErrorDialogTest, WithoutTheDatabaseTheFailuresOwnTextIsShown)
{
    // Unbound, the message table cannot be read, so the user text falls back to the failure's own.
    database().unbind();
    std::vector<Shown> seen;
    answerDialog(seen);
    fail(QStringLiteral("disk I/O error"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("disk I/O error"));
    EXPECT_EQ(seen[0].technical, QStringLiteral("disk I/O error"));
}

TEST_F(ErrorDialogTest, FailuresWhileTheDialogIsOpenFollowOneAfterAnother)
{
    std::vector<Shown> seen;
    answerDialog(seen, [&](TF_Erro *d) {
        // If this failure opened its dialog at once, no script would answer it yet; it is shown
        // only after the first dialog closes, in order.
        fail(QStringLiteral("segunda"));  // a timer of another window fails meanwhile
        answerDialog(seen);
        d->SpeedButton1->click();
    });
    fail(QStringLiteral("primeira"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].technical, QStringLiteral("primeira"));
    EXPECT_EQ(seen[1].technical, QStringLiteral("segunda"));
}

TEST_F(ErrorDialogTest, WorkerThreadFailuresAreShownOnTheUserInterfaceThread)
{
    std::vector<Shown> seen;
    answerDialog(seen);
    // The failure is raised on the worker, but the dialog is shown on the application's thread, so
    // the test waits for it to appear.
    std::thread worker([] { guarded([] { throw Failure(QStringLiteral("leitura da balança")); }); });
    worker.join();
    EXPECT_TRUE(waitUntil([&] { return !seen.empty(); }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].technical, QStringLiteral("leitura da balança"));
    EXPECT_TRUE(seen[0].onUserInterfaceThread);
}

TEST_F(ErrorDialogTest, AbortsAndFailuresAfterLibExitNeverReachTheDialog)
{
    // An Abort reaches the handler but shows no dialog.
    handleFailure(std::make_exception_ptr(Abort()));

    // Queued from a worker just before LibExit, handled after it: everything posted before
    // the events are processed is processed by that one call.
    std::thread worker([] { guarded([] { throw Failure(QStringLiteral("tarde demais")); }); });
    worker.join();
    LibExit();
    QApplication::processEvents();
    fail(QStringLiteral("depois do fim"));
    EXPECT_TRUE(modals.asked().empty());
    libraryStartup();  // for the fixture's own LibExit
}
