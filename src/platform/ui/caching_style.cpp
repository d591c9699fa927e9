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
#include <QThread>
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

// The drawings kept as pixmaps, drawn from their options alone: the frames of line edits
// and group boxes, the marks of check boxes and radio buttons, the shapes of tabs; a style
// strokes them with rounded, smoothed lines, dearer than blending a kept pixmap (measured),
// up to a size past which the pixmaps would crowd the cache. A line edit inside a combo or
// spin box is drawn by its parent's rules and left to the wrapped style.
constexpr int kLargestCachedArea = 512 * 512;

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

// Everything a cached drawing is made from, as the raw bytes of a key (formatting the
// numbers as text would cost more than some of the drawings).
QString drawingKey(int kind, const QStyleOption &option, qreal dpr)
{
    enum { Kind, Width, Height, State, Direction, Dpr, PaletteLow, PaletteHigh, A, B, C, D, E, F, Count };
    qint32 key[Count] = {};
    key[Kind] = kind;
    key[Width] = option.rect.width();
    key[Height] = option.rect.height();
    key[State] = qint32(option.state);
    key[Direction] = qint32(option.direction);
    key[Dpr] = qint32(dpr * 100);
    const quint64 palette = quint64(option.palette.cacheKey());
    key[PaletteLow] = qint32(palette & 0xffffffffu);
    key[PaletteHigh] = qint32(palette >> 32);
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option)) {
        key[A] = frame->lineWidth;
        key[B] = frame->midLineWidth;
        key[C] = qint32(frame->features);
        key[D] = qint32(frame->frameShape);
    } else if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(&option)) {
        key[A] = qint32(tab->shape);
        key[B] = qint32(tab->position);
        key[C] = qint32(tab->selectedPosition);
        key[D] = qint32(tab->cornerWidgets);
        key[E] = qint32(tab->features);
        key[F] = tab->documentMode ? 1 : 0;
    }
    constexpr qsizetype kChars = qsizetype(sizeof key) / qsizetype(sizeof(QChar));
    return QStringLiteral("korva-style:") + QString(reinterpret_cast<const QChar *>(key), kChars);
}

// A style draws some shapes a little past the option's rectangle; the pixmap keeps a margin.
constexpr int kMargin = 4;

// Draws through a pixmap kept for this kind of drawing and this option: `draw` paints the
// look with the rectangle moved to the origin, on a painter whose origin is inside the margin.
template <typename Draw>
void drawCached(QPainter &painter, const QStyleOption &option, int kind, Draw draw)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QString key = drawingKey(kind, option, dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap((option.rect.size() + QSize(2 * kMargin, 2 * kMargin)) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.translate(kMargin, kMargin);
        draw(p);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(option.rect.topLeft() - QPoint(kMargin, kMargin), pixmap);
}

// The caches belong to the user-interface thread (pixmaps may only be made there); a
// drawing in another thread goes to the wrapped style.
bool onUserInterfaceThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool cacheableOn(const QPainter &painter, const QStyleOption &option)
{
    return onUserInterfaceThread() && !option.rect.isEmpty() && option.rect.width() * option.rect.height() <= kLargestCachedArea
           && painter.transform().type() <= QTransform::TxTranslate && painter.opacity() >= 1.0;
}

// The option, of its own type, with its rectangle at the origin.
template <typename Option>
Option atOrigin(const Option &option)
{
    Option moved(option);
    moved.rect.moveTo(0, 0);
    return moved;
}

}  // namespace

CachingStyle::CachingStyle(QStyle *base) : QProxyStyle(base) {}

void CachingStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                                const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    if (!enabled || !onUserInterfaceThread() || !drawsLikeDrawText(*painter, flags, text)) {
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
    if (!option || !painter || !cachedPrimitive(element, *option, widget) || !cacheableOn(*painter, *option)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    drawCached(*painter, *option, int(element), [&](QPainter &p) {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            const QStyleOptionFrame moved = atOrigin(*frame);
            QProxyStyle::drawPrimitive(element, &moved, &p, widget);
        } else if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            const QStyleOptionButton moved = atOrigin(*button);
            QProxyStyle::drawPrimitive(element, &moved, &p, widget);
        } else {
            const QStyleOption moved = atOrigin(*option);
            QProxyStyle::drawPrimitive(element, &moved, &p, widget);
        }
    });
}

void CachingStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *tab = element == CE_TabBarTabShape ? qstyleoption_cast<const QStyleOptionTab *>(option) : nullptr;
    if (!tab || !painter || !cacheableOn(*painter, *option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Kinds of drawings: primitives by their number, controls past them.
    drawCached(*painter, *option, int(PE_CustomBase) + int(element), [&](QPainter &p) {
        const QStyleOptionTab moved = atOrigin(*tab);
        QProxyStyle::drawControl(element, &moved, &p, widget);
    });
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
