#include "closestunits.h"

#include "catalogue/unitsearch.h"

#include <algorithm>
#include <limits>
#include <string>

namespace mnsx::convertcli {

namespace {

constexpr std::size_t ClosestShown = 3;

std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Calls visit(unit, name) for every unit the lists can reach.
template <class Visit> void forEachListedUnit(const Catalogue& catalogue, Visit visit)
{
    for (int c = 1; c <= std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories); ++c) {
        for (int u = 1; u <= catalogue.listedUnitCount(c); ++u)
            visit(UnitRef{c, u}, std::string_view(catalogue.unitName(u, c)));
    }
}

// Calls visit with each folded form a unit is known by: its whole name, its base name
// and its symbols.
template <class Visit> void forEachForm(std::string_view name, Visit visit)
{
    visit(std::string_view(foldForSearch(name)));
    if (const std::size_t open = unitSymbolsAt(name); open != std::string_view::npos)
        visit(std::string_view(foldForSearch(name.substr(0, open))));
    for (const std::string_view symbol : unitSymbols(name))
        visit(std::string_view(foldForSearch(symbol)));
}

} // namespace

ClosestUnits::ClosestUnits(const Catalogue& catalogue) : m_catalogue(catalogue) {}

std::vector<UnitRef> ClosestUnits::closest(std::string_view text) const
{
    const std::string folded = foldForSearch(text);
    // A text more than twice as long as every name needs more edits to reach any name than
    // that name has letters: none is near it, and measuring it against each would cost its
    // length times the catalogue's. Such a text gets no suggestion, so that every line
    // costs time linear in its length. The bound is found here, not when the tool starts:
    // only a text that names no unit asks for it.
    std::size_t longestForm = 0;
    forEachListedUnit(m_catalogue, [&](UnitRef, std::string_view name) {
        forEachForm(
            name, [&](std::string_view form) { longestForm = std::max(longestForm, form.size()); });
    });
    if (folded.size() > 2 * longestForm)
        return {};
    struct Scored {
        std::size_t distance;
        UnitRef unit;
    };
    std::vector<Scored> scored;
    forEachListedUnit(m_catalogue, [&](UnitRef unit, std::string_view name) {
        std::size_t distance = std::numeric_limits<std::size_t>::max();
        forEachForm(name, [&](std::string_view form) {
            distance = std::min(distance, editDistance(folded, form));
        });
        scored.push_back({distance, unit});
    });
    const std::size_t shown = std::min(ClosestShown, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(shown),
                      scored.end(),
                      [](const Scored& a, const Scored& b) { return a.distance < b.distance; });
    std::vector<UnitRef> units;
    for (std::size_t i = 0; i < shown; ++i)
        units.push_back(scored[i].unit);
    return units;
}

} // namespace mnsx::convertcli
