#include "ui/AppFonts.h"

#include <QFontDatabase>

namespace {

// The first of families that is installed, else the system's font of that kind.
QFont Family(std::initializer_list<const char *> families, QFontDatabase::SystemFont fallback,
             qreal pointSize)
{
    QFont font = QFontDatabase::systemFont(fallback);
    for (const char *family : families) {
        const QString name = QString::fromLatin1(family);
        if (QFontDatabase::hasFamily(name)) {
            font = QFont(name);
            break;
        }
    }
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont SansFont(qreal pointSize, bool bold)
{
    QFont font = Family({"MS Sans Serif", "Arial", "Liberation Sans"}, QFontDatabase::GeneralFont,
                        pointSize);
    font.setBold(bold);
    return font;
}

QFont FixedFont(qreal pointSize)
{
    QFont font = Family({"Courier New"}, QFontDatabase::FixedFont, pointSize);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont ArialFont(qreal pointSize)
{
    // Left to the font configuration where Arial is missing: it picks a font of
    // the same metrics where there is one, so the lines break as on Windows.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}
