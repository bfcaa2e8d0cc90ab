#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitsearch.h"

#include <string_view>
#include <vector>

namespace mnsx::convertcli {

struct UnitRef {
    int category = 0;
    int position = 0;
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

struct Resolution {
    enum class Status { Found, Unknown, Ambiguous };
    Status status = Status::Unknown;
    UnitRef unit;                 // when Found
    std::vector<UnitRef> choices; // the candidates when Ambiguous, the closest when Unknown
};

// Turns what the user typed for a unit into one unit of the catalogue: "CATEGORY:POSITION",
// or a name, symbol or prefix through the unit search, taking the best match when it is
// the only one of its kind.
class UnitResolver {
public:
    explicit UnitResolver(const Catalogue& catalogue);

    // text is Windows-1252.
    Resolution resolve(std::string_view text) const;
    // Both units of a conversion: when one side is ambiguous, the other side's category
    // settles it where it can.
    void resolvePair(std::string_view from, std::string_view to, Resolution& fromUnit,
                     Resolution& toUnit) const;

    const UnitIndex& index() const { return m_index; }

private:
    // The plainest of units that tie (see plainness()), or all of them.
    std::vector<UnitRef> plainest(const std::vector<UnitRef>& units) const;
    std::vector<UnitRef> bestCandidates(std::string_view text) const;
    // Up to three units nearest by edit distance; none for a text too long to be near any.
    std::vector<UnitRef> closest(std::string_view text) const;
    Resolution resolveCandidates(std::string_view text, std::vector<UnitRef> candidates) const;

    const Catalogue& m_catalogue;
    UnitIndex m_index;
    // The longest folded name, base name or symbol: what bounds the suggestions' work.
    std::size_t m_longestForm = 0;
};

// "3:12" -> {3, 12}; nothing for any other text.
bool parseUnitPosition(std::string_view text, UnitRef& unit);

} // namespace mnsx::convertcli
