/*
 * Loads a Windows metafile from disk and renders it into a QImage by letting GDI play it into a
 * memory bitmap. OpenMetafile turns the file's bytes into one enhanced-metafile handle: it tries
 * enhanced-metafile data first, then a wmf behind a placeable header, then a bare wmf. Draw sizes
 * a white 32-bit bitmap from the handle's frame, plays the metafile into it and copies the pixels
 * out. LoadMetafile owns the handle between the two calls and deletes it afterwards. On other
 * systems it returns a null image.
 */
#include "print/MetafilePicture.h"

#ifdef Q_OS_WIN

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <windows.h>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableHeaderBytes = 22;
constexpr qint64 LargestFile = 64 * 1024 * 1024;
constexpr double DotsPerInch = 300;
constexpr double LongestSide = 2048;
constexpr double HimetricPerInch = 2540;

quint16 Word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A wmf's own header: in memory (1) or on disk (2), nine words long.
bool IsWindowsMetafile(const QByteArray &bytes, int at)
{
    // Eighteen bytes are the nine-word header that the type and header-size words start.
    return bytes.size() >= at + 18 && (Word(bytes, at) == 1 || Word(bytes, at) == 2) &&
           Word(bytes, at + 2) == 9;
}

HENHMETAFILE OpenMetafile(const QString &path)
{
    QFile file(path);
    // Files over 64 MiB are refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestFile)
        return nullptr;
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const BYTE *>(bytes.constData());
    // This handle is null when the bytes are not enhanced-metafile data, and the checks for the
    // wmf forms follow.
    if (HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), data))
        return emf;
    if (bytes.size() >= PlaceableHeaderBytes &&
        qFromLittleEndian<quint32>(bytes.constData()) == PlaceableKey) {
        // The placeable header gives the picture's box, and how many of its
        // units make an inch.
        const int inch = Word(bytes, 14);
        // The box is left, top, right, bottom as signed words at offsets 6 to 12. For example,
        // left 0 and right 2880 at 1440 units an inch give a width of 2880.
        const int width = qint16(Word(bytes, 10)) - qint16(Word(bytes, 6));
        const int height = qint16(Word(bytes, 12)) - qint16(Word(bytes, 8));
        if (inch <= 0 || width <= 0 || height <= 0 ||
            !IsWindowsMetafile(bytes, PlaceableHeaderBytes))
            return nullptr;
        METAFILEPICT picture{};
        picture.mm = MM_ANISOTROPIC;
        // This converts to hundredths of a millimetre. For example, 2880 × 2540 / 1440 = 5080.
        picture.xExt = LONG(std::lround(width * HimetricPerInch / inch));
        picture.yExt = LONG(std::lround(height * HimetricPerInch / inch));
        // The wmf starts after the 22-byte placeable header, so it is converted without it.
        return SetWinMetaFileBits(UINT(bytes.size() - PlaceableHeaderBytes),
                                  data + PlaceableHeaderBytes, nullptr, &picture);
    }
    if (!IsWindowsMetafile(bytes, 0))
        return nullptr;
    return SetWinMetaFileBits(UINT(bytes.size()), data, nullptr, nullptr);
}

QImage Draw(HENHMETAFILE metafile)
{
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(metafile, sizeof header, &header) == 0)
        return {};
    // The frame is in hundredths of a millimetre.
    const double widthInches = (header.rclFrame.right - header.rclFrame.left) / HimetricPerInch;
    const double heightInches = (header.rclFrame.bottom - header.rclFrame.top) / HimetricPerInch;
    if (!(widthInches > 0 && heightInches > 0))
        return {};
    // The resolution is capped so that the longer side stays within 2048 pixels. A 2 by 1 inch
    // frame gets 300 dots and 600×300 pixels; a 20 by 10 inch frame gets 102.4 dots and 2048×1024
    // pixels.
    const double dots = std::min(DotsPerInch, LongestSide / std::max(widthInches, heightInches));
    const int width = std::max(1, int(std::lround(widthInches * dots)));
    const int height = std::max(1, int(std::lround(heightInches * dots)));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return {};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage image;
    if (bitmap && bits) {
        HGDIOBJ before = SelectObject(dc, bitmap);
        // The bitmap is painted white first, so areas the metafile leaves untouched come out
        // white.
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        const RECT target{0, 0, width, height};
        if (PlayEnhMetaFile(dc, metafile, &target)) {
            // Batched GDI drawing is flushed so that the bitmap's memory holds the finished
            // picture before it is read.
            GdiFlush();
            // The copy detaches the image from bits that are freed with the bitmap below.
            image = QImage(static_cast<const uchar *>(bits), width, height, width * 4,
                           QImage::Format_RGB32)
                        .copy();
        }
        // The bitmap is taken out of the device context before it is deleted.
        SelectObject(dc, before);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

} // namespace

QImage LoadMetafile(const QString &path)
{
    HENHMETAFILE metafile = OpenMetafile(path);
    if (!metafile)
        return {};
    QImage image = Draw(metafile);
    DeleteEnhMetaFile(metafile);
    return image;
}

#else

QImage LoadMetafile(const QString &)
{
    return {};
}

#endif
