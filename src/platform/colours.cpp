#include "platform/colours.h"

#include <algorithm>
#include <array>

namespace mnsx::platform {

namespace {

// An sRGB channel (0 to 255) in linear light. The power 2.4 is found as the y with
// y^5 = x^12, by Newton's method from x^2 (above the root, where it converges without
// overshooting), so that the table is made by the compiler: a call of std::pow would
// bring the maths library's pages into every start-up for two labels' colours.
constexpr double linearChannel(int value)
{
    const double c = value / 255.0;
    if (c <= 0.04045)
        return c / 12.92;
    const double x = (c + 0.055) / 1.055;
    double x12 = x * x * x;
    x12 *= x12; // x^6
    x12 *= x12; // x^12
    double y = x * x;
    for (int i = 0; i < 64; ++i) {
        const double y4 = y * y * y * y;
        y -= (y4 * y - x12) / (5 * y4);
    }
    return y;
}

constexpr std::array<double, 256> LinearChannels = [] {
    std::array<double, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = linearChannel(i);
    return table;
}();

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    auto channel = [](int value) { return LinearChannels[static_cast<size_t>(value)]; };
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) +
           0.0722 * channel(rgb.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableText(const QColor& design, const QColor& background, const QColor& paletteText)
{
    return contrastRatio(design, background) >= ReadableContrast ? design : paletteText;
}

} // namespace mnsx::platform
