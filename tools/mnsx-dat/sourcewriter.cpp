/*
 * Turns a loaded catalogue into tab-separated source text, one line per category or unit. Trailing
 * cells that loading left unfilled are counted off first, so a category's unit lines end at its
 * last stored unit.
 */
#include "sourcewriter.h"

#include "sourcefields.h"

#include <algorithm>

namespace mnsx::dat {

int storedUnitCount(const Catalogue& catalogue, int c)
{
    int count = Catalogue::MaxUnits;
    // Only the tail is trimmed, so a blank cell between filled ones keeps its position: with units
    // 1 and 3 filled, the count is 3.
    while (count > 0 && catalogue.unitName(count, c) == " " &&
           catalogue.unitFactor(count, c).empty()) {
        --count;
    }
    return count;
}

std::string writeSource(const Catalogue& catalogue)
{
    std::string out;
    out.append(SourceComment).append("\n");
    out.append(SourceHeader).append("\n");
    const int categoryCount =
        std::clamp<int>(catalogue.categoryCount(), 0, Catalogue::MaxCategories);
    for (int c = 1; c <= categoryCount; ++c) {
        out.append("\n").append(CategoryKind).append("\t");
        out.append(fieldFromBytes(catalogue.categoryName(c))).append("\n");
        const int unitCount = storedUnitCount(catalogue, c);
        for (int u = 1; u <= unitCount; ++u) {
            out.append(UnitKind).append("\t");
            out.append(fieldFromBytes(catalogue.unitName(u, c))).append("\t");
            out.append(fieldFromBytes(catalogue.unitFactor(u, c))).append("\n");
        }
    }
    return out;
}

} // namespace mnsx::dat
