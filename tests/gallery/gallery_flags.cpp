/*
 * Draws a rough 64-pixel-square flag for a country code with QPainter and returns it encoded as
 * PNG. galleryFlagPng makes a transparent ARGB image, lets draw choose a design by exact code
 * match, adds a white sheen fading down from the top, and saves the result into a byte array. draw
 * builds its designs from shared helpers for weighted stripes, Nordic crosses, five-pointed stars
 * and the Union corner, and any code it does not list gets a plain grey square. Every helper draws
 * in the fixed 0..side coordinate space.
 */
#include "gallery_flags.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The hard-coded coordinates in draw and nordicCross assume this size of 64.
constexpr int side = 64;

// Without weights every band is equally wide; with weights there must be one per colour, since w
// is indexed once for each colour. Example: weights {1, 2, 1} on 64 px give bands of 16, 32 and
// 16.
void stripes(QPainter &p, Qt::Orientation orientation, std::initializer_list<QColor> colours,
    std::initializer_list<int> weights = {})
{
    const int count = int(colours.size());
    int total = 0;
    std::vector<int> w;
    if (weights.size() == 0)
        w.assign(count, 1);
    else
        w.assign(weights.begin(), weights.end());
    for (int x : w)
        total += x;
    double at = 0;
    int i = 0;
    for (const QColor &c : colours) {
        // Sizes stay fractional, so three equal bands are about 21.33 px each. The extra 0.5 px on
        // each band overlaps the next one, which then paints over it, so no antialiased seam shows
        // between bands.
        const double size = side * double(w[i++]) / total;
        const QRectF band = orientation == Qt::Horizontal ? QRectF(0, at, side, size + 0.5)
                                                          : QRectF(at, 0, size + 0.5, side);
        p.fillRect(band, c);
        at += size;
    }
}

void nordicCross(QPainter &p, QColor field, QColor cross)
{
    p.fillRect(QRect(0, 0, side, side), field);
    // The vertical bar (x 18 to 28) sits toward the hoist, and the horizontal bar runs from y 27
    // to 37.
    p.fillRect(QRect(18, 0, 10, side), cross);
    p.fillRect(QRect(0, 27, side, 10), cross);
}

void star(QPainter &p, QPointF centre, double radius, QColor colour)
{
    QPainterPath path;
    // Ten vertices alternate between the outer radius and 0.4 times the radius. They start
    // straight up at −π/2 and step 36° each time, with the first vertex a moveTo and the rest
    // lineTo.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.4 : radius;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(r * std::cos(a), r * std::sin(a));
        i ? path.lineTo(point) : path.moveTo(point);
    }
    path.closeSubpath();
    p.fillPath(path, colour);
}

void union_(QPainter &p, QRectF box)
{
    // The clip keeps the wide diagonal pens inside the box, and save/restore undoes the clip and
    // the pen afterwards. The drawing order is white diagonals (pen 20% of the width), red
    // diagonals (7%), then a white cross 24% wide and a red cross 14% wide, each painted over the
    // last.
    p.save();
    p.setClipRect(box);
    p.fillRect(box, QColor("#012169"));
    p.setPen(QPen(Qt::white, box.width() * 0.2));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    p.setPen(QPen(QColor("#c8102e"), box.width() * 0.07));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    const QPointF c = box.center();
    p.fillRect(
        QRectF(c.x() - box.width() * 0.12, box.top(), box.width() * 0.24, box.height()), Qt::white);
    p.fillRect(QRectF(box.left(), c.y() - box.height() * 0.12, box.width(), box.height() * 0.24),
        Qt::white);
    p.fillRect(QRectF(c.x() - box.width() * 0.07, box.top(), box.width() * 0.14, box.height()),
        QColor("#c8102e"));
    p.fillRect(QRectF(box.left(), c.y() - box.height() * 0.07, box.width(), box.height() * 0.14),
        QColor("#c8102e"));
    p.restore();
}

