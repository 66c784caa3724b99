#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The logo picture of the printed pages: loading it, and how it is fitted to
// the square of the preview and of the page, its proportions kept. The ratio
// of height to width is taken in single precision, as the layout's figures are.

// The picture of file path through Qt's image readers (bmp, jpg, gif and
// png), or a wmf or emf drawn by the system where it can (Windows). A null
// image for an empty path or a file that cannot be loaded.
QImage LoadLogo(const QString &path);

// The preview's size in twips for a picture of pictureSize: 2715 twips on its
// longer side. Nothing for an empty picture.
std::optional<QSizeF> LogoPreviewSize(QSize pictureSize);

// Where the logo is printed, in twips: within the square from (6750, 300) to
// (10500, 4050), as wide as the square and centred in its height when the
// picture is wider than high, else as high as the square at its left edge.
// Nothing for an empty picture.
std::optional<QRectF> LogoBox(QSize pictureSize);
