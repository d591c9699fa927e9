#pragma once
// The data grid of the system's windows: a table view over a dataset, with chosen columns
// (field, title, width, visible), a read-only switch, the selected column, and a signal
// for a click on a column title. Hidden columns stay columns: a listing still sees them.
//
//   DBGrid1 = new ui::DatasetGrid(this);
//   DBGrid1->setDataset(MainTable);
//   DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);

#include "platform/db/query.h"

#include <QList>
#include <QPointer>
#include <QTableView>

namespace korva::ui {

class DatasetTableModel;
class DatasetViewLink;

class DatasetGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString fieldName;
        QString title;
        int width = 64;
        bool visible = true;
    };

    explicit DatasetGrid(QWidget *parent = nullptr);

    /// Shows a dataset; the columns chosen so far are kept.
    void setDataset(db::Query *dataset);
    db::Query *dataset() const { return dataset_; }
    DatasetTableModel *datasetModel() const { return model_; }

    /// Adds a column (until the first is added, the grid shows every field of the dataset).
    void addColumn(const QString &fieldName, const QString &title, int width = 64);
    void setColumnTitle(int column, const QString &title);
    void setColumnVisible(int column, bool visible);
    /// Every column, hidden ones included, with the width it has now.
    QList<Column> columns() const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    /// The column of the current cell (-1 when none) and moving it.
    int selectedColumn() const;
    void setSelectedColumn(int column);

signals:
    /// A click on the title of a column.
    void titleClicked(int column);

private:
    void applyColumnSettings();

    QPointer<db::Query> dataset_;
    DatasetTableModel *model_ = nullptr;
    DatasetViewLink *link_ = nullptr;
    QList<Column> chosen_;
    QHash<QString, bool> hiddenFields_;  // visibility of the columns of an all-fields grid, by field
    bool readOnly_ = false;
};

}  // namespace korva::ui
