// The edit window: new, change and delete operations on the list's dataset, the closing
// question, the transactional save and its failures, the exit check run once, and the
// read-only view of users without update permission.
#include "demo_cut_windows.h"
#include "framework_fixture.h"
#include "platform/core/failure_handler.h"
#include "platform/db/error.h"
#include "framework/NumEdit.h"
#include "platform/ui/beep.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QAction>
#include <gmock/gmock.h>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace korva;
using namespace korva::test;

namespace {

// A list whose new records start empty (no defaults).
class TF_CorteSemPadrao : public TF_Corte {
protected:
    // Both hooks are emptied so a new record starts with no default values; with nothing set,
    // closing the edit window finds no change to ask about, which the first test relies on.
    void MainTableAfterInsert() override {}
    void MainTableBeforePost() override {}
};

// Fixture for every test here. It collects failures reported through the global failure handler
// instead of letting them surface, and offers helpers to show a list, drive its modal edit window
// and read a description straight from the database.
class DetailGridTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The handler is swapped in SetUp and restored in TearDown, so one test's failures never
        // reach another. Each reported exception becomes its message in `failures`, which tests
        // check for emptiness or for text such as "UNIQUE".
        previousHandler = setFailureHandler([this](std::exception_ptr e) { failures.push_back(failureMessage(e)); });
    }
    void TearDown() override
    {
        setFailureHandler(previousHandler);
        FrameworkTest::TearDown();
    }
    // ASSERT inside a helper returns only from the helper, so a window that fails to become active
    // ends this function but not the calling test body.
    static void show(TF_Corte &w) { ASSERT_TRUE(showActive(w)); }
    /// The next modal is the list's edit window: `step` runs in it and closes it.
    void inDetail(TF_Corte &w, const std::function<void(TF_CorteDetalhe &)> &step)
    {
        // The step must be registered before the click that opens the modal, so every test calls
        // inDetail first and clicks B_Novo or B_Altera afterwards. `step` is captured by value
        // because the caller's lambda argument may be gone by the time the modal opens.
        modals.inWindow<TF_CorteDetalhe>([&w, step](TF_CorteDetalhe &d) {
            // Guards against some other dialog being handled: the modal must be the list's own
            // edit window instance.
            ASSERT_EQ(&d, w.F_CorteDetalhe);
            step(d);
        });
    }
    QString description(int id)
    {
        db::Query q;
        // The id is formatted into the SQL text. An id with no row gives an empty result, and the
        // helper then returns a null QString instead of failing.
        q.sql() = QStringList{QStringLiteral("select descricao from korva_pcp.corte where id_corte = %1").arg(id)};
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }

    std::vector<QString> failures;
    FailureHandler previousHandler;
};

}  // namespace

TEST_F(DetailGridTest, ClosingANewEmptyRecordAsksNothingAndCancelsIt)
{
    TF_CorteSemPadrao w;
    show(w);
    // Taken before the insert; after closing, the count must match again, meaning the appended row
    // was discarded rather than saved.
    const int rows = w.MainTable->recordCount();
    inDetail(w, [&](TF_CorteDetalhe &d) { d.B_Sair->click(); });
    w.B_Novo->click();
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_EQ(w.MainTable->recordCount(), rows);
    EXPECT_EQ(w.MainTable->state(), db::DatasetState::Browse);
}