void draw(QPainter &p, const QString &code)
{
    const QColor red("#d52b1e"), white("#ffffff"), blue("#0033a0"), yellow("#ffc400"),
        green("#009246");
    // Codes are compared exactly and are case-sensitive, so "es" falls through to the grey
    // default.
    if (code == "ES")
        stripes(p, Qt::Horizontal, {QColor("#aa151b"), yellow, QColor("#aa151b")}, {1, 2, 1});
    else if (code == "FR")
        stripes(p, Qt::Vertical, {QColor("#0055a4"), white, QColor("#ef4135")});
    else if (code == "IT")
        stripes(p, Qt::Vertical, {green, white, QColor("#ce2b37")});
    else if (code == "NL")
        stripes(p, Qt::Horizontal, {QColor("#ae1c28"), white, QColor("#21468b")});
    else if (code == "DE")
        stripes(p, Qt::Horizontal, {Qt::black, QColor("#dd0000"), QColor("#ffce00")});
    else if (code == "PL")
        stripes(p, Qt::Horizontal, {white, QColor("#dc143c")});
    else if (code == "SG") {
        stripes(p, Qt::Horizontal, {QColor("#ef3340"), white});
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        // The crescent comes from a white disc partly covered by a red disc set 4 px to the right.
        p.drawEllipse(QPointF(17, 16), 9, 9);
        p.setBrush(QColor("#ef3340"));
        p.drawEllipse(QPointF(21, 16), 8, 8);
    } else if (code == "SE")
        nordicCross(p, QColor("#006aa7"), QColor("#fecc00"));
    else if (code == "DK")
        nordicCross(p, QColor("#c8102e"), white);
    else if (code == "CH") {
        p.fillRect(QRect(0, 0, side, side), QColor("#da291c"));
        p.fillRect(QRect(26, 12, 12, 40), white);
        p.fillRect(QRect(12, 26, 40, 12), white);
    } else if (code == "JP") {
        p.fillRect(QRect(0, 0, side, side), white);
        p.setBrush(QColor("#bc002d"));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(32, 32), 16, 16);
    } else if (code == "KR") {
        p.fillRect(QRect(0, 0, side, side), white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#cd2e3a"));
        // drawPie angles are in sixteenths of a degree: 0 to 180*16 is the upper half, and the
        // second call fills the lower half.
        p.drawPie(QRectF(18, 18, 28, 28), 0, 180 * 16);
        p.setBrush(QColor("#0047a0"));
        p.drawPie(QRectF(18, 18, 28, 28), 180 * 16, 180 * 16);
        p.setBrush(Qt::black);
        for (const QPointF at : {QPointF(9, 10), QPointF(55, 10), QPointF(9, 54), QPointF(55, 54)})
            p.drawRect(QRectF(at - QPointF(5, 4), QSizeF(10, 8)));
    } else if (code == "VN") {
        p.fillRect(QRect(0, 0, side, side), QColor("#da251d"));
        star(p, QPointF(32, 33), 17, QColor("#ffcd00"));
    } else if (code == "US") {
        // Thirteen stripes of 64/13 ≈ 4.92 px each, alternating starting with red; the canton
        // below covers the top seven stripes.
        for (int i = 0; i < 13; ++i)
            p.fillRect(QRectF(0, i * side / 13.0, side, side / 13.0 + 0.5),
                i % 2 ? white : QColor("#b22234"));
        p.fillRect(QRectF(0, 0, 28, 7 * side / 13.0), QColor("#3c3b6e"));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // A 4 x 4 grid of small dots stands in for the stars.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.drawEllipse(QPointF(4 + x * 6.5, 4 + y * 8), 1.3, 1.3);
    } else if (code == "GB") {
        union_(p, QRectF(0, 0, side, side));
    } else if (code == "AU" || code == "NZ") {
        p.fillRect(QRect(0, 0, side, side), QColor("#012169"));
        // The Union fills the top-left 32 x 32 quarter; the two codes differ only in star colour
        // and in the one extra large star.
        union_(p, QRectF(0, 0, 32, 32));
        const QColor starColour = code == "AU" ? white : QColor("#c8102e");
        for (const QPointF at :
            {QPointF(48, 14), QPointF(40, 32), QPointF(56, 30), QPointF(48, 52)})
            star(p, at, 5, starColour);
        if (code == "AU")
            star(p, QPointF(16, 48), 8, white);
    } else if (code == "BR") {
        p.fillRect(QRect(0, 0, side, side), QColor("#009c3b"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#ffdf00"));
        p.drawPolygon(
            QPolygonF({QPointF(32, 8), QPointF(58, 32), QPointF(32, 56), QPointF(6, 32)}));
        p.setBrush(QColor("#002776"));
        p.drawEllipse(QPointF(32, 32), 12, 12);
    } else if (code == "CA") {
        stripes(p, Qt::Vertical, {QColor("#d80621"), white, QColor("#d80621")}, {1, 2, 1});
        star(p, QPointF(32, 32), 12, QColor("#d80621"));
    } else {
        p.fillRect(QRect(0, 0, side, side), Qt::gray);
    }
}
} // namespace

QByteArray galleryFlagPng(const QString &countryCode)
{
    // The transparent fill leaves any area that a design does not paint clear.
    QImage flag(side, side, QImage::Format_ARGB32_Premultiplied);
    flag.fill(Qt::transparent);
    {
        QPainter painter(&flag);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, countryCode);
        // A little shine across the top.
        QLinearGradient shine(0, 0, 0, side);
        // Alpha falls from 70 at the top to 0 halfway down; the gradient pads past its last stop,
        // so the lower half is left unchanged.
        shine.setColorAt(0, QColor(255, 255, 255, 70));
        shine.setColorAt(0.5, QColor(255, 255, 255, 0));
        painter.fillRect(QRect(0, 0, side, side), shine);
    }
    QByteArray bytes;
    // QBuffer writes the PNG encoding straight into bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flag.save(&buffer, "PNG");
    return bytes;
}
