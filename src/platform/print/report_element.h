#pragma once
// What a band of a banded report holds: labels, data texts, pictures, lines and system
// data (print date and time, page number). Positions and sizes are screen pixels
// (96 per inch) inside the band, as report layouts are drawn; the report scales them to
// the device it prints on. Every element has an object name, so code finds it by name.

#include "platform/core/date_time.h"
#include "platform/db/query.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class QPainter;

namespace korva::print {

class ReportBand;

enum class Alignment { Left, Right, Center };

/// Where and what an element is printed for: the band's rectangle on the page, the
/// record of a detail band, the page.
struct PaintContext {
    QRectF band;
    int record = -1;
    int page = 1;
    int pageCount = 1;
    DayCount printedAt = 0;
};

class ReportElement : public QObject {
    Q_OBJECT
public:
    ReportBand *band() const;

    int left() const { return left_; }
    void setLeft(int left) { left_ = left; }
    int top() const { return top_; }
    void setTop(int top) { top_ = top; }
    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }
    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }
    int right() const { return left_ + width_; }

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    /// Placed by its alignment against the band's edges instead of at `left`.
    bool alignToBand() const { return alignToBand_; }
    void setAlignToBand(bool on) { alignToBand_ = on; }
    /// Sized to its text (else the text is cut at the element's width).
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// The font; its point size is taken at 96 pixels per inch, as on the screen.
    QFont font() const { return font_; }
    void setFont(const QFont &font) { font_ = font; }

    /// The band height the element needs for a record: 0 unless it stretches (word-wrapped
    /// text grows the band to fit).
    virtual int neededHeight(const PaintContext &context) const;
    void paint(QPainter &painter, const PaintContext &context) const;
    /// The text printed (empty for pictures and lines).
    virtual QString text(const PaintContext &context) const;

protected:
    ReportElement(ReportBand *band, const QString &name);
    virtual void paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const;
    QFont deviceFont() const;
    QRectF area(const PaintContext &context) const;

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 65;
    int height_ = 17;
    Alignment alignment_ = Alignment::Left;
    bool alignToBand_ = false;
    bool autoSize_ = false;
    bool transparent_ = true;
    bool enabled_ = true;
    int tag_ = 0;
    QFont font_;
};

/// A fixed text.
class ReportLabel : public ReportElement {
    Q_OBJECT
public:
    ReportLabel(ReportBand *band, const QString &name, const QString &caption = {});
    QString caption() const { return caption_; }
    void setCaption(const QString &caption) { caption_ = caption; }

protected:
    QString text(const PaintContext &context) const override;

private:
    QString caption_;
};

/// A field of the report's current record; with word wrap the band stretches to the text.
class ReportDBText : public ReportElement {
    Q_OBJECT
public:
    ReportDBText(ReportBand *band, const QString &name, db::Query *dataset = nullptr, const QString &fieldName = {});
    db::Query *dataset() const { return dataset_; }
    void setDataset(db::Query *dataset) { dataset_ = dataset; }
    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString &fieldName) { fieldName_ = fieldName; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    int neededHeight(const PaintContext &context) const override;

protected:
    QString text(const PaintContext &context) const override;
    void paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const override;

private:
    QPointer<db::Query> dataset_;
    QString fieldName_;
    bool wordWrap_ = false;
};

/// A picture, stretched to the element's size when asked to.
class ReportImage : public ReportElement {
    Q_OBJECT
public:
    ReportImage(ReportBand *band, const QString &name);
    QImage picture() const { return picture_; }
    void setPicture(const QImage &picture) { picture_ = picture; }
    void setStretch(bool on) { stretch_ = on; }

protected:
    void paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const override;

private:
    QImage picture_;
    bool stretch_ = false;
};

/// A horizontal line across the band, at the element's top.
class ReportShape : public ReportElement {
    Q_OBJECT
public:
    ReportShape(ReportBand *band, const QString &name);

protected:
    void paintContent(QPainter &painter, const QRectF &area, const PaintContext &context) const override;
};

/// The print date and time, or the page number.
class ReportSysData : public ReportElement {
    Q_OBJECT
public:
    enum class Data { DateTime, PageNumber };
    ReportSysData(ReportBand *band, const QString &name, Data data);
    Data data() const { return data_; }

protected:
    QString text(const PaintContext &context) const override;

private:
    Data data_;
};

}  // namespace korva::print
