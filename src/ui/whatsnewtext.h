/*
 * Supplies the constant table from which WhatsNewForm's constructor builds one heading label and
 * one list label per entry, entry i filling slot i of both label arrays. The table must therefore
 * not outgrow the form's own count of 7. Its order does not matter on screen, since the form sorts
 * by column and then by height.
 */
#pragma once

// The version history as designed: headings, change lists and their places in twips.
// The change lists keep their runs of blanks: they make each piece start a new line
// when the label wraps the text at blanks.

#include "platform/twips.h"

#include <array>

namespace mnsx::whatsnew {

struct Entry {
    const char* heading;
    // Also decides the column: from half the client width of 7065 up, that is 3532, the entry
    // counts as right. So 3840 and 3960 are right, 240 is left.
    int headingLeft;
    int headingTop;
    const char* changes;
    // The height is only a starting size, as the label grows with its text.
    platform::TwipsRect changesRect;
    int headingTab;
    int changesTab;
};

inline constexpr int HeadingWidth = 2775;
// Each list starts 240 twips below its heading's top, so this height overlaps it by 15.
// flowColumns therefore moves a list clear of its heading only when the heading has grown beyond
// this height.
inline constexpr int HeadingHeight = 255;

// Indexed 0 to 6.
inline constexpr std::array<Entry, 7> Entries{{
    {"Updates from version 4.3",
     3960,
     1200,
     "     Added startup message                               Added EDIT menu functions       "
     "                Added Alt-F quick access to FROM amount",
     {3960, 1440, 3015, 615},
     0,
     1},
    {"Updates from version 4.32",
     240,
     1200,
     "     Changed unit access to list boxes               Added DENSITY category            "
     "              Added VELOCITY category                        Added VISCOSITY category  "
     "                     Added new units in other categories           Added DDE Links for "
     "programmers",
     {240, 1440, 3015, 1335},
     2,
     3},
    {"Updates from version 4.2",
     240,
     3120,
     "     Added ILLUMINANCE category                       Added CONCENTRATION category      "
     "          Added ELECTRICAL CURRENT category       Added HYDRAULICS category",
     {240, 3360, 3255, 855},
     4,
     5},
    {"Updates from version 4.1",
     3960,
     2400,
     "     Added ENERGY category                        Added FORCE category                  "
     "         Added ACCELERATION category",
     {3960, 2640, 2895, 735},
     6,
     7},
    {"Updates from version 4.0",
     3840,
     120,
     "     Reduced system resource requirements           by 80%",
     {3840, 360, 3255, 495},
     8,
     9},
    {"Updates from version 3.1",
     3960,
     3840,
     "     Added many new units in most                       categories",
     {3960, 4080, 3135, 495},
     10,
     11},
    {"Updates from version 5.0",
     240,
     120,
     "     Added Auto Rounding options for more         accurate calculations",
     {240, 360, 3135, 495},
     14,
     13},
}};

} // namespace mnsx::whatsnew
