/*
 * A band is a QObject child of its report that holds a type and height; its elements are its
 * direct children.
 */
#include "platform/print/report_band.h"

#include "platform/print/report_element.h"

namespace korva::print {

ReportBand::ReportBand(QObject *report, const QString &name, BandType type, int height)
    : QObject(report), type_(type), height_(height)
{
    setObjectName(name);
}

QList<ReportElement *> ReportBand::elements() const
{
    return findChildren<ReportElement *>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace korva::print
