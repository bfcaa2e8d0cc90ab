/*
 * Turns catalogue entries into terminal text, and a typed category back into its number. Names are
 * stored in Windows-1252 and leave here as UTF-8. The printed numbers count from 1, and
 * CATEGORY:POSITION is the form parseUnitPosition() reads, so a listed unit can be typed back
 * exactly.
 */
#include "catalogueview.h"

#include "catalogue/unitsearch.h"
#include "catalogue/windows1252.h"
#include "conversion/rendering.h"

#include <algorithm>
#include <charconv>

namespace mnsx::convertcli {

std::string categoryTitle(const Catalogue& catalogue, int category)
{
    return windows1252ToUtf8(withoutAccessKeys(catalogue.categoryName(category)));
}

std::string unitTitle(const Catalogue& catalogue, const UnitRef& unit)
{
    return windows1252ToUtf8(catalogue.unitName(unit.position, unit.category));
}

std::string describeUnit(const Catalogue& catalogue, const UnitRef& unit)
{
    return unitTitle(catalogue, unit) + " (" + renderWhole(unit.category) + ":" +
           renderWhole(unit.position) + " " + categoryTitle(catalogue, unit.category) + ")";
}

std::string describeUnits(const Catalogue& catalogue, const std::vector<UnitRef>& units,
                          std::size_t most)
{
    // With the default of 10, twelve units give ten descriptions and " and 2 more".
    std::string text;
    const std::size_t shown = std::min(most, units.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += ", ";
        text += describeUnit(catalogue, units[i]);
    }
    if (units.size() > shown)
        text += " and " + std::to_string(units.size() - shown) + " more";
    return text;
}

void listCategories(const Catalogue& catalogue, std::FILE* out)
{
    for (int c = 1; c <= std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories); ++c)
        std::fprintf(out, "%d\t%s\t%d\n", c, categoryTitle(catalogue, c).c_str(),
                     catalogue.listedUnitCount(c));
}

void listUnits(const Catalogue& catalogue, int category, std::FILE* out)
{
    for (int u = 1; u <= catalogue.listedUnitCount(category); ++u)
        std::fprintf(out, "%d:%d\t%s\n", category, u, unitTitle(catalogue, {category, u}).c_str());
}

void listHits(const Catalogue& catalogue, const std::vector<UnitHit>& hits, std::FILE* out)
{
    for (const UnitHit& hit : hits)
        std::fprintf(out, "%d:%d\t%s\t%s\n", hit.category, hit.position,
                     unitTitle(catalogue, {hit.category, hit.position}).c_str(),
                     categoryTitle(catalogue, hit.category).c_str());
}

int findCategory(const Catalogue& catalogue, std::string_view text, std::vector<int>& candidates)
{
    const int count = std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories);
    int number = 0;
    // A text of one to four characters that from_chars() reads to its end is a number and is not
    // tried as a name: 0, -1 or a number past the last category gives 0 and leaves candidates
    // untouched. "12a" stops short of the end and goes on as a name.
    if (!text.empty() && text.size() <= 4 &&
        std::from_chars(text.data(), text.data() + text.size(), number).ptr ==
            text.data() + text.size())
        return number >= 1 && number <= count ? number : 0;
    const std::string wanted = foldForSearch(text);
    // Every name starts with an empty text, so it would fit all categories.
    if (wanted.empty())
        return 0;
    for (int c = 1; c <= count; ++c) {
        const std::string name = foldForSearch(catalogue.categoryName(c));
        // An exact name wins over longer names that begin with it, even ones already collected.
        if (name == wanted) {
            candidates = {c};
            return c;
        }
        if (name.starts_with(wanted))
            candidates.push_back(c);
    }
    return candidates.size() == 1 ? candidates.front() : 0;
}

} // namespace mnsx::convertcli
