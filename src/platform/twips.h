#pragma once

#include <QRect>

#include <cmath>

namespace mnsx::platform {

// Geometry is held in twips (1/1440 inch) as the design gives it and drawn at 15 twips
// per logical pixel; Qt scales logical pixels by the screen's device pixel ratio.
inline constexpr int TwipsPerPixel = 15;

// A half pixel goes away from zero, as a placed window does.
inline int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

inline QRect toPixels(const TwipsRect& r)
{
    return QRect(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

} // namespace mnsx::platform
