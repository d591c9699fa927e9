/*
 * Holds the bound controls' dataset; setDataset announces only a real change, so handing over the
 * same query twice reattaches nothing.
 */
#include "platform/ui/data_source.h"

namespace korva::ui {

DataSource::DataSource(db::Query *dataset, QObject *parent) : QObject(parent), dataset_(dataset)
{
}

void DataSource::setDataset(db::Query *dataset)
{
    if (dataset_ == dataset)
        return;
    dataset_ = dataset;
    emit datasetChanged(dataset);
}

}  // namespace korva::ui
