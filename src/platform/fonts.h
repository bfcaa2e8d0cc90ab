#pragma once

#include <QFont>
#include <QString>

namespace mnsx::platform {

inline constexpr const char* ClassicFace = "MS Sans Serif";
// A window's own font is the classic face at this size, bold.
inline constexpr double WindowFontPoints = 8.25;

// The face the classic fonts ask for: the classic face where it is installed, else the
// first installed of the faces with close metrics (Microsoft Sans Serif, Liberation Sans,
// Arial, DejaVu Sans), else the classic face itself, for fontconfig's general fallback.
// Worked out once, from the application's font database.
const QString& classicFace();

// A font of the classic face, sized in pixels at 96 dots per inch (points x 96 / 72), so
// 8.25 points is 11 pixels whatever the screen claims.
QFont classicFont(double points, bool bold);

} // namespace mnsx::platform
