#pragma once
// A banded report (the platform's report library): A4 pages with margins, a page header,
// a column header, one detail band per record of its dataset and a page footer. Layouts
// are drawn in screen pixels (96 per inch); the report scales them to the device.
// It prints on any paged device: a printer (paper, or the preview's printer) or a PDF file.
//
//   report.setDataset(&query);
//   report.exportPdf(QStringLiteral("/tmp/lista.pdf"));

#include "platform/core/date_time.h"
#include "platform/db/query.h"
#include "platform/print/report_band.h"

#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace korva::print {

class BandedReport : public QObject {
    Q_OBJECT
public:
    explicit BandedReport(QObject *parent = nullptr);

    /// The caption of the report's preview and the PDF document title.
    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    /// Margins in millimetres (left, top, right, bottom).
    void setMargins(const QMarginsF &margins) { margins_ = margins; }
    QPageLayout pageLayout() const;
    /// Width and height of the area inside the margins, in report pixels.
    int bandWidth() const;
    int pageHeight() const;

    db::Query *dataset() const { return dataset_; }
    void setDataset(db::Query *dataset) { dataset_ = dataset; }
    /// Prints the headers and footer also when the dataset has no record.
    void setPrintIfEmpty(bool on) { printIfEmpty_ = on; }

    ReportBand *addBand(const QString &name, BandType type, int height);
    QList<ReportBand *> bands() const;

    /// Runs before every print run.
    std::function<void()> beforePrint;

    /// Lays the report out on the device's pages and paints them (the device takes the
    /// report's page layout). Returns the number of pages.
    int render(QPagedPaintDevice *device);
    /// Writes the report to a PDF file. Throws korva::Failure when it cannot be written (as
    /// render does when the device cannot be painted on).
    void exportPdf(const QString &path);
    /// The pages the last render produced.
    int pageCount() const { return pageCount_; }

private:
    struct Page {
        int firstRecord = 0;
        int endRecord = 0;  // one past the last
    };
    std::vector<Page> paginate(const std::vector<int> &detailHeights) const;
    int bandHeight(BandType type) const;
    void paintBands(QPainter &painter, BandType type, double &y, int record, int pageNumber) const;

    QString title_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    QPointer<db::Query> dataset_;
    bool printIfEmpty_ = true;
    int pageCount_ = 0;
    DayCount printedAt_ = 0;
};

}  // namespace korva::print
