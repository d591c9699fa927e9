#pragma once
// Shows a db::Query in a QTableView: one row per record, one column per field (or per
// field of a chosen list), the record being edited shown from its edit buffer, the current
// record marked in the row header. The model
// holds no data of its own; it follows the query's signals. When editable, a cell's new
// text goes to the dataset (which enters edit state) and from there to the field.

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace korva::ui {

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(db::Query *query, QObject *parent = nullptr);

    db::Query *query() const { return query_; }
    /// The header of a column; the field name until one is set.
    void setColumnTitle(int column, const QString &title);
    /// Shows these fields, in this order (an empty list: every field of the query).
    void setColumns(const QStringList &fieldNames);
    /// The field shown in a column ("" for a column past the end).
    QString fieldName(int column) const;
    /// The query's field index behind a column, -1 when the query has no such field.
    int fieldIndex(int column) const;
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    /// The mark of the current record moved between these rows of the row header. A change
    /// of header data would make the views lay out and paint every row again; only the
    /// header's sections between them need painting.
    void currentMarkMoved(int first, int last);

private:
    void resolveColumns();

    QPointer<db::Query> query_;
    QHash<int, QString> titles_;
    QStringList columns_;
    std::vector<int> fieldIndexes_;  // per shown column, resolved whenever the query is reset
    bool editable_ = false;
    int marked_ = -1;  // the row the header marks as current
};

}  // namespace korva::ui