TEST_F(DetailGridTest, DefaultsOfANewRecordMakeTheCloseAsk)
{
    TF_Corte w;
    show(w);
    const int rows = w.MainTable->recordCount();
    inDetail(w, [&](TF_CorteDetalhe &d) { d.B_Sair->click(); });
    // Answers are queued before the click that triggers them. No discards the record, so the count
    // is unchanged and no updates stay pending.
    modals.answerMessage(QMessageBox::No);
    w.B_Novo->click();
    // Unlike the previous test, TF_Corte's insert defaults count as a change on their own, so
    // exactly one question is shown.
    EXPECT_EQ(modals.messages(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    EXPECT_EQ(w.MainTable->recordCount(), rows);
    EXPECT_FALSE(w.MainTable->updatesPending());
}

TEST_F(DetailGridTest, TypingWithoutLeavingTheFieldAsksAndYesSaves)
{
    TF_Corte w;
    show(w);
    const int id = w.MainTable->field(QStringLiteral("ID_CORTE")).asInteger();
    inDetail(w, [&](TF_CorteDetalhe &d) {
        // Passes only if the window focused its first tab field when it was shown.
        EXPECT_TRUE(d.DBEdit3->hasFocus());  // FirstTabField
        // end(false) moves the cursor to the end without selecting, so the typed text is appended
        // to the stored "Picanha", giving "Picanha Nobre".
        d.DBEdit3->end(false);
        QTest::keyClicks(d.DBEdit3, QStringLiteral(" Nobre"));
        // The field still has focus when B_Sair is clicked, so the close has to pick up the typed
        // text itself for the question to appear.
        d.B_Sair->click();
    });
    modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja gravar o registro?"));
    w.B_Altera->click();
    // Checked both in the database and in the list's dataset: the save committed and the list
    // shows the new value.
    EXPECT_EQ(description(id), QStringLiteral("Picanha Nobre"));
    EXPECT_EQ(w.MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Picanha Nobre"));
    EXPECT_FALSE(w.MainTable->updatesPending());
    EXPECT_TRUE(failures.empty());
}

TEST_F(DetailGridTest, CancelKeepsTheWindowAndTheEdit)
{
    TF_Corte w;
    show(w);
    bool stillOpen = false;
    QString typed;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        QTest::keyClicks(d.DBEdit3, QStringLiteral("X"));
        d.B_Sair->click();
        stillOpen = d.isVisible();
        typed = d.DBEdit3->text();
        d.B_Sair->click();
    });
    // The answers are consumed in order. The first close gets Cancel, which must leave the window
    // open with the typed X. The second gets No, which discards the edit, so the description stays
    // "Picanha".
    modals.answerMessage(QMessageBox::Cancel, QStringLiteral("Deseja gravar"));
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    w.B_Altera->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(typed.contains(u'X'));
    EXPECT_EQ(w.MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Picanha"));
}

TEST_F(DetailGridTest, SaveRunsOnCommitInsideTheTransaction)
{
    TF_Corte w;
    show(w);
    std::vector<std::pair<bool, bool>> commits;  // (deleting, in a transaction)
    // Each entry records whether the commit was for a delete and whether the connection was inside
    // a transaction when OnCommit ran.
    w.F_CorteDetalhe->OnCommit = [&](bool deleting) { commits.push_back({deleting, data.connection().inTransaction()}); };
    inDetail(w, [&](TF_CorteDetalhe &d) {
        QTest::keyClicks(d.DBEdit3, QStringLiteral("Capa de File"));
        d.B_Grava->click();
    });
    w.B_Novo->click();
    ASSERT_EQ(commits.size(), 1u);
    // Saving a new record gives (false, true). Afterwards the transaction is closed, so the commit
    // completed.
    EXPECT_EQ(commits[0], std::make_pair(false, true));
    EXPECT_FALSE(data.connection().inTransaction());
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte where descricao = 'Capa de File'")), 1);

    // Given mrYes as the answer, the delete asks nothing; OnCommit runs a second time, now with
    // deleting true, again inside a transaction.
    w.F_CorteDetalhe->ExcluiRegistro(*w.MainTable, false, ui::mrYes);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[1], std::make_pair(true, true));
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte where descricao = 'Capa de File'")), 0);
}

TEST_F(DetailGridTest, FailingSaveRollsBackAndKeepsTheRecordInEditMode)
{
    TF_Corte w;
    show(w);
    bool stillOpen = false;
    db::DatasetState stateAfterFailure = db::DatasetState::Inactive;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        // Id 1 already exists, so the insert breaks the unique constraint and the first save
        // fails.
        w.MainTable->field(QStringLiteral("ID_CORTE")).setAsInteger(1);  // taken: the insert fails
        QTest::keyClicks(d.DBEdit3, QStringLiteral("Duplicado"));
        d.B_Grava->click();
        stillOpen = d.isVisible();
        // Captured right after the failure; the test expects Edit, with the window still visible.
        stateAfterFailure = w.MainTable->state();
        // A free id lets the second save in the same visit succeed, which the check on
        // description(500) confirms.
        w.MainTable->field(QStringLiteral("ID_CORTE")).setAsInteger(500);
        d.B_Grava->click();
    });
    w.B_Novo->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(stateAfterFailure, db::DatasetState::Edit);
    // Exactly one failure: only the first save's error reached the handler. The transaction is no
    // longer open afterwards.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains(QLatin1String("UNIQUE"))) << failures[0].toStdString();
    EXPECT_FALSE(data.connection().inTransaction());
    EXPECT_EQ(description(500), QStringLiteral("Duplicado"));
}

