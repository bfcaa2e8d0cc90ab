#pragma once

#include "conversion/fixed.h"

#include <string>

namespace mnsx {

// The two forms in which the program writes numbers. Both are locale-independent,
// never start with a blank and never write a zero before the decimal point.

// At most four decimals, trailing zeros dropped, no exponent: 0.5 -> ".5", 0 -> "0".
std::string renderFixed(Fixed value);

// Up to 15 significant digits; the exponent form ("1E+15", "6.66666666666667E-02")
// where the plain form would need more than 15 digits.
std::string renderFull(double value);

// Whole numbers written into link labels and the settings file: plain decimal digits,
// "-" for negatives.
std::string renderWhole(long long value);

} // namespace mnsx
