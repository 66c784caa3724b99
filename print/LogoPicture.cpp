#include "print/LogoPicture.h"

#include "print/MetafilePicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr float PreviewSide = 2715;
constexpr float BoxLeft = 6750;
constexpr float BoxTop = 300;
constexpr float BoxSide = 3750;

std::optional<float> HeightToWidth(QSize pictureSize)
{
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return std::nullopt;
    return float(pictureSize.height()) / float(pictureSize.width());
}

} // namespace

QImage LoadLogo(const QString &path)
{
    // Anything but a regular file (a FIFO, a device, a folder) is no picture:
    // opened, a FIFO would wait for a writer and hang the window.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // Qt reads no metafiles; the system may draw them.
    return image.isNull() ? LoadMetafile(path) : image;
}

std::optional<QSizeF> LogoPreviewSize(QSize pictureSize)
{
    const std::optional<float> r = HeightToWidth(pictureSize);
    if (!r)
        return std::nullopt;
    if (*r <= 1)
        return QSizeF(PreviewSide, *r * PreviewSide);
    return QSizeF(PreviewSide / *r, PreviewSide);
}

std::optional<QRectF> LogoBox(QSize pictureSize)
{
    const std::optional<float> r = HeightToWidth(pictureSize);
    if (!r)
        return std::nullopt;
    if (*r <= 1) {
        const float middle = BoxTop + BoxSide / 2;
        return QRectF(BoxLeft, middle - BoxSide / 2 * *r, BoxSide, BoxSide * *r);
    }
    return QRectF(BoxLeft, BoxTop, BoxSide / *r, BoxSide);
}
