/*
 * Paints the elements of a report band. Each element works out its rectangle from its own position
 * and size and the band rectangle in the PaintContext, fills it white unless it is transparent,
 * and then hands the drawing to its kind's paintContent. Text elements share one drawing path that
 * asks the virtual text() for what to print: a label gives its caption, a data text gives a field
 * of one record of its query, and system data gives the page number or the print time. A
 * word-wrapped data text reports the band height it needs through neededHeight and draws into a
 * rectangle stretched to that height. Fonts are turned into pixel sizes at 96 dpi before anything
 * is measured or drawn.
 */
#include "platform/print/report_element.h"

#include "platform/db/display_text.h"
#include "platform/print/report_band.h"

#include <QFontMetricsF>
#include <QPainter>

namespace korva::print {

namespace {

// Left, and any value outside the enum, end at AlignLeft.
Qt::Alignment qtAlignment(Alignment a)
{
    switch (a) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

}  // namespace

// The element becomes a QObject child of the band, which is what band() casts back and what makes
// the band delete it. The default font is Sans Serif at 9 points.
ReportElement::ReportElement(ReportBand *band, const QString &name) : QObject(band)
{
    setObjectName(name);
    font_.setFamily(QStringLiteral("Sans Serif"));
    font_.setPointSizeF(9);
}

ReportBand *ReportElement::band() const
{
    // This holds only while the parent is still the ReportBand given to the constructor.
    return static_cast<ReportBand *>(parent());
}

QFont ReportElement::deviceFont() const
{
    // Report units are screen pixels: a point size becomes the pixel size it has at 96 dpi.
    QFont f = font_;
    // The pixel size replaces the point size; for example, 9 pt × 96 / 72 = 12 px.
    f.setPixelSize(qRound(font_.pointSizeF() * 96.0 / 72.0));
    return f;
}

QString ReportElement::text(const PaintContext &) const
{
    return {};
}

int ReportElement::neededHeight(const PaintContext &) const
{
    return 0;  // the band keeps its height; what reaches beyond it is cut
}

QRectF ReportElement::area(const PaintContext &context) const
{
    double width = width_;
    // An auto-sized element is as wide as its text's advance plus 2 px; an empty text keeps the
    // set width.
    if (autoSize_) {
        const QString t = text(context);
        if (!t.isEmpty())
            width = QFontMetricsF(deviceFont()).horizontalAdvance(t) + 2;
    }
    double x = left_;
    // Band alignment ignores left_. With a band 600 wide and an element 65 wide, Right gives x =
    // 535, Center gives 267.5 and Left gives 0, all measured from the band's left edge.
    if (alignToBand_) {
        const double bandWidth = context.band.width();
        x = alignment_ == Alignment::Right    ? bandWidth - width
            : alignment_ == Alignment::Center ? (bandWidth - width) / 2
                                              : 0;
    }
    // The height is always the element's own height, whatever the alignment or the auto size.
    return QRectF(context.band.left() + x, context.band.top() + top_, width, height_);
}

void ReportElement::paint(QPainter &painter, const PaintContext &context) const
{
    // A disabled element draws nothing, not even its white background.
    if (!enabled_)
        return;
    const QRectF r = area(context);
    // Save and restore keep the font, pen and render hints that paintContent sets from reaching
    // the next element.
    painter.save();
    if (!transparent_)
        painter.fillRect(r, Qt::white);
    paintContent(painter, r, context);
    painter.restore();
}

void ReportElement::paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const
{
    painter.setFont(deviceFont());
    painter.setPen(Qt::black);
    painter.drawText(area, int(qtAlignment(alignment_) | Qt::AlignTop | Qt::TextSingleLine), text(context));
}

ReportLabel::ReportLabel(ReportBand *band, const QString &name, const QString &caption)
    : ReportElement(band, name), caption_(caption)
{
}

QString ReportLabel::text(const PaintContext &) const
{
    return caption_;
}

ReportDBText::ReportDBText(ReportBand *band, const QString &name, db::Query *dataset, const QString &fieldName)
    : ReportElement(band, name), dataset_(dataset), fieldName_(fieldName)
{
}

QString ReportDBText::text(const PaintContext &context) const
{
    // Gives empty text when there is no query (the QPointer is null once the query is deleted),
    // when the query is inactive, or when the record lies outside 0..recordCount-1, such as the
    // default record of -1.
    if (!dataset_ || !dataset_->isActive() || context.record < 0 || context.record >= dataset_->recordCount())
        return {};
    // The field is looked up by name on every call, and an unknown name prints nothing.
    const int field = dataset_->fieldIndex(fieldName_);
    if (field < 0)
        return {};
    return db::displayText(dataset_->valueAt(context.record, field), dataset_->fieldDefs().at(size_t(field)));
}

int ReportDBText::neededHeight(const PaintContext &context) const
{
    // Without word wrap the base answer of 0 applies, so the band keeps its height.
    if (!wordWrap_)
        return ReportElement::neededHeight(context);
    // The text is measured at the element's width with a nearly unbounded height. For example,
    // with top 4, height 17 and three wrapped lines of 15 px (45 px), the result is 4 + max(17,
    // 45) = 49.
    const QRectF bounds = QFontMetricsF(deviceFont())
                              .boundingRect(QRectF(0, 0, width(), 1e6), Qt::TextWordWrap, text(context));
    return top() + std::max(height(), int(std::ceil(bounds.height())));
}

void ReportDBText::paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const
{
    if (!wordWrap_) {
        ReportElement::paintContent(painter, area, context);
        return;
    }
    painter.setFont(deviceFont());
    painter.setPen(Qt::black);
    QRectF stretched = area;
    // The height becomes max(height, text height), so wrapped lines below the set height are still
    // drawn. This path always aligns left and ignores alignment_.
    stretched.setHeight(neededHeight(context) - top());
    painter.drawText(stretched, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text(context));
}

ReportImage::ReportImage(ReportBand *band, const QString &name) : ReportElement(band, name)
{
}

void ReportImage::paintContent(QPainter &painter, const QRectF &area, const PaintContext &) const
{
    // A null picture leaves only what paint already filled.
    if (picture_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretch_) {
        painter.drawImage(area, picture_);
        return;
    }
    // For example, a 200×100 picture in a 65×17 area is drawn 34×17 at the area's top-left.
    const QSizeF size = QSizeF(picture_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(area.topLeft(), size), picture_);
}

ReportShape::ReportShape(ReportBand *band, const QString &name) : ReportElement(band, name)
{
    // A line needs only one pixel of height.
    setHeight(1);
}

void ReportShape::paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const
{
    painter.setPen(QPen(Qt::black, 1));
    // The line spans the whole band, from its left to its right edge, whatever left_ and width_
    // are; only top_ places it.
    painter.drawLine(QPointF(context.band.left(), area.top()), QPointF(context.band.right(), area.top()));
}

ReportSysData::ReportSysData(ReportBand *band, const QString &name, Data data) : ReportElement(band, name), data_(data)
{
}

QString ReportSysData::text(const PaintContext &context) const
{
    // Any value other than PageNumber prints the print time, formatted by formatDateTime with a
    // fixed pattern.
    if (data_ == Data::PageNumber)
        return QString::number(context.page);
    return formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), context.printedAt);
}

}  // namespace korva::print
