/*
 * Paints each preview button picture into a transparent 24-pixel pixmap with antialiasing. It
 * wraps each picture in an icon holding two pixmaps of the same drawing: ink for the normal state
 * and grey for the disabled one. Print and exit are outlined drawings. The four page moves are
 * filled triangles, and first and last also get a bar at their far end.
 */
#include "framework/preview_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace korva {

namespace {

constexpr int kSide = 24;
const QColor kInk(0x1f, 0x3a, 0x68);      // the navy of the system's texts
const QColor kDisabled(0xa0, 0xa0, 0xa0);

// A triangle pointing left or right, its flat side at x = `base`.
QPolygonF triangle(double base, double tip)
{
    // Example: base 18, tip 9 gives points (18,5), (9,12), (18,19), a triangle pointing left.
    return QPolygonF({QPointF(base, 5), QPointF(tip, 12), QPointF(base, 19)});
}

void drawPageMove(QPainter &p, PreviewIcon kind)
{
    switch (kind) {
    case PreviewIcon::FirstPage:
        // The bar spans x 5 to 7.5, just left of the triangle's tip at 9.
        p.drawRect(QRectF(5, 5, 2.5, 14));
        p.drawPolygon(triangle(18, 9));
        break;
    case PreviewIcon::PreviousPage:
        p.drawPolygon(triangle(16, 7));
        break;
    case PreviewIcon::NextPage:
        p.drawPolygon(triangle(8, 17));
        break;
    // Any kind that is not matched above draws the last-page picture; picture sends only page
    // moves here.
    default:  // LastPage
        p.drawPolygon(triangle(6, 15));
        p.drawRect(QRectF(16.5, 5, 2.5, 14));
        break;
    }
}

void drawPrinter(QPainter &p, const QColor &ink)
{
    p.setBrush(Qt::white);
    p.setPen(QPen(ink, 1.5));
    // The paper is drawn before the body, so the body covers its lower edge. The page coming out
    // is drawn after, over the body's lower part.
    p.drawRect(QRectF(7, 3, 10, 7));                 // the paper going in
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);    // the body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 14, 10, 7));                // the page coming out
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
}

void drawExit(QPainter &p, const QColor &ink)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath door;                               // a door frame open on the right
    door.moveTo(13, 7);
    door.lineTo(13, 4);
    door.lineTo(4, 4);
    door.lineTo(4, 20);
    door.lineTo(13, 20);
    door.lineTo(13, 17);
    p.drawPath(door);
    p.drawLine(QPointF(9, 12), QPointF(20, 12));     // the way out
    p.drawPolyline(QPolygonF({QPointF(16.5, 8.5), QPointF(20, 12), QPointF(16.5, 15.5)}));
}

QPixmap picture(PreviewIcon kind, const QColor &ink)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == PreviewIcon::Print) {
        drawPrinter(p, ink);
    } else if (kind == PreviewIcon::Exit) {
        drawExit(p, ink);
    } else {
        // Page moves are filled with the ink and have no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        drawPageMove(p, kind);
    }
    return pixmap;
}

}  // namespace

QIcon previewIcon(PreviewIcon kind)
{
    QIcon icon;
    icon.addPixmap(picture(kind, kInk), QIcon::Normal);
    icon.addPixmap(picture(kind, kDisabled), QIcon::Disabled);
    return icon;
}

}  // namespace korva
