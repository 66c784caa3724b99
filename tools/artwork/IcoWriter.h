#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes Windows icon files (.ico) whose images are device-independent
// bitmaps with a transparency mask: each size once in 256 colours and once in
// true colour with alpha, as the resource compiler and Explorer expect. Qt's
// own ICO writer keeps true colour only.
namespace IcoWriter {

// An .ico holding, for each image (square, at most 256 pixels), a 256-colour
// and a true-colour copy, in that order.
QByteArray IconFile(const QList<QImage> &images);

} // namespace IcoWriter
