#pragma once
// Keeps a table view's current row and its query's current record together, both ways:
// clicking a row moves the query, moving the query selects the row.

#include "platform/db/query.h"

#include <QObject>
#include <QPointer>

class QTableView;

namespace korva::ui {

class DatasetViewLink : public QObject {
    Q_OBJECT
public:
    /// The view must show a model over the same query.
    DatasetViewLink(QTableView *view, db::Query *query);

private:
    void selectCurrent();

    QPointer<QTableView> view_;
    QPointer<db::Query> query_;
    bool moving_ = false;
};

}  // namespace korva::ui
