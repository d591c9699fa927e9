#pragma once
// The demo plant bound under "Data_Base", as the library sees the host's database after
// binding, with the session context and clocks back to their defaults afterwards.

#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "platform/core/date_time.h"
#include "platform/db/database.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/query.h"
#include "../support/temp_database.h"
#include "../support/sql_rows.h"

#include <gtest/gtest.h>

namespace korva::test {

class DemoPlantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostdb::HostSession::reset();
        data.bind(hostdb::createDemoPlant(file.path()));
    }
    void TearDown() override
    {
        hostdb::HostSession::reset();
        db::setServerClock({});
        setLocalClock({});
    }

    /// Runs a statement on the bound connection.
    int exec(const QString &sql) { return runSql(sql); }
    /// The first column of the first row of a select, Null when there is none.
    db::Value scalar(const QString &sql) { return firstValue(sql); }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
};

}  // namespace korva::test