TEST_F(DetailGridTest, NovoOnARecordThatFailsItsCheckStaysInEditMode)
{
    TF_Corte w;
    show(w);
    const int rows = w.MainTable->recordCount();
    db::DatasetState state = db::DatasetState::Inactive;
    int rowsDuring = 0;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        // B_Novo inside the edit window first tries to save the current new record. The check
        // refuses it and shows its own message, so the dataset stays in Insert with the extra row
        // (rows + 1).
        d.B_Novo->click();  // no description: the check refuses the record
        state = w.MainTable->state();
        rowsDuring = w.MainTable->recordCount();
        d.B_Sair->click();
    });
    // Ok answers the check's message; the following No answers the close question and discards the
    // unsaved row.
    modals.answerMessage(QMessageBox::Ok, QStringLiteral("É necessário informar a Descrição!"));
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    w.B_Novo->click();
    EXPECT_EQ(state, db::DatasetState::Insert);
    EXPECT_EQ(rowsDuring, rows + 1);
    EXPECT_TRUE(failures.empty());  // the check ends quietly after its own message
    EXPECT_FALSE(data.connection().inTransaction());
}

TEST_F(DetailGridTest, NovoSavesAndStartsTheNextRecord)
{
    TF_Corte w;
    show(w);
    int focusedOnNext = 0;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        QTest::keyClicks(d.DBEdit3, QStringLiteral("Musculo"));
        d.B_Novo->click();
        // True only if, after B_Novo, the description field is focused and empty: "Musculo" was
        // saved and a new record was started.
        focusedOnNext = d.DBEdit3->hasFocus() && d.DBEdit3->text().isEmpty();
        d.B_Sair->click();
    });
    // The close question about the second record is answered No, so only "Musculo" is saved and
    // the count is 1.
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    w.B_Novo->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte where descricao = 'Musculo'")), 1);
    EXPECT_TRUE(focusedOnNext);
}

TEST_F(DetailGridTest, ExitCheckRunsOnceOnSaveAndAFailingCheckStopsIt)
{
    TF_Corte w;
    show(w);
    int checksBeforeSave = -1;
    bool openAfterRefusal = false;
    bool focusBack = false;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        d.DBEdit2->setFocus();
        d.DBEdit2->selectAll();
        QTest::keyClicks(d.DBEdit2, QStringLiteral("9"));
        // empresaChecks counts runs of the company check. Typing alone does not run it (0 here);
        // each B_Grava click runs it once.
        checksBeforeSave = d.empresaChecks;
        d.B_Grava->click();  // company 9 does not exist
        openAfterRefusal = d.isVisible();
        // After company 9 is refused, the window stays open and focus goes back to the company
        // field for correction.
        focusBack = d.focusWidget() == d.DBEdit2;
        d.DBEdit2->selectAll();
        QTest::keyClicks(d.DBEdit2, QStringLiteral("2"));
        // Reset so the expectation of 1 counts only the second save.
        d.empresaChecks = 0;
        d.B_Grava->click();
        EXPECT_EQ(d.empresaChecks, 1);
    });
    // Ok answers the message shown when company 9 is refused.
    modals.answerMessage(QMessageBox::Ok);
    w.B_Altera->click();
    EXPECT_EQ(checksBeforeSave, 0);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusBack);
    // count() returns the first column, here the saved company code, which must be 2.
    EXPECT_EQ(count(QStringLiteral("select codigo_empresa from korva_pcp.corte where id_corte = 1")), 2);
    // After the save, the list's joined name field reflects the new company.
    EXPECT_EQ(w.MainTable->field(QStringLiteral("RAZAO_SOCIAL")).asString(), QStringLiteral("Frigodemo Filial Oeste"));
}

