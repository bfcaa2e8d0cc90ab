#pragma once

#include <QColor>

namespace mnsx::platform {

// The contrast ratio of two colours, 1 (the same) to 21 (black on white), from their
// relative luminance in sRGB.
double contrastRatio(const QColor& a, const QColor& b);

// Text that is easy to read: contrast of at least 4.5 to 1 against its background.
inline constexpr double ReadableContrast = 4.5;

// The design's colour for a text when it is readable on the background the text lands
// on, else the palette's own text colour for that background.
QColor readableText(const QColor& design, const QColor& background, const QColor& paletteText);

} // namespace mnsx::platform
