#pragma once

#include "catalogue/catalogue.h"

#include <string>

namespace mnsx::dat {

// The units a data file stored for category c: every position up to the last one that
// loading filled. A trailing cell with the single-blank name and no factor cannot be
// told from one loading never reached, and the data file writer drops it too.
int storedUnitCount(const Catalogue& catalogue, int c);

// The source form of a loaded catalogue, which compiles back into the same data file:
// the comment and header lines, then each category line after a blank line, followed
// by its unit lines.
std::string writeSource(const Catalogue& catalogue);

} // namespace mnsx::dat
