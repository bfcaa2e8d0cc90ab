#pragma once

// The main window as designed: places and sizes in twips, captions, fonts.

#include "platform/label.h"
#include "platform/twips.h"

#include <array>

namespace mnsx::design {

inline constexpr int ClientWidth = 9495;
inline constexpr int ClientHeight = 6600;
inline constexpr double WindowFontPoints = 8.25; // bold
inline constexpr double UnitNameFontPoints = 12; // bold

using platform::TwipsRect;

inline constexpr TwipsRect FromLabel{120, 0, 4575, 375};
inline constexpr TwipsRect FromAmt{120, 360, 4575, 285};
inline constexpr TwipsRect ToLabel{4800, 0, 4575, 375};
inline constexpr TwipsRect ToAmt{4800, 360, 4575, 285};
inline constexpr TwipsRect Label2{120, 720, 1095, 255};
inline constexpr TwipsRect From{120, 960, 4575, 4515};
inline constexpr TwipsRect Label1{4800, 720, 1095, 255};
inline constexpr TwipsRect Too{4800, 960, 4575, 4515};

// The five labels the link alone uses; never shown.
struct HiddenLabel {
    const char* caption;
    TwipsRect rect;
};
inline constexpr HiddenLabel Category{"DDECategory", {6240, 5640, 1335, 255}};
inline constexpr HiddenLabel FromUnit{"DDEFromUnit", {6240, 5880, 1335, 255}};
inline constexpr HiddenLabel SetAmt{"DDESetAmt", {7800, 5880, 1335, 255}};
inline constexpr HiddenLabel ToUnit{"DDEToUnit", {7800, 5640, 1335, 255}};
inline constexpr HiddenLabel CatLabel{"DDECatLabel", {6240, 6120, 1335, 255}};

inline constexpr int CategoryButtonHeight = 300;

struct CategoryButton {
    const char* caption;
    int left;
    int top;
    int width;
};
// Index 1 to 16; button 1 alone has the bold window font, the others the same face
// and size in regular weight.
inline constexpr std::array<CategoryButton, 16> CategoryButtons{{
    {"&Distance", 120, 5520, 975},
    {"A&rea", 120, 5760, 975},
    {"&Volume", 120, 6000, 975},
    {"&Weight", 120, 6240, 975},
    {"&Power", 1080, 5520, 975},
    {"Pre&ssure", 1080, 5760, 975},
    {"&Temp", 1080, 6000, 975},
    {"T&ime", 1080, 6240, 975},
    {"Ener&gy", 2040, 5520, 1215},
    {"Acce&lleration", 2040, 5760, 1215},
    {"Ill&umination", 2040, 6000, 1215},
    {"F&orce", 2040, 6240, 1215},
    {"&1 Concentration", 3240, 5520, 1575},
    {"&2 Electrical Current", 3240, 5760, 1575},
    {"&3 Hydraulics", 3240, 6000, 1575},
    {"&4 Density", 3240, 6240, 1575},
}};

} // namespace mnsx::design
