#include "platform/ui/dataset_table_model.h"

#include "platform/core/date_time.h"

namespace korva::ui {

DatasetTableModel::DatasetTableModel(db::Query *query, QObject *parent) : QAbstractTableModel(parent), query_(query)
{
    connect(query, &db::Query::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(query, &db::Query::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(query, &db::Query::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(query, &db::Query::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetTableModel::setColumnTitle(int column, const QString &title)
{
    titles_.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !query_ || !query_->isActive())
        return 0;
    return query_->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !query_ || !query_->isActive())
        return 0;
    return query_->fieldCount();
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !query_ || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const db::FieldType type = query_->fieldDefs().at(size_t(index.column())).type;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const db::Value v = query_->valueAt(index.row(), index.column());
        if (v.isNull())
            return QString();
        if (type == db::FieldType::Blob)
            return QStringLiteral("(BLOB)");
        return v.toText();
    }
    case Qt::TextAlignmentRole:
        if (type == db::FieldType::Integer || type == db::FieldType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !query_ || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.value(section, query_->fieldDefs().at(size_t(section)).name);
}

}  // namespace korva::ui
