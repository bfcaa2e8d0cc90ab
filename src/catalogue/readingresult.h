#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/queryreader.h"
#include "conversion/conversion.h"

#include <string>

namespace mnsx {

// What the window shows for a reading: the text its UpdateConversion writes into ToAmt
// with that category, those units, the reading's amount in the amount box and these
// options (Windows-1252; empty or OutOfRangeText where the window shows that).
std::string readingResult(const Catalogue& catalogue, const QueryReading& reading,
                          RoundingOptions options);

// Whether the window shows a number for it: not empty, not OutOfRangeText.
bool isNumberResult(const std::string& result);

} // namespace mnsx
