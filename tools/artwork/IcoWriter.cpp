/*
 * Builds the bytes of a Windows .ico file in memory, little-endian throughout. IconFile turns each
 * input image into two bitmaps, an 8-bit palette one and a 32-bit one, and collects them first so
 * that every size is known. It then writes the 6-byte header, one 16-byte directory entry per
 * bitmap with running offsets, and finally the bitmaps in the same order. Each bitmap is an info
 * header, its pixel rows stored bottom row first, and a 1-bit transparency mask.
 */
#include "IcoWriter.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr int HeaderSize = 6;
constexpr int EntrySize = 16;
constexpr int InfoHeaderSize = 40;
constexpr int PaletteSize = 256;

// Bytes of one bitmap row, padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel)
{
    // Rounds bits up to a 32-bit multiple: 16 pixels at 1 bit give (16+31)/32*4 = 4 bytes, 48 at 1
    // bit give 8, and 16 at 8 bits give 16.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Pixels with less than half alpha are transparent: their mask bit is set.
QByteArray Mask(const QImage &argb)
{
    const int rowBytes = RowBytes(argb.width(), 1);
    // Starts all zero, so every pixel is opaque until its bit is set.
    QByteArray mask(rowBytes * argb.height(), '\0');
    for (int y = 0; y < argb.height(); ++y) {
        // Bitmaps are stored bottom row first.
        char *row = mask.data() + (argb.height() - 1 - y) * rowBytes;
        for (int x = 0; x < argb.width(); ++x) {
            // Pixel x maps to byte x/8 and bit 0x80 >> (x%8), leftmost pixel in the high bit; for
            // x = 10 that is byte 1, bit 0x20.
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return mask;
}

void WriteInfoHeader(QDataStream &out, int size, int bitsPerPixel, int colours)
{
    // The height field is twice the side because in an icon it covers the colour rows and the mask
    // rows together; width and height both come from size, so the image is taken as square.
    out << quint32(InfoHeaderSize) << qint32(size) << qint32(2 * size) // colour and mask
        << quint16(1) << quint16(bitsPerPixel) << quint32(0)           // uncompressed
        << quint32(0) << qint32(0) << qint32(0) << quint32(colours) << quint32(0);
}

QByteArray TrueColourBitmap(const QImage &argb)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    WriteInfoHeader(out, argb.width(), 32, 0);
    for (int y = argb.height() - 1; y >= 0; --y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            // Each pixel goes out in blue, green, red, alpha byte order.
            out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
        }
    }
    data.append(Mask(argb));
    return data;
}

QByteArray PaletteBitmap(const QImage &argb)
{
    // The colours are reduced over a white ground: a 256-colour icon has no alpha.
    QImage opaque(argb.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const int a = qAlpha(p);
            const auto blend = [a](int c) {
                // Composites a channel onto white: a = 255 keeps c, a = 0 gives 255, and c = 0
                // with a = 128 gives (0 + 255*127)/255 = 127.
                return (c * a + 255 * (255 - a)) / 255;
            };
            opaque.setPixel(x, y, qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p))));
        }
    }
    // Qt chooses a colour table of at most 256 entries for the 8-bit image.
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    WriteInfoHeader(out, argb.width(), 8, PaletteSize);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < PaletteSize; ++i) {
        // The header declares 256 colours, so a shorter table is padded with black to keep the
        // pixel data at the offset the header implies.
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }
    const int rowBytes = RowBytes(argb.width(), 8);
    for (int y = argb.height() - 1; y >= 0; --y) {
        const uchar *row = indexed.constScanLine(y);
        // Only width bytes of the scan line are copied, then zeros pad the row to RowBytes.
        out.writeRawData(reinterpret_cast<const char *>(row), argb.width());
        for (int pad = argb.width(); pad < rowBytes; ++pad)
            out << quint8(0);
    }
    data.append(Mask(argb));
    return data;
}

} // namespace

QByteArray IcoWriter::IconFile(const QList<QImage> &images)
{
    struct Entry
    {
        int size;
        int bitsPerPixel;
        QByteArray bitmap;
    };
    QList<Entry> entries;
    for (const QImage &image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        entries.append({argb.width(), 8, PaletteBitmap(argb)});
        entries.append({argb.width(), 32, TrueColourBitmap(argb)});
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The header holds a reserved zero, type 1 for an icon, and the entry count.
    out << quint16(0) << quint16(1) << quint16(entries.size());
    // The first bitmap starts right after the directory: one image gives two entries, so 6 + 2*16
    // = 38.
    quint32 offset = HeaderSize + EntrySize * quint32(entries.size());
    for (const Entry &e : entries) {
        // The side byte 0 is written for 256, since a byte cannot hold it; colour count and
        // reserved follow as 0, then planes 1.
        const quint8 side = e.size >= 256 ? 0 : quint8(e.size); // 0 stands for 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(e.bitsPerPixel)
            << quint32(e.bitmap.size()) << offset;
        offset += quint32(e.bitmap.size());
    }
    for (const Entry &e : entries)
        out.writeRawData(e.bitmap.constData(), int(e.bitmap.size()));
    return file;
}
