#pragma once

#include <QImage>

namespace mnsx {

// The program's icon, drawn in code: 32 x 32, the 16 standard colours, opaque.
QImage mensurixIcon();

} // namespace mnsx
