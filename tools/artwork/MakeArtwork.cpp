// Draws the artwork that ships with the programs and writes it into the source
// tree: Lanzo's picture of the instrument, its two button faces and window
// icons, and the Quenor icon as SVG, PNG sizes and a Windows icon. Run it
// after changing a drawing and commit what it wrote:
//
//   QT_QPA_PLATFORM=offscreen build/debug/tools/artwork/quenor-make-artwork .

#include "IcoWriter.h"
#include "IconShapes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// The size of the instrument picture; the wall gradient, the bench and the horizontal centre are
// all derived from it.
constexpr QSize PictureSize(489, 350);
constexpr QSize ButtonSize(100, 25);
// The PNG sizes desktops look for in the hicolor icon theme.
constexpr int QuenorIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The size is set in pixels, so text in the bitmaps does not depend on the display's resolution,
// and the style hint picks another sans serif if the family is missing.
QFont PixelFont(int pixels, bool bold = false)
{
    QFont font(u"DejaVu Sans"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// One glass vial of the carousel, its foot at foot, filled with reagent.
void DrawVial(QPainter &p, QPointF foot, qreal scale, const QColor &reagent)
{
    // At scale 1 a vial is 15 by 28 pixels, and the glass rectangle grows upward from its foot.
    const qreal w = 15 * scale, h = 28 * scale;
    const QRectF glass(foot.x() - w / 2, foot.y() - h, w, h);
    // The liquid is inset 1.5 pixels at the sides and bottom and starts 35% down the glass, which
    // is 9.8 pixels at scale 1.
    const QRectF liquid = glass.adjusted(1.5, h * 0.35, -1.5, -1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(reagent);
    p.drawRoundedRect(liquid, 2, 2);
    // Translucent white runs across the glass from left to right and is painted over the liquid to
    // give a highlight.
    QLinearGradient shine(glass.topLeft(), glass.topRight());
    shine.setColorAt(0, QColor(255, 255, 255, 40));
    shine.setColorAt(0.3, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 20));
    p.setBrush(shine);
    p.setPen(QPen(QColor(90, 100, 115), 1));
    // The outlined glass is drawn after the liquid so that its edge and shine lie on top.
    p.drawRoundedRect(glass, 2.5, 2.5);
}

// A bench-top tissue processor: a cabinet with its control panel, a deck
// with a ring of vials, and the arm that carries the basket from vial to vial.
QImage InstrumentPicture()
{
    // There is no alpha channel because the picture is saved as a JPEG, and the wall fill covers
    // every pixel first.
    QImage image(PictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Wall: darker at the top, where the white welcome stands.
    QLinearGradient wall(0, 0, 0, PictureSize.height());
    wall.setColorAt(0, QColor(0x3a, 0x5c, 0x86));
    wall.setColorAt(0.3, QColor(0xb4, 0xc9, 0xdf));
    wall.setColorAt(1, QColor(0xe6, 0xec, 0xf3));
    p.fillRect(image.rect(), wall);

    // Bench.
    const qreal benchTop = 288;
    QLinearGradient bench(0, benchTop, 0, PictureSize.height());
    bench.setColorAt(0, QColor(0x8e, 0x94, 0x9c));
    bench.setColorAt(1, QColor(0x5f, 0x65, 0x6d));
    // The bench fills from its top edge at 288 down to the bottom of the picture, a band 62 pixels
    // high.
    p.fillRect(QRectF(0, benchTop, PictureSize.width(), PictureSize.height() - benchTop), bench);
    p.setPen(QPen(QColor(0xc8, 0xcd, 0xd3), 2));
    p.drawLine(QPointF(0, benchTop), QPointF(PictureSize.width(), benchTop));

    // The horizontal centre, 244.5, that the cabinet, deck, column and shadow are placed around.
    const qreal cx = PictureSize.width() / 2.0;
    // Shadow on the bench.
    QRadialGradient shadow(QPointF(cx, 300), 120);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // Squashing the gradient's 120-pixel circle into a 14-pixel-high ellipse makes a flat shadow
    // that fades toward its ends.
    p.drawEllipse(QPointF(cx, 300), 120, 14);

    // Cabinet.
    const QRectF cabinet(cx - 96, 200, 192, 102);
    // The gradient runs across the cabinet, with its light band at 35% of the width.
    QLinearGradient body(cabinet.topLeft(), cabinet.topRight());
    body.setColorAt(0, QColor(0xc4, 0xc9, 0xcf));
    body.setColorAt(0.35, QColor(0xf4, 0xf5, 0xf7));
    body.setColorAt(1, QColor(0xb3, 0xb8, 0xbf));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x7b, 0x83, 0x8d), 1));
    p.drawRoundedRect(cabinet, 6, 6);

    // Control panel with its display and keys.
    const QRectF panel(cx - 76, 226, 152, 40);
    p.setBrush(QColor(0x27, 0x30, 0x3b));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(panel, 4, 4);
    // The display sits 8 pixels inside the panel's top-left corner, leaving the right part of the
    // panel for the keys.
    const QRectF display(panel.left() + 8, panel.top() + 8, 74, 24);
    p.setBrush(QColor(0x9c, 0xd1, 0x95));
    p.drawRect(display);
    p.setFont(PixelFont(11, true));
    p.setPen(QColor(0x1d, 0x3a, 0x1d));
    p.drawText(display, Qt::AlignCenter, u"PROG 01"_s);
    const QColor keys[] = {QColor(0x3f, 0xa3, 0x4d), QColor(0xd0, 0x3b, 0x30),
                           QColor(0xd9, 0xdd, 0xe2)};
    for (int k = 0; k < 3; ++k) {
        p.setBrush(keys[k]);
        p.setPen(QPen(QColor(0x10, 0x14, 0x18), 1));
        // Keys are 14 pixels wide and 19 apart from an x offset of 92, so the third one ends at
        // 144, inside the 152-pixel panel.
        p.drawRoundedRect(QRectF(panel.left() + 92 + k * 19, panel.top() + 13, 14, 14), 3, 3);
    }
    p.setFont(PixelFont(10, true));
    p.setPen(QColor(0x1d, 0x4f, 0x8a));
    // The label lies between the panel's bottom at 266 and the cabinet's bottom at 302.
    p.drawText(QRectF(cabinet.left(), 274, cabinet.width(), 20), Qt::AlignCenter, u"QUENOR"_s);

    // Deck.
    const QPointF deck(cx, 198);
    // The deck is an ellipse of half-axes 112 by 28 centred 2 pixels above the top of the cabinet.
    const qreal rx = 112, ry = 28;
    p.setPen(QPen(QColor(0x6f, 0x77, 0x82), 1));
    QLinearGradient deckFill(deck.x() - rx, 0, deck.x() + rx, 0);
    deckFill.setColorAt(0, QColor(0xb9, 0xbf, 0xc6));
    deckFill.setColorAt(0.4, QColor(0xe9, 0xec, 0xef));
    deckFill.setColorAt(1, QColor(0xa9, 0xb0, 0xb8));
    p.setBrush(deckFill);
    p.drawEllipse(deck, rx, ry);

    // Vials round the deck, the far ones first so that the near ones cover them.
    const QColor reagents[] = {
        QColor(0xf3, 0xe9, 0xb0), QColor(0xe0, 0xee, 0xf7), QColor(0xe6, 0x8f, 0xb0),
        QColor(0x8b, 0xb8, 0xe8), QColor(0xf0, 0xc0, 0x62), QColor(0xd8, 0xe6, 0xd0),
    };
    struct Vial
    {
        QPointF foot;
        qreal scale;
        QColor reagent;
    };
    QList<Vial> vials;
    constexpr int VialsOnDeck = 12;
    for (int k = 0; k < VialsOnDeck; ++k) {
        // The twelve vials sit 30 degrees apart, with the whole ring turned by 0.2 radians.
        const qreal angle = 2 * std::numbers::pi * k / VialsOnDeck + 0.2;
        // The depth lowers near vials on the picture and scales them between 0.88 and 1.12; for k
        // = 0 the angle is 0.2, giving a foot near (334.7, 206.0) and a scale of about 1.024.
        const qreal depth = std::sin(angle); // -1 far, +1 near
        vials.append({QPointF(deck.x() + 92 * std::cos(angle), deck.y() + 20 * depth + 4),
                      1.0 + 0.12 * depth, reagents[k % 6]});
    }
    // Sorting by foot height puts the higher, farther vials first, so within each pass the nearer
    // ones are painted over them.
    std::sort(vials.begin(), vials.end(),
              [](const Vial &a, const Vial &b) { return a.foot.y() < b.foot.y(); });
    const auto drawVials = [&](bool nearSide) {
        for (const Vial &v : vials) {
            // Feet below 202 form the near side, which means depth above zero; a vial at depth
            // exactly zero counts as far.
            if ((v.foot.y() > deck.y() + 4) == nearSide)
                DrawVial(p, v.foot, v.scale, v.reagent);
        }
    };
    // The far vials are drawn before the column and arm, so the column hides them where it crosses
    // them.
    drawVials(false);

    // Column and arm with the basket.
    QLinearGradient metal(cx - 8, 0, cx + 8, 0);
    metal.setColorAt(0, QColor(0x8d, 0x95, 0x9f));
    metal.setColorAt(0.5, QColor(0xef, 0xf1, 0xf4));
    metal.setColorAt(1, QColor(0x7d, 0x85, 0x8f));
    p.setBrush(metal);
    p.setPen(QPen(QColor(0x5f, 0x67, 0x71), 1));
    p.drawRect(QRectF(cx - 8, 140, 16, 60));
    // The arm reaches from the column to cx + 68, and the basket hangs from the rod at cx + 60.
    p.drawRoundedRect(QRectF(cx - 10, 138, 78, 9), 3, 3);
    p.drawLine(QPointF(cx + 60, 147), QPointF(cx + 60, 156));
    p.setBrush(QColor(0x9a, 0xa3, 0xad));
    p.drawRoundedRect(QRectF(cx + 50, 156, 20, 24), 2, 2);
    p.setPen(QPen(QColor(0x6a, 0x73, 0x7d), 1));
    // These draw three vertical slats at cx + 55, 60 and 65 across the basket.
    for (int line = 1; line < 4; ++line)
        p.drawLine(QPointF(cx + 50 + 5 * line, 157), QPointF(cx + 50 + 5 * line, 179));

    // The near vials are drawn last so that they cover the deck and the foot of the column.
    drawVials(true);
    // The painter is ended explicitly, because its destructor would only run after the return
    // value had been formed.
    p.end();
    return image;
}

