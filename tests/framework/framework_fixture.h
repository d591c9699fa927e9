#pragma once
// What the framework's widget tests share: the demo plant bound as "Data_Base" with the
// session's user and program set, the translation dispatcher, and the script that answers
// the test's modal windows and message boxes.

#include "hostdb/demo_framework.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "../support/modal_script.h"
#include "../support/temp_database.h"
#include "../support/sql_rows.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace korva::test {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostdb::HostSession::reset();
        hostdb::HostSession::setProgram(QString::fromLatin1(hostdb::kDemoCutProgram));
        data.bind(hostdb::createDemoPlant(file.path()));
        ui::TranslationDispatcher::setMain(&dispatcher);
    }
    void TearDown() override
    {
        ui::TranslationDispatcher::setMain(nullptr);
        hostdb::HostSession::reset();
    }

    /// Rows of a statement on the plant database.
    int count(const QString &sql) { return int(firstValue(sql).toInt64()); }
    void exec(const QString &sql) { runSql(sql); }
    void restrictUser(const QString &user, int noInsert, int noUpdate, int noDelete)
    {
        hostdb::HostSession::setUser(user);
        exec(QStringLiteral("delete from korva.permissao_programa where usuario = '%1' and programa = 'F_CORTE'").arg(user));
        exec(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                            "values ('%1', 'F_CORTE', %2, %3, %4)")
                 .arg(user)
                 .arg(noInsert)
                 .arg(noUpdate)
                 .arg(noDelete));
    }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;
    ModalScript modals;
};

}  // namespace korva::test
