/*
 * Checks the table model over a query with cached updates: it shows the query's rows and columns,
 * gives a NUMBER(8,2) value two decimals and right alignment, and follows append, cancel and close
 * as they happen. With a view link added, the view's current row and the query's record number
 * move together from either side. Each test gets a fresh in-memory table of three rows, so counts
 * start at 3.
 */
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dataset_table_model.h"
#include "platform/ui/dataset_view_link.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

namespace {

class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection is in memory, so each test builds and fills its table again from nothing.
        data.bind(Connection::open(QStringLiteral(":memory:")));
        data.connection().execute(QStringLiteral("CREATE TABLE korva_pcp.linha (id NUMBER(10), descricao VARCHAR2(40), peso NUMBER(8,2))"));
        for (int i = 1; i <= 3; ++i)
            data.connection().execute(QStringLiteral("INSERT INTO korva_pcp.linha VALUES (%1, 'Linha %1', %1.5)").arg(i));
        query.sql() = QStringList{QStringLiteral("select * from korva_pcp.linha order by id")};
        query.setCachedUpdates(true);
        // The update object is set before open, so that rows appended and edited in a test have
        // somewhere to be written.
        query.setUpdateObject(&updates);
        query.open();
    }
    Database data{QStringLiteral("Data_Base")};
    UpdateSql updates;
    Query query;
};

}  // namespace

TEST_F(DatasetModelTest, ShowsRowsAndFollowsChanges)
{
    ui::DatasetTableModel model(&query);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
    // The comma is the decimal separator the model uses. The stored 1.5 gains a trailing zero from
    // the column's scale of 2.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("1,50"));  // NUMBER(8,2): two decimals
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // The appended row counts at once, before any post. Cancel at the next step drops it again,
    // taking the count from 4 back to 3.
    query.append();
    EXPECT_EQ(model.rowCount(), 4);
    query.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Nova"));
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QStringLiteral("Nova"));  // shown while still being typed
    query.cancel();
    EXPECT_EQ(model.rowCount(), 3);
    query.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DatasetModelTest, ViewAndQueryShareTheCurrentRecord)
{
    QTableView view;
    ui::DatasetTableModel model(&query);
    view.setModel(&model);
    ui::DatasetViewLink link(&view, &query);
    // Just making the link puts the view on the query's current record, with no move needed.
    EXPECT_EQ(view.currentIndex().row(), 0);

    query.next();
    EXPECT_EQ(view.currentIndex().row(), 1);

    view.setCurrentIndex(model.index(2, 1));
    // The record number counts from 0 like the view's rows: row 2 is the third record, whose id is
    // 3.
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(query.field(QStringLiteral("id")).asInteger(), 3);
}
