#pragma once
// The application's style, painting the same pixels for less: a window of the system shows
// about a hundred controls, all painted anew each time it opens, and most of that time goes
// into shaping the same short captions again and into stroking the same rounded frames
// again. This proxy keeps the shaped captions (laid out once, as drawText lays out a
// line) and the drawn frames, check marks and tab shapes of the common controls (pixmaps
// in QPixmapCache, keyed by everything they are drawn from) and hands everything else, and
// every case it cannot reproduce exactly, to the style it wraps.

#include <QProxyStyle>

namespace korva::ui {

class CachingStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Wraps `base` (owned; the application's style when null).
    explicit CachingStyle(QStyle *base = nullptr);

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

/// Puts the caching style around the application's style, once; an application whose look
/// comes from a style sheet, or from a style the factory cannot make again, is left as it is.
void installCachingStyle();

}  // namespace korva::ui
