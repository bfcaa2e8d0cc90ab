#include "catalogue/readingresult.h"

namespace mnsx {

std::string readingResult(const Catalogue& catalogue, const QueryReading& reading,
                          RoundingOptions options)
{
    ConversionInput input;
    input.category = reading.category;
    input.fromIndex = reading.fromPosition();
    input.toIndex = reading.toPosition;
    input.fromFactor = catalogue.unitFactor(input.fromIndex, reading.category);
    input.toFactor = catalogue.unitFactor(input.toIndex, reading.category);
    input.amount = reading.amount;
    input.options = options;
    // The text depends only on this input; the held results only carry it.
    ConversionResults results;
    return convert(input, results);
}

bool isNumberResult(const std::string& result)
{
    return !result.empty() && result != OutOfRangeText;
}

} // namespace mnsx
