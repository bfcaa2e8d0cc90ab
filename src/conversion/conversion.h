#pragma once

#include "conversion/fixed.h"

#include <string>
#include <string_view>

namespace mnsx {

inline constexpr int TemperatureCategory = 7;

// The result label's text for a result beyond the range of a double.
inline constexpr std::string_view OutOfRangeText = "Out of range";

struct RoundingOptions {
    bool autoRounding = false;
    bool neverRound = false;
    friend bool operator==(const RoundingOptions&, const RoundingOptions&) = default;
};

// The two held results of the last conversion; main-window state that lives from one
// conversion to the next, both 0 at start.
struct ConversionResults {
    Fixed fixedResult;
    double floatResult = 0.0;
    friend bool operator==(const ConversionResults&, const ConversionResults&) = default;
};

// Everything one conversion reads, as the window holds it at that moment.
struct ConversionInput {
    int category = 0;
    int fromIndex = 1;
    int toIndex = 2;
    std::string_view fromFactor; // UnitFactor(FromIndex, CurrentCategory)
    std::string_view toFactor;   // UnitFactor(ToIndex, CurrentCategory)
    std::string_view amount;     // the amount box's text
    RoundingOptions options;
    // Whether FromIndex and ToIndex lie within the category's listed units.
    bool fromListed = true;
    bool toListed = true;
};

// The arithmetic and rendering of one UpdateConversion: updates the held results and
// returns the text for the result label. That text is empty when the source unit's factor
// reads as zero or a Temperature position holds no unit (nothing is converted), OutOfRangeText when
// the result is beyond the range of a double, and the full rendering whenever the result is beyond
// the fixed-point range.
std::string convert(const ConversionInput& input, ConversionResults& results);

// The rendering choice for a general (non-Temperature) result.
std::string renderGeneralResult(const ConversionResults& results, RoundingOptions options);

} // namespace mnsx
