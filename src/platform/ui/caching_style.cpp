#include "platform/ui/caching_style.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCache>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>
#include <memory>

namespace korva::ui {

namespace {

// A caption shaped and laid out once, as QPainter::drawText lays out a single line, so that
// drawing it again only places its glyphs.
struct LaidOutText {
    QTextLayout layout;
    qreal height = 0;   // of the line, as drawText centres it
    qreal width = 0;    // natural width, as drawText bounds it
    qreal advance = 0;  // as drawText aligns it
};

// What drawText does with '&': nothing, take the markers out, or take them out and
// underline the letter after each.
enum class Mnemonics : char { Literal, Hidden, Shown };

QCache<QString, LaidOutText> &laidOutTexts()
{
    static QCache<QString, LaidOutText> cache(4000);
    return cache;
}

// The font's part of a cache key; making it is dear, and a window draws its captions in one
// or two fonts.
const QString &fontKey(const QFont &font, int dpi)
{
    static QFont lastFont;
    static int lastDpi = -1;
    static QString lastKey;
    if (lastDpi != dpi || lastFont != font || lastKey.isEmpty()) {
        lastFont = font;
        lastDpi = dpi;
        lastKey = font.key() + QLatin1Char('\x1f') + QString::number(dpi) + QLatin1Char('\x1f');
    }
    return lastKey;
}

const LaidOutText &laidOut(const QString &text, Mnemonics mnemonics, const QFont &font, int dpi)
{
    const QString key = fontKey(font, dpi) + QChar(ushort('0' + int(mnemonics))) + text;
    if (LaidOutText *found = laidOutTexts().object(key))
        return *found;
    QString shown;
    QList<QTextLayout::FormatRange> underlines;
    if (mnemonics == Mnemonics::Literal) {
        shown = text;
    } else {
        shown.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                if (++i == text.size())
                    break;
                if (text.at(i) != QLatin1Char('&') && mnemonics == Mnemonics::Shown) {
                    QTextLayout::FormatRange range;
                    range.start = int(shown.size());
                    range.length = 1;
                    range.format.setFontUnderline(true);
                    underlines.append(range);
                }
            }
            shown.append(text.at(i));
        }
    }
    auto made = std::make_unique<LaidOutText>();
    made->layout.setText(shown);
    made->layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    made->layout.setTextOption(option);
    made->layout.setCacheEnabled(true);
    made->layout.setFormats(underlines);
    made->layout.beginLayout();
    QTextLine line = made->layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    made->layout.endLayout();
    made->height = line.ascent() + line.descent();
    made->width = line.naturalTextWidth();
    made->advance = line.horizontalAdvance();
    LaidOutText &kept = *made;
    laidOutTexts().insert(key, made.release());
    return kept;
}

// Texts and painters the cached path draws exactly as drawText would: one left-to-right
// line with no tab or variant, no wrapping, a painter that only translates (the flag about
// tabs changes nothing in a text that has none).
bool drawsLikeDrawText(const QPainter &painter, int flags, const QString &text)
{
    constexpr int kHandled = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextShowMnemonic
                             | Qt::TextHideMnemonic | Qt::TextDontClip | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    if (flags & ~kHandled)
        return false;
    if (painter.layoutDirection() != Qt::LeftToRight || painter.transform().type() > QTransform::TxTranslate
        || painter.opacity() < 1.0)
        return false;
    const QFont &font = painter.font();
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar(ushort(0x9c)) || c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

// The primitives kept as pixmaps: the frames of line edits and group boxes and the marks of
// check boxes and radio buttons, drawn from their options alone. A line edit inside a combo
// or spin box is drawn by its parent's rules and left to the wrapped style.
bool cachedPrimitive(QStyle::PrimitiveElement element, const QStyleOption &option, const QWidget *widget)
{
    switch (element) {
    case QStyle::PE_PanelLineEdit:
        return qstyleoption_cast<const QStyleOptionFrame *>(&option)
               && !(widget && widget->parentWidget()
                    && (qobject_cast<const QComboBox *>(widget->parentWidget())
                        || qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())));
    case QStyle::PE_FrameGroupBox: return qstyleoption_cast<const QStyleOptionFrame *>(&option) != nullptr;
    case QStyle::PE_IndicatorCheckBox:
    case QStyle::PE_IndicatorRadioButton: return true;
    default: return false;
    }
}

