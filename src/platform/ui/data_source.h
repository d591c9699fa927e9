#pragma once
// The link between data-aware controls and the dataset they show. A window binds its
// controls to a data source once; the dataset behind it may change later (an edit window
// works on whatever query its caller hands it), and every bound control follows.

#include "platform/db/query.h"

#include <QObject>
#include <QPointer>

namespace korva::ui {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(db::Query *dataset = nullptr, QObject *parent = nullptr);

    db::Query *dataset() const { return dataset_; }
    void setDataset(db::Query *dataset);

signals:
    void datasetChanged(korva::db::Query *dataset);

private:
    QPointer<db::Query> dataset_;
};

}  // namespace korva::ui