// A button face of 100 x 25 pixels carrying its label.
QImage ButtonFace(const QString &label, const QColor &top, const QColor &bottom, const QColor &text)
{
    // The image starts transparent, so the corners outside the rounded face stay clear in the PNG.
    QImage image(ButtonSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, ButtonSize.height());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setBrush(face);
    // The border is a darker shade of the face's bottom colour.
    p.setPen(QPen(bottom.darker(160), 1));
    // The half-pixel offset and the width and height reduced by one keep the 1-pixel pen on pixel
    // centres and inside the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, ButtonSize.width() - 1, ButtonSize.height() - 1), 5, 5);
    p.setFont(PixelFont(13, true));
    p.setPen(text);
    // The label is centred on the whole image, not on the inset outline.
    p.drawText(image.rect(), Qt::AlignCenter, label);
    p.end();
    return image;
}

// This returns false if the file cannot be opened or if fewer bytes are written than given, and
// unlike Save it prints nothing.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return true;
}

bool Save(const QImage &image, const QString &path, int quality = -1)
{
    // With no format given, the format is taken from the path's suffix; a quality of -1 leaves the
    // writer's default, while the JPEG passes 90.
    if (!image.save(path, nullptr, quality))
        return false;
    // Each path that was written is printed on standard output, in native separators.
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object is created before the argument check because painting text into
    // images needs it.
    QGuiApplication app(argc, argv);
    // Exit code 2 is a usage error, while 1 below means a file was not written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenor-make-artwork <source folder>\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QString launcher = source.filePath(u"launcher/artwork"_s);
    const QString icons = source.filePath(u"packaging/icons"_s);
    // The result of mkpath is not checked, so a folder that cannot be made shows up as a failed
    // write later.
    for (const QString &folder : {launcher, icons})
        QDir().mkpath(folder);

    // Each step is chained with &&, which skips every later write once one has failed.
    bool ok = Save(InstrumentPicture(), launcher + u"/instrument.jpg"_s, 90);
    ok = ok && Save(ButtonFace(u"Install"_s, QColor(0x5a, 0x9b, 0xe0), QColor(0x1d, 0x4f, 0x8a),
                               Qt::white),
                    launcher + u"/install.png"_s);
    ok = ok && Save(ButtonFace(u"Exit"_s, QColor(0xf6, 0xf7, 0xf9), QColor(0xb9, 0xc2, 0xcd),
                               QColor(0x10, 0x2a, 0x4a)),
                    launcher + u"/exit.png"_s);

    // The two sizes are rendered once and used for both the PNG files and the icon file.
    const QList<QImage> lanzo = {IconImage(LanzoIcon(), 16), IconImage(LanzoIcon(), 32)};
    ok = ok && Save(lanzo[0], launcher + u"/lanzo-16.png"_s) &&
         Save(lanzo[1], launcher + u"/lanzo-32.png"_s);
    // Two images give an icon file with four entries, a palette and a true-colour bitmap for each
    // size.
    ok = ok && WriteBytes(launcher + u"/lanzo.ico"_s, IcoWriter::IconFile(lanzo));

    ok = ok && WriteBytes(icons + u"/quenor.svg"_s, IconSvg(QuenorIcon()));
    // After a failure the loop still runs, but the short-circuit skips each remaining Save.
    for (int size : QuenorIconSizes)
        ok = ok && Save(IconImage(QuenorIcon(), size), icons + u"/quenor-%1.png"_s.arg(size));
    // The three sizes, 16, 32 and 48, give six entries in the Windows icon.
    ok = ok &&
         WriteBytes(icons + u"/quenor.ico"_s,
                    IcoWriter::IconFile({IconImage(QuenorIcon(), 16), IconImage(QuenorIcon(), 32),
                                         IconImage(QuenorIcon(), 48)}));
    // One message covers every failure, since ok does not record which write failed.
    if (!ok) {
        std::fprintf(stderr, "quenor-make-artwork: a file could not be written\n");
        return 1;
    }
    return 0;
}
