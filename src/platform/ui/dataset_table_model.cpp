/*
 * Exposes a db::Query as a table without copying any values: rowCount, data and headerData read
 * the query each time. The query's signals only become the model's reset, insert, remove and
 * change notices. resolveColumns maps each shown column to a query field index and runs inside a
 * model reset whenever the query or the chosen list changes. setData moves the query to the edited
 * row, enters edit state and writes the field, all inside guarded.
 */
#include "platform/ui/dataset_table_model.h"

#include "platform/core/date_time.h"
#include "platform/core/failure_handler.h"
#include "platform/db/display_text.h"

namespace korva::ui {

DatasetTableModel::DatasetTableModel(db::Query *query, QObject *parent) : QAbstractTableModel(parent), query_(query)
{
    connect(query, &db::Query::reset, this, [this] {
        beginResetModel();
        // A reset may bring other fields, so the mapping is rebuilt between begin and end and no
        // view reads a half-built one.
        resolveColumns();
        endResetModel();
    });
    connect(query, &db::Query::rowInserted, this, [this](int row) {
        // Rows hold no copies, so announcing the row is all an insert needs.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(query, &db::Query::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(query, &db::Query::rowChanged, this, [this](int row) {
        // The bound check keeps a row past the end, or any row of a closed query, from producing a
        // notice.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The row header marks the current record.
    connect(query, &db::Query::currentChanged, this, [this](int row) {
        // Example: marked_ 3 and row 7 gives currentMarkMoved(3, 7). With marked_ -1 and row 2,
        // the clamp gives 0 to 2. With no rows nothing is emitted, but marked_ still moves.
        if (row == marked_)
            return;
        const int last = rowCount() - 1;
        if (last >= 0)
            emit currentMarkMoved(std::clamp(std::min(row, marked_), 0, last), std::clamp(std::max(row, marked_), 0, last));
        marked_ = row;
    });
    resolveColumns();
}

void DatasetTableModel::setColumnTitle(int column, const QString &title)
{
    // Titles are kept by column position, so they outlive setColumns; only the header repaints,
    // with no reset.
    titles_.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetTableModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    columns_ = fieldNames;
    resolveColumns();
    endResetModel();
}

void DatasetTableModel::resolveColumns()
{
    fieldIndexes_.clear();
    if (!query_)
        return;
    // With no chosen list, every field is shown while the query is active; a closed query gives no
    // columns.
    if (columns_.isEmpty()) {
        for (int i = 0; query_->isActive() && i < query_->fieldCount(); ++i)
            fieldIndexes_.push_back(i);
        return;
    }
    for (const QString &name : columns_)
        fieldIndexes_.push_back(query_->isActive() ? query_->fieldIndex(name) : -1);
}

QString DatasetTableModel::fieldName(int column) const
{
    // A chosen column reports its listed name even when unresolved; value gives an empty string
    // past the end.
    if (!columns_.isEmpty())
        return columns_.value(column);
    const int field = fieldIndex(column);
    return field >= 0 ? query_->fieldDefs().at(size_t(field)).name : QString();
}

int DatasetTableModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < fieldIndexes_.size() ? fieldIndexes_[size_t(column)] : -1;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !query_ || !query_->isActive())
        return 0;
    return query_->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Chosen columns keep their titles while the query is closed.
    return columns_.isEmpty() ? int(fieldIndexes_.size()) : int(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !query_ || index.row() >= rowCount())
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    const db::FieldDef &def = query_->fieldDefs().at(size_t(field));
    const db::FieldType type = def.type;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The edit role gives the same formatted text, so an editor starts from what the cell
        // shows.
        return db::displayText(query_->valueAt(index.row(), field), def);
    case Qt::TextAlignmentRole:
        // Integer and Float fields are right-aligned and all others left-aligned.
        if (type == db::FieldType::Integer || type == db::FieldType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        // Only the current record's section gets the mark; every other section is blank.
        return query_ && query_->isActive() && section == query_->recNo() ? QStringLiteral("▸") : QString();
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !query_ || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title set for the column wins; otherwise the field name is shown.
    return titles_.value(section, fieldName(section));
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when the model is editable, its column resolves to a field and the
    // query is not read-only.
    if (editable_ && fieldIndex(index.column()) >= 0 && query_ && !query_->readOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldIndex(index.column());
    if (role != Qt::EditRole || !editable_ || field < 0 || !query_ || index.row() >= rowCount())
        return false;
    // Returns guarded's result, so a refused move or edit reports the write as failed.
    return guarded([&] {
        // The move comes first so the edit lands on the edited row; edit is called only from
        // Browse, as Edit or Insert already has a buffer.
        if (query_->recNo() != index.row())
            query_->setRecNo(index.row());
        if (query_->state() == db::DatasetState::Browse)
            query_->edit();
        // The value is written as text; the field does any conversion to its own type.
        query_->field(field).setValue(db::Value(value.toString()));
    });
}

}  // namespace korva::ui