// Everything a cached primitive is drawn from, as the raw bytes of a key (formatting the
// numbers as text would cost more than some of the drawings).
QString primitiveKey(int element, const QStyleOption &option, qreal dpr)
{
    enum { Element, Width, Height, State, Direction, Dpr, LineWidth, MidLineWidth, Features, Shape, PaletteLow, PaletteHigh, Count };
    qint32 key[Count] = {};
    key[Element] = element;
    key[Width] = option.rect.width();
    key[Height] = option.rect.height();
    key[State] = qint32(option.state);
    key[Direction] = qint32(option.direction);
    key[Dpr] = qint32(dpr * 100);
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option)) {
        key[LineWidth] = frame->lineWidth;
        key[MidLineWidth] = frame->midLineWidth;
        key[Features] = qint32(frame->features);
        key[Shape] = qint32(frame->frameShape);
    }
    const quint64 palette = quint64(option.palette.cacheKey());
    key[PaletteLow] = qint32(palette & 0xffffffffu);
    key[PaletteHigh] = qint32(palette >> 32);
    constexpr qsizetype kChars = qsizetype(sizeof key) / qsizetype(sizeof(QChar));
    return QStringLiteral("korva-style:") + QString(reinterpret_cast<const QChar *>(key), kChars);
}

// The option drawn at the pixmap's origin, of its own type.
template <typename Option>
void drawAtOrigin(const QProxyStyle &style, QStyle::PrimitiveElement element, const Option &option, QPainter &painter,
                  const QWidget *widget)
{
    Option moved(option);
    moved.rect.moveTo(0, 0);
    style.QProxyStyle::drawPrimitive(element, &moved, &painter, widget);
}

}  // namespace

CachingStyle::CachingStyle(QStyle *base) : QProxyStyle(base) {}

CachingStyle::CachingStyle(const QString &key) : QProxyStyle(key) {}

void CachingStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                                const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    if (!enabled || !drawsLikeDrawText(*painter, flags, text)) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QPaintDevice *device = painter->device();
    const QFont font = device ? QFont(painter->font(), device) : painter->font();
    const Mnemonics mnemonics = !text.contains(QLatin1Char('&')) ? Mnemonics::Literal
                                : (flags & Qt::TextShowMnemonic) ? Mnemonics::Shown
                                : (flags & Qt::TextHideMnemonic) ? Mnemonics::Hidden
                                                                  : Mnemonics::Literal;
    const LaidOutText &t = laidOut(text, mnemonics, font, device ? device->logicalDpiY() : 0);
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags));
    qreal y = rect.y();
    if (align & Qt::AlignBottom)
        y += rect.height() - t.height;
    else if (align & Qt::AlignVCenter)
        y += (rect.height() - t.height) / 2;
    qreal boundsX = rect.x();
    qreal lineX = rect.x();
    if (align & Qt::AlignRight) {
        boundsX += rect.width() - t.width;
        lineX += rect.width() - t.advance;
    } else if (align & Qt::AlignHCenter) {
        boundsX += (rect.width() - t.width) / 2;
        lineX += (rect.width() - t.advance) / 2;
    }
    // A caption that does not fit is clipped to its rectangle; the wrapped style does that.
    if (!(flags & Qt::TextDontClip) && !QRectF(rect).contains(QRectF(boundsX, y, t.width, t.height))) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    t.layout.lineAt(0).draw(painter, QPointF(lineX, y));
    if (textRole != QPalette::NoRole)
        painter->setPen(saved);
}

void CachingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (!option || !painter || !cachedPrimitive(element, *option, widget) || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate || painter->opacity() < 1.0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QString key = primitiveKey(int(element), *option, dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(option->rect.size() * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
            drawAtOrigin(*this, element, *frame, p, widget);
        else if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
            drawAtOrigin(*this, element, *button, p, widget);
        else
            drawAtOrigin(*this, element, *option, p, widget);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(option->rect.topLeft(), pixmap);
}

void installCachingStyle()
{
    QStyle *current = QApplication::style();
    if (!current || qobject_cast<CachingStyle *>(current) || !qApp->styleSheet().isEmpty())
        return;
    QStyle *base = QStyleFactory::create(current->name());
    if (!base)
        return;
    QApplication::setStyle(new CachingStyle(base));
}

}  // namespace korva::ui
