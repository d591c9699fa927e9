// Data-aware controls: following the record, putting the dataset into edit state, writing
// on leaving with the exit check, the choice controls' values, and a post taking a change
// still in a control.
#include "platform/core/failure_handler.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/beep.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/combo_box_binding.h"
#include "platform/ui/control_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/date_edit_binding.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/lookup_combo_binding.h"
#include "platform/ui/memo_binding.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/radio_group_binding.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/text_binding.h"
#include "../support/modal_script.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

namespace {

// Every test gets two in-memory tables. The lote query has cached updates and a modify statement
// keyed on the old id, and the empresas query feeds the lookup. The line edit called other is
// added first, so a test can move the focus out of a bound control.
class FieldBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.bind(Connection::open(QStringLiteral(":memory:")));
        Connection &c = data.connection();
        c.execute(QStringLiteral("CREATE TABLE korva_pcp.lote (id NUMBER(10), descricao VARCHAR2(20), ativo VARCHAR2(1), "
                                 "tipo VARCHAR2(1), empresa NUMBER(6), validade DATE, obs VARCHAR2(200))"));
        c.execute(QStringLiteral("INSERT INTO korva_pcp.lote VALUES (1, 'Lote A', 'S', 'B', 1, TO_DATE('01/02/2024', 'DD/MM/YYYY'), 'x')"));
        c.execute(QStringLiteral("INSERT INTO korva_pcp.lote VALUES (2, 'Lote B', 'N', 'S', 2, NULL, NULL)"));
        c.execute(QStringLiteral("CREATE TABLE korva_fis.empresa (codigo NUMBER(6), nome VARCHAR2(30))"));
        c.execute(QStringLiteral("INSERT INTO korva_fis.empresa VALUES (1, 'Matriz')"));
        c.execute(QStringLiteral("INSERT INTO korva_fis.empresa VALUES (2, 'Filial')"));
        // Only descricao is written by the modify statement; the other fields change only in the
        // cached record.
        updates.modifySql = QStringList{QStringLiteral("update korva_pcp.lote set descricao = :descricao where id = :old_id")};
        lote.sql() = QStringList{QStringLiteral("select * from korva_pcp.lote order by id")};
        lote.setCachedUpdates(true);
        lote.setUpdateObject(&updates);
        lote.open();
        empresas.sql() = QStringList{QStringLiteral("select codigo, nome from korva_fis.empresa order by codigo")};
        empresas.open();

        layout = new QVBoxLayout(&window);
        other = add<QLineEdit>();
        // Beeps are counted instead of sounded. TearDown puts the previous handler back so that
        // other tests keep it.
        previousBeep = ui::setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override { ui::setBeepHandler(previousBeep); }

    template <typename W>
    W *add()
    {
        // Each control is parented to the window, which owns it and deletes it with the fixture.
        auto *w = new W(&window);
        layout->addWidget(w);
        return w;
    }
    void showWindow() { ASSERT_TRUE(test::showActive(window)); }
    // This reads the field as the dataset holds it, not what the control shows.
    QString text(const char *field) { return lote.field(QString::fromLatin1(field)).asString(); }

    Database data{QStringLiteral("Data_Base")};
    UpdateSql updates;
    Query lote;
    Query empresas;
    ui::DataSource source{&lote};
    QWidget window;
    QVBoxLayout *layout = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;
    std::function<void()> previousBeep;
    test::ModalScript modals;
};

}  // namespace

TEST_F(FieldBindingTest, EditFollowsTheRecordAndWritesOnLeavingWithItsExitCheck)
{
    auto *edit = add<QLineEdit>();
    auto *binding = new ui::LineEditBinding(edit, &source, QStringLiteral("DESCRICAO"));
    int checks = 0;
    QString seenInCheck;
    binding->setExitHandler([&] {
        ++checks;
        seenInCheck = text("DESCRICAO");
    });
    showWindow();
    EXPECT_EQ(edit->text(), QStringLiteral("Lote A"));
    // The maximum length comes from the column's VARCHAR2(20).
    EXPECT_EQ(edit->maxLength(), 20);
    lote.next();
    EXPECT_EQ(edit->text(), QStringLiteral("Lote B"));

    edit->setFocus();
    edit->selectAll();
    // The first keystroke puts the dataset into edit state, but the text reaches the field only
    // when the focus leaves.
    QTest::keyClicks(edit, QStringLiteral("Lote C"));
    EXPECT_EQ(lote.state(), DatasetState::Edit);
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("Lote B"));  // not yet: the focus is still there
    // Leaving writes the field and then runs the exit check once, so the check sees the new value
    // "Lote C".
    other->setFocus();
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("Lote C"));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(seenInCheck, QStringLiteral("Lote C"));

    // Cancel discards the written value, and the control goes back to what the record holds.
    lote.cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("Lote B"));
    EXPECT_EQ(ui::FieldBinding::of(edit), binding);
    EXPECT_EQ(ui::FieldBinding::of(other), nullptr);
}