TEST_F(DetailGridTest, DeleteAsksOrUsesTheGivenAnswer)
{
    TF_Corte w;
    show(w);
    const int rows = count(QStringLiteral("select count(*) from korva_pcp.corte"));
    // With mrNo given, nothing is deleted. With mrYes, exactly one row goes, and neither call asks
    // a question.
    w.F_CorteDetalhe->ExcluiRegistro(*w.MainTable, false, ui::mrNo);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte")), rows);
    w.F_CorteDetalhe->ExcluiRegistro(*w.MainTable, false, ui::mrYes);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte")), rows - 1);

    // Through the button the question is asked and No keeps the count. The Exclui1 menu action
    // asks the same question, and Yes deletes a second row.
    modals.answerMessage(QMessageBox::No);
    w.B_Exclui->click();
    EXPECT_EQ(modals.messages(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte")), rows - 1);
    modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir registro?"));
    w.Exclui1->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte")), rows - 2);
}

// The question's text, caption and buttons all speak the session's language.
TEST_F(DetailGridTest, AnEnglishSessionIsAskedInEnglish)
{
    TF_Corte w;
    show(w);
    // The language is switched after the window is shown, so the question's texts must be chosen
    // at the moment it is asked.
    dispatcher.setActiveLanguage(3);
    modals.answerMessage(QMessageBox::No);
    w.B_Exclui->click();
    ASSERT_EQ(modals.asked().size(), 1u);
    const ui::ModalRecord &question = modals.asked()[0];
    EXPECT_EQ(question.text, QStringLiteral("Do you delete record?"));
    EXPECT_EQ(question.caption, QStringLiteral("Confirmation"));
    // Only Yes and No buttons, in any order.
    EXPECT_THAT(question.buttons, ::testing::UnorderedElementsAre(QStringLiteral("&Yes"), QStringLiteral("&No")));
}

TEST_F(DetailGridTest, FailingDeleteBringsTheRecordBack)
{
    TF_Corte w;
    show(w);
    const int rows = w.MainTable->recordCount();
    // OnCommit throws inside the delete's transaction. The error reaches the caller, the record is
    // back in the dataset with nothing pending, the transaction is closed, and the row still
    // exists in the database.
    w.F_CorteDetalhe->OnCommit = [](bool) { throw db::Error(QStringLiteral("lançamento contábil recusado")); };
    EXPECT_THROW(w.F_CorteDetalhe->ExcluiRegistro(*w.MainTable, false, ui::mrYes), db::Error);
    EXPECT_EQ(w.MainTable->recordCount(), rows);
    EXPECT_FALSE(w.MainTable->updatesPending());
    EXPECT_FALSE(data.connection().inTransaction());
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte where id_corte = 1")), 1);
}

TEST_F(DetailGridTest, ReadOnlyViewDisablesSavingAndANewRecordUndoesIt)
{
    // The user's rights are restricted before the windows are built, so the edit window opens
    // existing records in its read-only view.
    restrictUser(QStringLiteral("SUPERVISOR"), 0, 1, 0);
    TF_Corte w;
    TF_CorteDetalhe &d = *w.F_CorteDetalhe;
    // A child grid and an extra button are added from outside before showing. This checks that the
    // read-only view also makes the grid read-only and disables the button, and that a new record
    // undoes both.
    auto *childGrid = new ui::DatasetGrid(&d);
    childGrid->setObjectName(QStringLiteral("DBGridFilhos"));
    d.layout()->addWidget(childGrid);
    auto *ownButton = new ui::SpeedButton(QStringLiteral("B_Recalcula"), QStringLiteral("Recalcula"), {}, &d);
    d.layout()->addWidget(ownButton);
    show(w);

    struct Seen {
        bool novo, grava, sair, own, novo1, grava1, sair1, adiciona1, gridReadOnly;
    };
    auto look = [&] {
        return Seen{d.B_Novo->isEnabled(), d.B_Grava->isEnabled(), d.B_Sair->isEnabled(), ownButton->isEnabled(),
                    d.Novo1->isEnabled(), d.Grava1->isEnabled(), d.Sair1->isEnabled(), d.Adiciona1->isEnabled(),
                    childGrid->readOnly()};
    };
    Seen inView{};
    // Typing in the read-only view must not reach the record: closing asks nothing, the
    // description stays "Picanha", and the dataset returns to Browse.
    auto readOnlyVisit = [&](TF_CorteDetalhe &detail) {
        inView = look();
        QTest::keyClicks(detail.DBEdit3, QStringLiteral(" alterada"));
        detail.B_Sair->click();
    };
    inDetail(w, readOnlyVisit);
    w.B_Altera->click();
    EXPECT_FALSE(inView.novo);
    EXPECT_FALSE(inView.grava);
    EXPECT_TRUE(inView.sair);
    EXPECT_FALSE(inView.own);
    EXPECT_FALSE(inView.novo1);
    EXPECT_FALSE(inView.grava1);
    EXPECT_TRUE(inView.sair1);
    EXPECT_FALSE(inView.adiciona1);
    EXPECT_TRUE(inView.gridReadOnly);
    EXPECT_TRUE(modals.messages().isEmpty());  // nothing typed reached the record
    EXPECT_EQ(w.MainTable->field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Picanha"));
    EXPECT_EQ(w.MainTable->state(), db::DatasetState::Browse);

    // A second read-only visit keeps the states the controls had before the first one.
    inDetail(w, readOnlyVisit);
    // A second visit with nothing asserted directly. The visit opened through B_Novo below then
    // shows that controls disabled twice come back enabled, so the second visit did not record the
    // disabled states as the ones to restore.
    w.B_Altera->click();

    Seen afterNew{};
    bool firstFieldFocused = false;
    inDetail(w, [&](TF_CorteDetalhe &detail) {
        afterNew = look();
        firstFieldFocused = detail.DBEdit3->hasFocus();
        detail.B_Sair->click();  // without update permission closing asks nothing
    });
    w.B_Novo->click();
    EXPECT_TRUE(modals.messages().isEmpty());
    EXPECT_TRUE(afterNew.novo);
    EXPECT_TRUE(afterNew.grava);
    EXPECT_TRUE(afterNew.own);
    EXPECT_TRUE(afterNew.novo1);
    EXPECT_TRUE(afterNew.grava1);
    EXPECT_TRUE(afterNew.adiciona1);
    EXPECT_FALSE(afterNew.gridReadOnly);
    EXPECT_TRUE(firstFieldFocused);  // the show handler is back
}

TEST_F(DetailGridTest, AUserWhoMayNotInsertCannotStartANewRecordFromTheEditWindow)
{
    // A different restriction: the test expects B_Novo and Novo1 to be disabled while B_Grava
    // stays enabled.
    restrictUser(QStringLiteral("SUPERVISOR"), 1, 0, 0);
    TF_Corte w;
    show(w);
    const int rows = w.MainTable->recordCount();
    bool novo = true, novo1 = true, grava = false;
    int rowsAfterInsertKey = 0;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        novo = d.B_Novo->isEnabled();
        novo1 = d.Novo1->isEnabled();
        grava = d.B_Grava->isEnabled();
        // The Insert key inside a field must not start a new record either; an unchanged row count
        // shows it was blocked.
        QTest::keyClick(d.DBEdit3, Qt::Key_Insert);
        rowsAfterInsertKey = w.MainTable->recordCount();
        d.B_Sair->click();
    });
    w.B_Altera->click();
    EXPECT_FALSE(novo);
    EXPECT_FALSE(novo1);
    EXPECT_TRUE(grava);
    EXPECT_EQ(rowsAfterInsertKey, rows);
}

TEST_F(DetailGridTest, EnterMovesBetweenFieldsButStartsALineInAMemo)
{
    TF_Corte w;
    show(w);
    bool movedOn = false;
    QString memo;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        d.DBEdit3->setFocus();
        // Return in a single-line field moves focus to the next field. In the memo it inserts a
        // newline, giving "a\nb".
        QTest::keyClick(d.DBEdit3, Qt::Key_Return);
        movedOn = !d.DBEdit3->hasFocus();
        d.DBMemo1->setFocus();
        QTest::keyClicks(d.DBMemo1, QStringLiteral("a"));
        QTest::keyClick(d.DBMemo1, Qt::Key_Return);
        QTest::keyClicks(d.DBMemo1, QStringLiteral("b"));
        memo = d.DBMemo1->toPlainText();
        d.B_Sair->click();
    });
    // The memo typing changed the record, so the close asks, and No discards the change.
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
    w.B_Altera->click();
    EXPECT_TRUE(movedOn);
    EXPECT_EQ(memo, QStringLiteral("a\nb"));
}

