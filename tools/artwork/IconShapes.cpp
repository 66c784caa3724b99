/*
 * Describes icons as a list of flat rounded rectangles on a 256-unit square and renders one list
 * two ways: as SVG text and as a raster image of any size. Circle makes a square box whose corner
 * radius is half its side. IconSvg checks for that shape to write a circle element instead of a
 * rect, while IconImage needs no such check because a fully rounded square already paints as a
 * circle. Later shapes in a list are drawn over earlier ones.
 */
#include "IconShapes.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// The side of the drawing square that every shape coordinate refers to.
constexpr qreal Units = 256;

IconShape Circle(qreal cx, qreal cy, qreal r, const char *colour)
{
    return {QRectF(cx - r, cy - r, 2 * r, 2 * r), r, QColor(QLatin1StringView(colour))};
}

QByteArray Number(qreal value)
{
    // Six significant digits keep the SVG short: 128 + 57*cos(pi/4) = 168.3050865... is written as
    // "168.305".
    return QByteArray::number(value, 'g', 6);
}

} // namespace

QList<IconShape> QuenorIcon()
{
    QList<IconShape> shapes = {
        {QRectF(12, 12, 232, 232), 44, QColor(0x1d, 0x4f, 0x8a)},
        Circle(128, 128, 86, "#dbe8f5"),
    };
    // Eight vials round the carousel, reagents of two colours in turn.
    for (int k = 0; k < 8; ++k) {
        // The eight vials sit 45 degrees apart on a ring of radius 57 around the centre, and the
        // even and odd positions alternate between the two fill colours.
        const qreal angle = k * std::numbers::pi / 4;
        shapes.append(Circle(128 + 57 * std::cos(angle), 128 + 57 * std::sin(angle), 18,
                             k % 2 == 0 ? "#2f86d6" : "#f0a830"));
    }
    // The hub is appended last so that it covers the middle of the disc.
    shapes.append(Circle(128, 128, 20, "#1d4f8a"));
    return shapes;
}

QList<IconShape> LanzoIcon()
{
    // The circles shrink in order, so each one covers the middle of the one before and leaves a
    // ring of it visible.
    return {
        Circle(128, 128, 118, "#8c9db0"), Circle(128, 128, 110, "#e3e9f0"),
        Circle(128, 128, 74, "#2f86d6"),  Circle(128, 128, 46, "#e3e9f0"),
        Circle(128, 128, 18, "#ffffff"),
    };
}

QByteArray IconSvg(const QList<IconShape> &shapes)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                     "viewBox=\"0 0 256 256\">\n";
    for (const IconShape &s : shapes) {
        const QByteArray fill = s.fill.name().toLatin1();
        // A circle is recognised by a radius of half its width; the 232-wide background with
        // radius 44 fails this test and becomes a rounded rect.
        if (qFuzzyCompare(s.radius * 2, s.box.width())) {
            svg += "  <circle cx=\"" + Number(s.box.center().x()) + "\" cy=\"" +
                   Number(s.box.center().y()) + "\" r=\"" + Number(s.radius) + "\" fill=\"" + fill +
                   "\"/>\n";
        } else {
            svg += "  <rect x=\"" + Number(s.box.x()) + "\" y=\"" + Number(s.box.y()) +
                   "\" width=\"" + Number(s.box.width()) + "\" height=\"" + Number(s.box.height()) +
                   "\" rx=\"" + Number(s.radius) + "\" fill=\"" + fill + "\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

QImage IconImage(const QList<IconShape> &shapes, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale maps units to pixels, for example 16/256 = 0.0625 for a 16-pixel icon, so the
    // shapes are given in their own coordinates.
    painter.scale(size / Units, size / Units);
    painter.setPen(Qt::NoPen);
    for (const IconShape &s : shapes) {
        painter.setBrush(s.fill);
        // A radius of half the side makes this draw a circle, so circles and rounded squares share
        // one call.
        painter.drawRoundedRect(s.box, s.radius, s.radius);
    }
    return image;
}
