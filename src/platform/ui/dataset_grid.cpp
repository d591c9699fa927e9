/*
 * A QTableView that builds its own DatasetTableModel and DatasetViewLink for each dataset and
 * keeps the chosen columns in chosen_ across datasets. setDataset replaces both objects and passes
 * the chosen field list to the model. applyColumnSettings reapplies titles, widths and hidden
 * flags after every model reset. Without chosen columns, hidden columns are remembered by
 * upper-cased field name in hiddenFields_.
 */
#include "platform/ui/dataset_grid.h"

#include "platform/ui/dataset_table_model.h"
#include "platform/ui/dataset_view_link.h"

#include <QHeaderView>

namespace korva::ui {

DatasetGrid::DatasetGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setTabKeyNavigation(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font's height plus 6 pixels, and Fixed mode keeps them all that height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DatasetGrid::titleClicked);
    // This also sets the edit triggers, so a new grid starts editable.
    setReadOnly(false);
}

void DatasetGrid::setDataset(db::Query *dataset)
{
    if (dataset_ == dataset)
        return;
    // The old link is tied to the old query, so it goes before the view gets another model.
    delete link_;
    link_ = nullptr;
    DatasetTableModel *old = model_;
    dataset_ = dataset;
    model_ = dataset ? new DatasetTableModel(dataset, this) : nullptr;
    setModel(model_);
    // The old model is deleted only once the view holds the new one.
    delete old;
    if (!model_)
        return;
    // Applies a read-only switch set before any dataset was given.
    model_->setEditable(!readOnly_);
    QStringList fields;
    for (const Column &c : chosen_)
        fields.append(c.fieldName);
    model_->setColumns(fields);
    // Each query reset resets the model, which rebuilds the header sections, so the column
    // settings are applied again each time.
    connect(model_, &QAbstractItemModel::modelReset, this, &DatasetGrid::applyColumnSettings);
    // Only the header sections between the old and new current rows are repainted.
    connect(model_, &DatasetTableModel::currentMarkMoved, this,
            [this](int first, int last) { verticalHeader()->headerDataChanged(Qt::Vertical, first, last); });
    link_ = new DatasetViewLink(this, dataset);
    applyColumnSettings();
}

void DatasetGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    // Before setDataset the column is only stored; setDataset hands the whole list to the model.
    chosen_.append({fieldName, title, width, true});
    if (!model_)
        return;
    QStringList fields;
    for (const Column &c : chosen_)
        fields.append(c.fieldName);
    // setColumns resets the model, and modelReset runs applyColumnSettings, so the new column gets
    // its title and width.
    model_->setColumns(fields);
}

void DatasetGrid::setColumnTitle(int column, const QString &title)
{
    if (column >= 0 && column < chosen_.size())
        chosen_[column].title = title;
    if (model_)
        model_->setColumnTitle(column, title);
}

void DatasetGrid::setColumnVisible(int column, bool visible)
{
    // A chosen column keeps its own flag, while a column of an all-fields grid is remembered by
    // field name so the flag survives a model reset.
    if (column >= 0 && column < chosen_.size())
        chosen_[column].visible = visible;
    else if (model_)
        hiddenFields_.insert(model_->fieldName(column).toUpper(), !visible);
    setColumnHidden(column, !visible);
}

void DatasetGrid::applyColumnSettings()
{
    if (!model_)
        return;
    for (int c = 0; c < chosen_.size(); ++c) {
        model_->setColumnTitle(c, chosen_[c].title);
        setColumnWidth(c, chosen_[c].width);
        setColumnHidden(c, !chosen_[c].visible);
    }
    // Only an all-fields grid uses hiddenFields_; names not stored there stay shown.
    if (chosen_.isEmpty()) {
        for (int c = 0; c < model_->columnCount(); ++c)
            setColumnHidden(c, hiddenFields_.value(model_->fieldName(c).toUpper(), false));
    }
}

QList<DatasetGrid::Column> DatasetGrid::columns() const
{
    QList<Column> all;
    // Without a model, only the chosen list is reported, with its stored widths and flags.
    const int count = model_ ? model_->columnCount() : int(chosen_.size());
    for (int c = 0; c < count; ++c) {
        // Columns past the chosen list belong to an all-fields grid and take their name and title
        // from the model.
        Column col = c < chosen_.size() ? chosen_[c] : Column{};
        if (c >= chosen_.size() && model_) {
            col.fieldName = model_->fieldName(c);
            col.title = model_->headerData(c, Qt::Horizontal).toString();
        }
        col.width = model_ ? columnWidth(c) : col.width;
        col.visible = model_ ? !isColumnHidden(c) : col.visible;
        // A hidden section reports no width: keep the chosen one.
        if (!col.visible && c < chosen_.size())
            col.width = chosen_[c].width;
        all.append(col);
    }
    return all;
}

void DatasetGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (model_)
        model_->setEditable(!readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

int DatasetGrid::selectedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void DatasetGrid::setSelectedColumn(int column)
{
    if (!model_ || !dataset_ || dataset_->recNo() < 0)
        return;
    // The current cell goes to the dataset's current record; with no current record (recNo below
    // 0) nothing moves.
    setCurrentIndex(model_->index(dataset_->recNo(), column));
}

}  // namespace korva::ui
