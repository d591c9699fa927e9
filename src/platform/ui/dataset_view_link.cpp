/*
 * Couples a table view's current row and a query's current record in both directions. moving_ is
 * set while either side moves, so the echo from the other side is ignored. Without it, setRecNo's
 * currentChanged would call selectCurrent back, and selectCurrent's setCurrentIndex would fire
 * currentRowChanged again.
 */
#include "platform/ui/dataset_view_link.h"

#include "platform/core/failure_handler.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace korva::ui {

DatasetViewLink::DatasetViewLink(QTableView *view, db::Query *query) : QObject(view), view_(view), query_(query)
{
    connect(query, &db::Query::currentChanged, this, &DatasetViewLink::selectCurrent);
    connect(query, &db::Query::reset, this, &DatasetViewLink::selectCurrent);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (moving_ || !query_ || !query_->isActive() || !current.isValid())
                    return;
                if (current.row() == query_->recNo())
                    return;
                moving_ = true;
                const bool moved = guarded([&] { query_->setRecNo(current.row()); });
                moving_ = false;
                if (!moved)
                    selectCurrent();  // the move was refused (a post failed): stay where the query is
            });
    selectCurrent();
}

void DatasetViewLink::selectCurrent()
{
    if (!view_ || !query_ || moving_ || !view_->model())
        return;
    const int row = query_->isActive() ? query_->recNo() : -1;
    if (row < 0)
        return;
    moving_ = true;
    // The current column is kept; with none (-1) the first column is used.
    const int column = std::max(0, view_->currentIndex().column());
    view_->selectionModel()->setCurrentIndex(view_->model()->index(row, column),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    moving_ = false;
}

}  // namespace korva::ui
