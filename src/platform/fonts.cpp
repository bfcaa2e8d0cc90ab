/*
 * Builds fonts with a fixed pixel size and tells Qt which faces may stand in for the classic one.
 */
#include "platform/fonts.h"

#include <QStringList>

#include <cmath>

namespace mnsx::platform {

QFont classicFont(double points, bool bold, const char* face)
{
    QFont font(QString::fromLatin1(face));
    // Rounded to the nearest whole pixel: 10 points give 13.33, so 13.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void registerFontSubstitutes()
{
    // Qt tries these in the order listed.
    QFont::insertSubstitutions(QString::fromLatin1(ClassicFace),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
}

} // namespace mnsx::platform
