#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitwords.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace mnsx::convertcli {

using mnsx::UnitRef;

// The units whose names, base names or symbols lie fewest edits from a text that named
// none, for telling the user what was perhaps meant.
class ClosestUnits {
public:
    explicit ClosestUnits(const Catalogue& catalogue);

    // Up to three units nearest by edit distance; none for a text too long to be near any.
    // text is Windows-1252.
    std::vector<UnitRef> closest(std::string_view text) const;

private:
    const Catalogue& m_catalogue;
};

} // namespace mnsx::convertcli