TEST_F(FieldBindingTest, AnExitCheckThatThrowsKeepsTheFocus)
{
    auto *edit = add<QLineEdit>();
    auto *binding = new ui::LineEditBinding(edit, &source, QStringLiteral("DESCRICAO"));
    std::vector<QString> failures;
    // Failures are collected as messages instead of being shown. The previous handler is put back
    // at the end.
    const auto previous = setFailureHandler([&](std::exception_ptr e) { failures.push_back(failureMessage(e)); });
    showWindow();

    // An Abort sends the focus back without reporting anything, while the Error below sends it
    // back and is reported once. Since the focus returns later, the test waits for it rather than
    // checking at once.
    binding->setExitHandler([] { throw Abort(); });
    edit->setFocus();
    other->setFocus();
    EXPECT_TRUE(test::waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_TRUE(failures.empty());

    binding->setExitHandler([] { throw Error(QStringLiteral("Lote inválido")); });
    other->setFocus();
    EXPECT_TRUE(test::waitUntil([&] { return edit->hasFocus(); }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], QStringLiteral("Lote inválido"));

    // Taken off, the check does not run; put back, it does.
    auto check = binding->takeExitHandler();
    // With the check taken off, the focus stays where it was moved.
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
    binding->setExitHandler(check);
    EXPECT_TRUE(binding->exitHandler() != nullptr);
    setFailureHandler(previous);
}

TEST_F(FieldBindingTest, ADialogTakingTheFocusIsNoExit)
{
    auto *edit = add<QLineEdit>();
    auto *binding = new ui::LineEditBinding(edit, &source, QStringLiteral("DESCRICAO"));
    int checks = 0;
    binding->setExitHandler([&] { ++checks; });
    showWindow();
    edit->setFocus();
    // The script runs once the dialog is shown: it moves the focus into the dialog and accepts it,
    // so the count stays 0.
    QDialog dialog(&window);
    auto *inside = new QLineEdit(&dialog);
    modals.inWindow<QDialog>([&](QDialog &d) {
        inside->setFocus();
        d.accept();
    });
    ui::execModal(dialog);
    EXPECT_EQ(checks, 0);
}

TEST_F(FieldBindingTest, APostTakesAChangeStillInTheControl)
{
    auto *edit = add<QLineEdit>();
    new ui::LineEditBinding(edit, &source, QStringLiteral("DESCRICAO"));
    showWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Lote Z"));
    // The post takes the typed text even though the focus never left the control. With cached
    // updates the change stays pending rather than being written to the table.
    lote.post();
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("Lote Z"));
    EXPECT_TRUE(lote.updatesPending());
}

TEST_F(FieldBindingTest, TypingIntoAReadOnlyOrClosedDatasetIsRefused)
{
    auto *edit = add<QLineEdit>();
    new ui::LineEditBinding(edit, &source, QStringLiteral("DESCRICAO"));
    showWindow();
    // On a read-only dataset the keystroke is dropped: the text stays, the state stays Browse and
    // exactly one beep sounds. Once the dataset is closed the control is empty and typing still
    // changes nothing.
    lote.setReadOnly(true);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("Lote A"));
    EXPECT_EQ(lote.state(), DatasetState::Browse);
    EXPECT_EQ(beeps, 1);
    lote.close();
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("y"));
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(FieldBindingTest, ChoiceControlsWriteTheirValuesAtOnce)
{
    auto *box = add<QCheckBox>();
    // "S" shows as checked and "N" as unchecked. Record 1 holds S, so the box starts checked.
    new ui::CheckBoxBinding(box, &source, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("N"));
    auto *group = new ui::RadioGroup(QStringLiteral("Tipo"), {QStringLiteral("Bovino"), QStringLiteral("Suíno")}, &window);
    layout->addWidget(group);
    // The values match the buttons by position: B is button 0 and S is button 1.
    new ui::RadioGroupBinding(group, &source, QStringLiteral("TIPO"), {QStringLiteral("B"), QStringLiteral("S")});
    auto *lookup = add<QComboBox>();
    // The combo lists NOME from empresas and shows the one whose CODIGO equals the record's
    // EMPRESA, so 1 shows "Matriz".
    new ui::LookupComboBinding(lookup, &source, QStringLiteral("EMPRESA"), &empresas, QStringLiteral("CODIGO"),
                               QStringLiteral("NOME"));
    auto *combo = add<QComboBox>();
    combo->addItems({QStringLiteral("Lote A"), QStringLiteral("Lote B"), QStringLiteral("Lote Q")});
    new ui::ComboBoxBinding(combo, &source, QStringLiteral("DESCRICAO"));
    auto *label = add<QLabel>();
    new ui::TextBinding(label, &source, QStringLiteral("EMPRESA"));
    showWindow();

    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(group->itemIndex(), 0);
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Matriz"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Lote A"));
    EXPECT_EQ(label->text(), QStringLiteral("1"));

    box->click();
    EXPECT_EQ(text("ATIVO"), QStringLiteral("N"));
    group->button(1)->click();
    EXPECT_EQ(text("TIPO"), QStringLiteral("S"));
    lookup->setCurrentIndex(1);
    // Setting the index from code does not emit activated in Qt, so the test emits it to act as
    // the user's choice.
    emit lookup->activated(1);
    EXPECT_EQ(lote.field(QStringLiteral("EMPRESA")).asInteger(), 2);
    // The label bound to the same field shows the new value straight away.
    EXPECT_EQ(label->text(), QStringLiteral("2"));
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("Lote Q"));

    // Record 2 holds N, S and 2, so the controls show unchecked, the second button and "Filial".
    lote.cancel();
    lote.next();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(group->itemIndex(), 1);
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Filial"));
}

