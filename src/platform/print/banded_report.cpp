/*
 * Lays the report's bands out on A4 pages and paints them on a paged device. render() runs the
 * beforePrint hooks, measures each record's detail height, and hands those heights to paginate(),
 * which splits the records into pages. Each page then gets the page header, column header and
 * details from the top, with the footer anchored at the bottom. All sizes are report pixels at 96
 * per inch: they are converted from the millimetre layout here and scaled to the device resolution
 * when painting.
 */
#include "platform/print/banded_report.h"

#include "platform/core/failure_handler.h"
#include "platform/print/report_element.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace korva::print {

namespace {
// 96 / 25.4 is about 3.78 pixels per millimetre.
constexpr double kPixelsPerMillimetre = 96.0 / 25.4;
}

BandedReport::BandedReport(QObject *parent) : QObject(parent)
{
}

QPageLayout BandedReport::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation_, margins_, QPageLayout::Millimeter);
}

int BandedReport::bandWidth() const
{
    // A4 portrait with 10 mm margins leaves 190 mm, so 190 × 3.78 ≈ 718 pixels; pageHeight gives
    // 277 mm ≈ 1047 pixels.
    return qRound(pageLayout().paintRect(QPageLayout::Millimeter).width() * kPixelsPerMillimetre);
}

int BandedReport::pageHeight() const
{
    return qRound(pageLayout().paintRect(QPageLayout::Millimeter).height() * kPixelsPerMillimetre);
}

ReportBand *BandedReport::addBand(const QString &name, BandType type, int height)
{
    // The band's constructor makes the report its QObject parent, so the report owns and deletes
    // it.
    return new ReportBand(this, name, type, height);
}

QList<ReportBand *> BandedReport::bands() const
{
    // Only direct children count, which are the bands added through addBand.
    return findChildren<ReportBand *>(QString(), Qt::FindDirectChildrenOnly);
}

int BandedReport::bandHeight(BandType type) const
{
    int height = 0;
    for (const ReportBand *b : bands()) {
        // Disabled bands add nothing; a detail band's growth is not counted here.
        if (b->type() == type && b->enabled())
            height += b->height();
    }
    return height;
}

std::vector<BandedReport::Page> BandedReport::paginate(const std::vector<int> &detailHeights) const
{
    // The height left for details; for example 1047 − 40 − 20 − 30 = 957.
    const int available = pageHeight() - bandHeight(BandType::PageHeader) - bandHeight(BandType::ColumnHeader)
                          - bandHeight(BandType::PageFooter);
    std::vector<Page> pages;
    Page page;
    int used = 0;
    for (int r = 0; r < int(detailHeights.size()); ++r) {
        // A page always takes at least one record, even one taller than the page.
        if (used > 0 && used + detailHeights[size_t(r)] > available) {
            page.endRecord = r;
            pages.push_back(page);
            page = Page{r, r};
            used = 0;
        }
        used += detailHeights[size_t(r)];
    }
    page.endRecord = int(detailHeights.size());
    // An empty dataset yields one page without records only when printIfEmpty_ is set; otherwise
    // no page at all.
    if (page.endRecord > page.firstRecord || (pages.empty() && printIfEmpty_))
        pages.push_back(page);
    return pages;
}

void BandedReport::paintBands(QPainter &painter, BandType type, double &y, int record, int pageNumber) const
{
    for (const ReportBand *band : bands()) {
        if (band->type() != type || !band->enabled())
            continue;
        PaintContext context;
        context.record = record;
        context.page = pageNumber;
        context.pageCount = pageCount_;
        context.printedAt = printedAt_;
        int height = band->height();
        // Detail bands grow to their tallest element's needs and never shrink below their set
        // height; other bands keep their fixed height.
        if (type == BandType::Detail) {
            for (const ReportElement *e : band->elements())
                height = std::max(height, e->neededHeight(context));
        }
        context.band = QRectF(0, y, bandWidth(), height);
        for (const ReportElement *e : band->elements())
            e->paint(painter, context);
        // Advancing y through the reference places the next band directly below.
        y += height;
    }
}

int BandedReport::render(QPagedPaintDevice *device)
{
    if (beforePrint)
        beforePrint();
    // Hooks run before measuring, so they can still change bands and their heights.
    for (ReportBand *band : bands()) {
        if (band->beforePrint)
            band->beforePrint();
    }
    // Taken once per run, so every page shows the same print time.
    printedAt_ = localNow();
    // With no dataset (or one already destroyed, through the QPointer) or an inactive one, there
    // are no records.
    const int records = dataset_ && dataset_->isActive() ? dataset_->recordCount() : 0;
    std::vector<int> detailHeights;
    detailHeights.reserve(size_t(records));
    for (int r = 0; r < records; ++r) {
        int height = 0;
        for (const ReportBand *band : bands()) {
            if (band->type() != BandType::Detail || !band->enabled())
                continue;
            PaintContext context;
            context.record = r;
            int bandHeight = band->height();
            // Uses the same growth rule as paintBands, so pagination matches what is painted.
            for (const ReportElement *e : band->elements())
                bandHeight = std::max(bandHeight, e->neededHeight(context));
            height += bandHeight;
        }
        detailHeights.push_back(height);
    }
    const std::vector<Page> pages = paginate(detailHeights);
    // Set before painting so elements can print "page N of M".
    pageCount_ = int(pages.size());
    // With no pages, the device is never started or touched.
    if (pages.empty())
        return 0;

    device->setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(device))
        throw Failure(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    // Maps report pixels onto the device: a 300 dpi PDF scales by 3.125.
    painter.scale(device->logicalDpiX() / 96.0, device->logicalDpiY() / 96.0);
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            device->newPage();
        const Page &page = pages[p];
        const int number = int(p) + 1;
        double y = 0;
        paintBands(painter, BandType::PageHeader, y, -1, number);
        paintBands(painter, BandType::ColumnHeader, y, -1, number);
        for (int r = page.firstRecord; r < page.endRecord; ++r)
            paintBands(painter, BandType::Detail, y, r, number);
        // The footer sits at the bottom of the paint area wherever the details ended.
        double footer = pageHeight() - bandHeight(BandType::PageFooter);
        paintBands(painter, BandType::PageFooter, footer, -1, number);
    }
    painter.end();
    return pageCount_;
}

void BandedReport::exportPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("KORVA - Sistemas Corporativos"));
    render(&writer);
}

}  // namespace korva::print
