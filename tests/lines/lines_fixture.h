#pragma once
// What the line registry's widget tests share: a copy of the demo plant (made once per
// suite) bound as "Data_Base" with the session's user (KORVA) and the registry's program,
// the translation dispatcher, the script that answers the modal windows, and helpers to
// open a line in the detail window.

#include "framework/C_PesquisaGlobal5.h"
#include "host/database_helpers.h"
#include "hostdb/demo_lines.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "lines/U_LinhaProducao.h"
#include "lines/U_LinhaProducaoDetalhe.h"
#include "lines/common/field_lookup.h"
#include "platform/core/failure_handler.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/translation_dispatcher.h"
#include "../support/demo_plant_copy.h"
#include "../support/modal_script.h"
#include "../support/temp_database.h"
#include "../support/sql_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {

class LinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DemoPlantCopy::createPristine(); }
    static void TearDownTestSuite() { DemoPlantCopy::removePristine(); }

    void SetUp() override
    {
        hostdb::HostSession::reset();
        hostdb::HostSession::setProgram(QString::fromLatin1(hostdb::kLinesProgram));
        ASSERT_TRUE(DemoPlantCopy::copyTo(file));
        data.bind(hostdb::openHostDatabase(file.path()));
        ui::TranslationDispatcher::setMain(&dispatcher);
        previousHandler = setFailureHandler([this](std::exception_ptr e) { failures.push_back(failureMessage(e)); });
    }
    void TearDown() override
    {
        list.reset();
        TF_PesquisaGlobal5::releaseShared();
        setFailureHandler(previousHandler);
        ui::TranslationDispatcher::setMain(nullptr);
        hostdb::HostSession::reset();
    }

    /// The list window, shown and active.
    TF_LinhaProducao &showList()
    {
        list = std::make_unique<TF_LinhaProducao>();
        list->show();
        QApplication::setActiveWindow(list.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(list.get(), kEventBoundMs));
        return *list;
    }
    /// The line's row made current in the list (of the active lines).
    void selectLine(int id)
    {
        ASSERT_TRUE(list->MainTable->locate(QStringLiteral("ID_LINHA_PRODUCAO"), db::Value::int32(id))) << id;
    }
    /// Opens line `id` in the detail window and runs `step` in it; the step closes it.
    void inLine(int id, const std::function<void(TF_LinhaProducaoDetalhe &)> &step)
    {
        if (!list)
            showList();
        selectLine(id);
        modals.inWindow<TF_LinhaProducaoDetalhe>(step);
        list->B_Altera->click();
    }
    /// Opens a new line in the detail window and runs `step` in it.
    void inNewLine(const std::function<void(TF_LinhaProducaoDetalhe &)> &step)
    {
        if (!list)
            showList();
        modals.inWindow<TF_LinhaProducaoDetalhe>(step);
        list->B_Novo->click();
    }
    /// Closes the detail window, answering the question about unsaved changes with `answer`.
    void closeAnswering(TF_LinhaProducaoDetalhe &d, QMessageBox::StandardButton answer)
    {
        modals.answerMessage(answer, QStringLiteral("Deseja gravar"));
        d.B_Sair->click();
    }
    /// Closes the detail window without saving: the question comes only when the line holds
    /// changes.
    void closeDiscarding(TF_LinhaProducaoDetalhe &d)
    {
        if (d.MainTable->updatesPending() || RegistroAlterado(d.MainTable))
            modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
        d.B_Sair->click();
    }

    /// Types into an edit and leaves it for `next`, as a user does (the exit check runs).
    static void typeAndLeave(QLineEdit *edit, const QString &text, QWidget *next)
    {
        // The user comes back to the window (a lookup dialog may have been active last).
        QApplication::setActiveWindow(edit->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window(), kEventBoundMs));
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([edit] { return edit->hasFocus(); }));
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        next->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    /// A field of the line being edited.
    static db::Field field(TF_LinhaProducaoDetalhe &d, const char *column)
    {
        return d.MainTable->field(QString::fromLatin1(column));
    }
    static void set(TF_LinhaProducaoDetalhe &d, const char *column, const db::Value &value)
    {
        FieldLookup::store(*d.MainTable, QString::fromLatin1(column), value);
    }

    int count(const QString &sql) { return int(firstValue(sql).toInt64()); }
    db::Value value(const QString &sql) { return firstValue(sql); }
    void exec(const QString &sql) { runSql(sql); }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;
    ModalScript modals;
    std::unique_ptr<TF_LinhaProducao> list;
    std::vector<QString> failures;
    FailureHandler previousHandler;
};

}  // namespace korva::test
