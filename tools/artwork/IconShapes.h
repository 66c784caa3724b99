#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// The program icons as a few flat shapes on a 256-unit square, so that the
// scalable icon and every bitmap size come from one drawing.
struct IconShape
{
    QRectF box;   // in units of the 256-unit square
    qreal radius; // corner radius; a circle has half its width
    QColor fill;
};

// Quenor: a round carousel of vials on the instrument's blue body.
QList<IconShape> QuenorIcon();
// Lanzo: an installation disc.
QList<IconShape> LanzoIcon();

// The shapes as an SVG document.
QByteArray IconSvg(const QList<IconShape> &shapes);
// The shapes drawn on a transparent square of size pixels.
QImage IconImage(const QList<IconShape> &shapes, int size);