// "Peso Médio" is a NUMBER(10,3) column: the edit window shows its three decimals and
// refuses a fourth, so what is saved is what the user saw.
TEST_F(DetailGridTest, ANumberKeepsTheDecimalsOfItsColumn)
{
    int beeps = 0;
    // Beeps are counted by replacing the handler; the previous one is kept and reinstated once the
    // window has closed.
    const auto previousBeep = ui::setBeepHandler([&] { ++beeps; });
    TF_Corte w;
    show(w);
    QString shown, typed;
    inDetail(w, [&](TF_CorteDetalhe &d) {
        shown = d.DBEdit4->text();
        d.DBEdit4->setFocus();
        d.DBEdit4->selectAll();
        // The comma is the decimal separator. "12,515122026" has nine digits after it: three are
        // accepted and six are refused, each with a beep, leaving "12,515" and beeps == 6.
        QTest::keyClicks(d.DBEdit4, QStringLiteral("12,515122026"));
        typed = d.DBEdit4->text();
        d.B_Grava->click();
    });
    w.B_Altera->click();
    ui::setBeepHandler(previousBeep);
    // The stored value is shown with the column's three decimals.
    EXPECT_EQ(shown, QStringLiteral("1,250"));
    EXPECT_EQ(typed, QStringLiteral("12,515"));
    EXPECT_EQ(beeps, 6);  // each digit past the third decimal
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.corte where id_corte = 1 and peso_medio = 12.515")), 1);
    // Column 3 of the list's grid shows the saved value with the same three decimals.
    EXPECT_EQ(w.DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("12,515"));
}
