#pragma once

#include <QByteArray>
#include <QImage>

namespace mnsx {

// The program's icon is one drawing on a 32 x 32 grid in the 16 standard colours:
// the window's icon is that grid pixel for pixel, and the desktop's icon sizes and
// its scalable SVG are the same shapes drawn to scale.

// 32 x 32, opaque, exactly the design's pixels.
QImage mensurixIcon();

// size x size, opaque, the shapes scaled and smoothed; 32 gives the design's pixels.
QImage mensurixIcon(int size);

// The same shapes as an SVG document with a 32 x 32 view box.
QByteArray mensurixIconSvg();

} // namespace mnsx