TEST_F(FieldBindingTest, DateAndMemoFollowNullsAndWriteOnLeaving)
{
    auto *date = new ui::DateEdit(&window);
    layout->addWidget(date);
    new ui::DateEditBinding(date, &source, QStringLiteral("VALIDADE"));
    auto *memo = add<QPlainTextEdit>();
    new ui::MemoBinding(memo, &source, QStringLiteral("OBS"));
    showWindow();
    EXPECT_EQ(date->date(), QDate(2024, 2, 1));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("x"));
    lote.next();
    // A NULL date leaves the date edit null, and a NULL memo leaves it empty.
    EXPECT_TRUE(date->isNull());
    EXPECT_EQ(memo->toPlainText(), QString());

    date->setFocus();
    // Changing the date with the focus in the control starts the edit. The value is written when
    // the focus moves to the memo.
    date->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(lote.state(), DatasetState::Edit);
    memo->setFocus();
    EXPECT_EQ(fromDayCount(lote.field(QStringLiteral("VALIDADE")).asDateTime()).date(), QDate(2024, 3, 15));
    QTest::keyClicks(memo, QStringLiteral("linha"));
    other->setFocus();
    EXPECT_EQ(text("OBS"), QStringLiteral("linha"));

    date->setFocus();
    date->selectAll();
    // Deleting all the text makes the field NULL once the focus leaves.
    QTest::keyClick(date, Qt::Key_Delete);
    other->setFocus();
    EXPECT_TRUE(lote.field(QStringLiteral("VALIDADE")).isNull());
}

TEST_F(FieldBindingTest, ControlsFollowTheDatasetTheirSourceIsGiven)
{
    auto *edit = add<QLineEdit>();
    // A source with no dataset leaves the control empty. Giving it empresas shows the first row's
    // NOME, and taking the dataset away empties the control again.
    ui::DataSource detached;
    new ui::LineEditBinding(edit, &detached, QStringLiteral("NOME"));
    EXPECT_EQ(edit->text(), QString());
    detached.setDataset(&empresas);
    EXPECT_EQ(edit->text(), QStringLiteral("Matriz"));
    detached.setDataset(nullptr);
    EXPECT_EQ(edit->text(), QString());
}

// A closed window catches up with its record when it is shown again, before its own show
// handling runs: a move, an edit and a dataset handed over while it was closed.
TEST_F(FieldBindingTest, AClosedWindowShowsItsRecordWhenShownAgain)
{
    struct ShowRecorder : QDialog {
        QLineEdit *edit = new QLineEdit(this);
        QCheckBox *box = new QCheckBox(this);
        QStringList seenAtShow;
        // The text and the check state are recorded after the base show handling, the point a
        // dialog's own code would see them.
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            seenAtShow << edit->text() + (box->isChecked() ? QStringLiteral("|on") : QStringLiteral("|off"));
        }
    } dialog;
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(dialog.edit);
    dialog.layout()->addWidget(dialog.box);
    ui::DataSource dialogSource{&lote};
    new ui::LineEditBinding(dialog.edit, &dialogSource, QStringLiteral("DESCRICAO"));
    new ui::CheckBoxBinding(dialog.box, &dialogSource, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("N"));

    ASSERT_TRUE(test::showActive(dialog));
    // Each hide is followed by a change made while hidden. The four shows must then record records
    // 1, 2, the edited 2 (B2 and S) and 1 again.
    dialog.hide();
    lote.next();
    dialog.show();
    dialog.hide();
    lote.edit();
    lote.field(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Lote B2"));
    lote.field(QStringLiteral("ATIVO")).setAsString(QStringLiteral("S"));
    dialog.show();
    dialog.hide();
    lote.cancel();
    dialogSource.setDataset(&empresas);
    dialogSource.setDataset(&lote);
    lote.first();
    dialog.show();
    EXPECT_EQ(dialog.seenAtShow, (QStringList{QStringLiteral("Lote A|on"), QStringLiteral("Lote B|off"),
                                              QStringLiteral("Lote B2|on"), QStringLiteral("Lote A|on")}));
    lote.next();  // shown: followed at once
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("Lote B"));
}

