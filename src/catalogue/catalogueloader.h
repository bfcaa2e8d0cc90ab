#pragma once

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogue.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace mnsx {

// The outcome of reading the data file: ok, or the fatal error that ends start-up.
struct LoadStatus {
    bool ok = true;
    std::string message; // what the user is told when !ok
};

// LoadCatalogue: reads AppFolder + "MNSX.DAT" into the catalogue, placing the
// category buttons as it goes. A missing file is created empty (an empty catalogue).
// Fatal: more than 30 categories, more than 150 units in a category, a negative text
// length, a column beyond 16-bit twips, a missing file that cannot be created.
// A file that ends early reads as zeros and empty texts past its end.
LoadStatus loadCatalogue(const std::string& path, Catalogue& catalogue, ButtonColumns& columns);

// The same reading from bytes in memory (for tools and fuzzing); no file is created.
LoadStatus readCatalogue(std::span<const std::byte> bytes, Catalogue& catalogue,
                         ButtonColumns& columns);

// The data file's form of a catalogue: the inverse of readCatalogue for a loaded
// catalogue (categoryCount categories, each with its listed units plus any named
// units after a blank one, up to the last non-blank position).
std::string writeCatalogue(const Catalogue& catalogue);

} // namespace mnsx
