#pragma once
// Shows a db::Query in a QTableView: one row per record, one column per field, the record
// being edited shown from its edit buffer. The model holds no data of its own; it follows
// the query's signals.

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace korva::ui {

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(db::Query *query, QObject *parent = nullptr);

    db::Query *query() const { return query_; }
    /// The header of a column; the field name until one is set.
    void setColumnTitle(int column, const QString &title);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<db::Query> query_;
    QHash<int, QString> titles_;
};

}  // namespace korva::ui
