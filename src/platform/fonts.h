#pragma once

#include <QFont>

namespace mnsx::platform {

inline constexpr const char* ClassicFace = "MS Sans Serif";
// A window's own font is the classic face at this size, bold.
inline constexpr double WindowFontPoints = 8.25;

// A font asked for by its face and sized in pixels at 96 dots per inch
// (points x 96 / 72), so 8.25 points is 11 pixels whatever the screen claims.
QFont classicFont(double points, bool bold, const char* face = ClassicFace);

// Where the classic face is missing, prefer faces with close metrics before
// fontconfig's general fallback. Call once, before the first window.
void registerFontSubstitutes();

} // namespace mnsx::platform
