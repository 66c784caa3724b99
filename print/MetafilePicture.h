#pragma once

#include <QImage>
#include <QString>

// A Windows metafile (wmf, with or without its placeable header, or emf) drawn
// by the system into an image on white, at 300 dots an inch of the size it
// declares, 2048 pixels at most on its longer side. A null image for a file
// that is no such metafile, and on systems that cannot draw metafiles (all
// but Windows).
QImage LoadMetafile(const QString &path);