TEST_F(FieldBindingTest, GridColumnsTitleClicksAndReadOnly)
{
    ui::DatasetGrid grid;
    grid.setDataset(&lote);
    grid.addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 120);
    grid.addColumn(QStringLiteral("ID"), QStringLiteral("Lote"), 50);
    // A hidden column stays in the list of columns, keeping its width and title.
    grid.setColumnVisible(1, false);
    grid.show();
    ASSERT_EQ(grid.columns().size(), 2);
    EXPECT_EQ(grid.columns()[0].title, QStringLiteral("Descrição"));
    EXPECT_EQ(grid.columns()[1].width, 50);
    EXPECT_FALSE(grid.columns()[1].visible);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));

    QSignalSpy clicks(&grid, &ui::DatasetGrid::titleClicked);
    // The point (5,5) lies in the first title, which is 120 wide.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);

    // Editing a cell on row 1 first moves the dataset to that record, then writes the value there.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 0), QStringLiteral("Lote Novo")));
    EXPECT_EQ(lote.recNo(), 1);
    EXPECT_EQ(text("DESCRICAO"), QStringLiteral("Lote Novo"));
    lote.cancel();
    grid.setReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), QStringLiteral("x")));

    lote.close();
    EXPECT_EQ(grid.model()->columnCount(), 2);  // chosen columns keep their titles while closed
}

// Moving to another record repaints the rows it left and reached, with the row header's
// mark; the grid does not lay out and paint all its rows again.
TEST_F(FieldBindingTest, MovingToAnotherRecordRepaintsOnlyTheRowsInvolved)
{
    ui::DatasetGrid grid;
    grid.setDataset(&lote);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, test::kEventBoundMs));
    // Whatever the view deferred to its next turn of the event loop is done before a timer of
    // no delay started after it fires; the paints it asked for are then done at once.
    const auto settle = [] {
        bool turned = false;
        QTimer turn;
        turn.setSingleShot(true);
        QObject::connect(&turn, &QTimer::timeout, [&] { turned = true; });
        turn.start(0);
        const bool ok = test::waitUntil([&] { return turned; });
        // Update requests still queued are handled here, so their paints are finished before the
        // region is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return ok;
    };
    ASSERT_TRUE(settle());

    // The watcher adds up every region painted on the viewport and lets each paint through.
    struct PaintWatcher : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watcher;
    grid.viewport()->installEventFilter(&watcher);
    // The dataset is already on the first record, so only the move from row 0 to row 1 asks for
    // repainting.
    lote.first();
    lote.next();
    ASSERT_TRUE(settle());
    ASSERT_FALSE(watcher.painted.isEmpty());
    // The rectangle covers rows 0 and 1 across the viewport's width.
    const QRect rows(0, grid.rowViewportPosition(0), grid.viewport()->width(), grid.rowHeight(0) + grid.rowHeight(1));
    EXPECT_TRUE(watcher.painted.subtracted(rows).isEmpty())
        << "painted " << watcher.painted.boundingRect().height() << " px high, the two rows are " << rows.height();
    // Only the current row carries the mark in its header.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("▸"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QString());
}

TEST_F(FieldBindingTest, ControlGridMovesTheLivePanelWithTheCurrentRecord)
{
    ui::ControlGrid grid;
    grid.setRowHeight(30);
    grid.setDataset(&lote);
    auto *edit = new QLineEdit(grid.panel());
    // The data source is parented to the grid, which deletes it.
    new ui::LineEditBinding(edit, new ui::DataSource(&lote, &grid), QStringLiteral("DESCRICAO"));
    grid.resize(300, 240);
    grid.show();
    EXPECT_EQ(grid.panel()->y(), 0);
    // With rows 30 high, y = 45 falls in the second row, so the record number becomes 1 and the
    // panel moves to y = 30.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(100, 45));
    EXPECT_EQ(lote.recNo(), 1);
    EXPECT_EQ(grid.panel()->y(), 30);
    EXPECT_EQ(edit->text(), QStringLiteral("Lote B"));
    lote.close();
    // Closing the dataset hides the live panel.
    EXPECT_FALSE(grid.panel()->isVisible());
}
