#include "unitresolver.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace mnsx::convertcli {

namespace {

constexpr std::size_t ClosestShown = 3;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The unit that a bare name or symbol means most: not an old measure ("@ Foot (Roman)"),
// and with no qualifier beside its symbols. Bracketed symbols leave no doubt: "Foot
// [ft]" is plain, "Foot (US survey) [ft]" is not. Where parentheses hold the symbol,
// "Foot (ft)" is plain and "Foot (US survey)" is not, as far as a blank tells; a
// bracketed plain unit is preferred to such a guess ("Pound [lb]" to "Pound
// (apothecaries')").
enum class Plainness { Qualified, ParenthesisedSymbol, Bracketed };

Plainness plainness(std::string_view name)
{
    name = trimmed(name);
    const std::size_t at = unitSymbolsAt(name);
    if (name.starts_with("@") || at == std::string_view::npos)
        return Plainness::Qualified;
    if (name[at] == '[')
        return name.substr(0, at).find('(') == std::string_view::npos ? Plainness::Bracketed
                                                                      : Plainness::Qualified;
    // One symbol without a blank passes for a real symbol; several symbols, or one with a blank,
    // count as qualified. A one-word qualifier therefore passes too, which plainest() makes up for
    // by trying Bracketed first.
    const std::vector<std::string_view> symbols = unitSymbols(name);
    return symbols.size() == 1 && symbols.front().find(' ') == std::string_view::npos
               ? Plainness::ParenthesisedSymbol
               : Plainness::Qualified;
}

// The words are views into folded, so its string must outlive them. "square foot" gives "square"
// and "foot"; two blanks in a row would give an empty word between them.
std::vector<std::string_view> wordsOf(std::string_view folded)
{
    std::vector<std::string_view> words;
    while (!folded.empty()) {
        const std::size_t blank = folded.find(' ');
        words.push_back(folded.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        folded.remove_prefix(blank + 1);
    }
    return words;
}

// Whether the query's words fit a name they all begin or abbreviate without slack: each
// word of the name begun by a query word or abbreviated by one that ends with the word's
// last letter, and each query word fitting a word so. "ft" fits "Foot" so, but neither
// "Fathom" nor "Foot (US survey)"; "sq ft" fits "Square foot".
// The query comes as its folded words, split once for every candidate.
bool fitsTightly(const std::vector<std::string_view>& queryWords, std::string_view name)
{
    const std::string foldedName = foldForSearch(name);
    const std::vector<std::string_view> baseWords = wordsOf(foldedName);
    auto fits = [](std::string_view word, std::string_view nameWord) {
        return nameWord.starts_with(word) ||
               (abbreviates(word, nameWord) && word.back() == nameWord.back());
    };
    for (const std::string_view nameWord : baseWords) {
        if (std::none_of(queryWords.begin(), queryWords.end(),
                         [&](std::string_view word) { return fits(word, nameWord); }))
            return false;
    }
    for (const std::string_view word : queryWords) {
        if (std::none_of(baseWords.begin(), baseWords.end(),
                         [&](std::string_view nameWord) { return fits(word, nameWord); }))
            return false;
    }
    return true;
}

// Levenshtein distance: the fewest single-character insertions, deletions and replacements that
// turn a into b. One row is enough: after round i, row[j] is the distance from the first i
// characters of a to the first j of b. For "mm" and "cm" the row goes from 0 1 2 to 1 1 1 to 2 2
// 1, so the distance is 1.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before the next line overwrites it: the next column needs it as its diagonal.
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

template <class Keep> std::vector<UnitRef> keepOnly(const std::vector<UnitRef>& units, Keep keep)
{
    std::vector<UnitRef> kept;
    std::copy_if(units.begin(), units.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

// Takes one to four digits on each side of the colon, so the numbers cannot overflow: "1:9" gives
// category 1, position 9. Whether such a unit exists is left to the caller. On false, unit may be
// half written, as "12:x" sets the category before the second half fails.
bool parseUnitPosition(std::string_view text, UnitRef& unit)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        return false;
    auto whole = [](std::string_view digits, int& value) {
        if (digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        return std::from_chars(digits.data(), digits.data() + digits.size(), value).ec ==
               std::errc();
    };
    return whole(text.substr(0, colon), unit.category) &&
           whole(text.substr(colon + 1), unit.position);
}

UnitResolver::UnitResolver(const Catalogue& catalogue) : m_catalogue(catalogue), m_index(catalogue)
{
    forEachListedUnit(catalogue, [&](UnitRef, std::string_view name) {
        forEachForm(name, [&](std::string_view form) {
            m_longestForm = std::max(m_longestForm, form.size());
        });
    });
}

// Tries the plainest kind first and returns all units of the first kind that occurs; a list of
// qualified units only comes back unchanged.
std::vector<UnitRef> UnitResolver::plainest(const std::vector<UnitRef>& units) const
{
    for (const Plainness wanted : {Plainness::Bracketed, Plainness::ParenthesisedSymbol}) {
        std::vector<UnitRef> plain = keepOnly(units, [&](const UnitRef& u) {
            return plainness(m_catalogue.unitName(u.position, u.category)) == wanted;
        });
        if (!plain.empty())
            return plain;
    }
    return units;
}

std::vector<UnitRef> UnitResolver::bestCandidates(std::string_view text) const
{
    const std::vector<UnitHit> hits = m_index.search(text);
    if (hits.empty())
        return {};
    const UnitMatch best =
        std::min_element(hits.begin(), hits.end(), [](const UnitHit& a, const UnitHit& b) {
            return a.match < b.match;
        })->match;
    std::vector<UnitRef> candidates;
    for (const UnitHit& hit : hits) {
        if (hit.match == best)
            candidates.push_back({hit.category, hit.position});
    }
    if (candidates.size() < 2)
        return candidates;
    // Ties among the exact matches: a symbol written in the same case ("Mm" is not "mm"),
    // then the plain unit among those that share a symbol or a base name.
    const std::string_view wanted = trimmed(text);
    std::vector<UnitRef> narrower;
    if (best == UnitMatch::Symbol) {
        narrower = keepOnly(candidates, [&](const UnitRef& u) {
            const auto symbols = unitSymbols(m_catalogue.unitName(u.position, u.category));
            return std::find(symbols.begin(), symbols.end(), wanted) != symbols.end();
        });
        if (narrower.empty())
            narrower = candidates;
        if (narrower.size() > 1)
            narrower = plainest(narrower);
    } else if (best == UnitMatch::Base) {
        narrower = plainest(candidates);
    } else if (best == UnitMatch::WordPrefix || best == UnitMatch::Abbreviation) {
        const std::string foldedText = foldForSearch(text);
        const std::vector<std::string_view> words = wordsOf(foldedText);
        narrower = keepOnly(candidates, [&](const UnitRef& u) {
            return fitsTightly(words, m_catalogue.unitName(u.position, u.category));
        });
    }
    return narrower.empty() ? candidates : narrower;
}

std::vector<UnitRef> UnitResolver::closest(std::string_view text) const
{
    const std::string folded = foldForSearch(text);
    // A text more than twice as long as every name needs more edits to reach any name than
    // that name has letters: none is near it, and measuring it against each would cost its
    // length times the catalogue's. Such a text gets no suggestion, so that every line
    // costs time linear in its length.
    if (folded.size() > 2 * m_longestForm)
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

Resolution UnitResolver::resolveCandidates(std::string_view text,
                                           std::vector<UnitRef> candidates) const
{
    Resolution resolution;
    if (candidates.empty()) {
        resolution.status = Resolution::Status::Unknown;
        resolution.choices = closest(text);
    } else if (candidates.size() == 1) {
        resolution.status = Resolution::Status::Found;
        resolution.unit = candidates.front();
    } else {
        resolution.status = Resolution::Status::Ambiguous;
        resolution.choices = std::move(candidates);
    }
    return resolution;
}

Resolution UnitResolver::resolve(std::string_view text) const
{
    UnitRef unit;
    if (parseUnitPosition(text, unit)) {
        Resolution resolution;
        // The category is checked before listedUnitCount() is asked about it. A position that is
        // not listed is Unknown without choices, and there is no fallback to a name search.
        const bool listed = unit.category >= 1 && unit.category <= m_catalogue.categoryCount() &&
                            unit.position >= 1 &&
                            unit.position <= m_catalogue.listedUnitCount(unit.category);
        resolution.status = listed ? Resolution::Status::Found : Resolution::Status::Unknown;
        resolution.unit = unit;
        return resolution;
    }
    return resolveCandidates(text, bestCandidates(text));
}

void UnitResolver::resolvePair(std::string_view from, std::string_view to, Resolution& fromUnit,
                               Resolution& toUnit) const
{
    fromUnit = resolve(from);
    toUnit = resolve(to);
    using Status = Resolution::Status;
    auto inCategoryOf = [](const Resolution& ambiguous, auto isWanted) {
        return keepOnly(ambiguous.choices, isWanted);
    };
    // The known side's category settles the other only if it leaves exactly one choice. With none
    // or several left, that side stays Ambiguous with its full list.
    if (fromUnit.status == Status::Ambiguous && toUnit.status == Status::Found) {
        auto kept = inCategoryOf(
            fromUnit, [&](const UnitRef& u) { return u.category == toUnit.unit.category; });
        if (kept.size() == 1)
            fromUnit = resolveCandidates(from, std::move(kept));
    } else if (toUnit.status == Status::Ambiguous && fromUnit.status == Status::Found) {
        auto kept = inCategoryOf(
            toUnit, [&](const UnitRef& u) { return u.category == fromUnit.unit.category; });
        if (kept.size() == 1)
            toUnit = resolveCandidates(to, std::move(kept));
    } else if (fromUnit.status == Status::Ambiguous && toUnit.status == Status::Ambiguous) {
        // Settled only when one category alone holds one candidate of each.
        std::vector<std::pair<UnitRef, UnitRef>> pairs;
        for (const UnitRef& f : fromUnit.choices) {
            for (const UnitRef& t : toUnit.choices) {
                if (f.category == t.category)
                    pairs.push_back({f, t});
            }
        }
        // If from could be 1:2 or 5:3, and to could be 5:7 or 8:1, only 5:3 and 5:7 share a
        // category, so both are found. A second candidate of either side in that category would
        // make two pairs and leave both sides ambiguous.
        if (pairs.size() == 1) {
            fromUnit = resolveCandidates(from, {pairs.front().first});
            toUnit = resolveCandidates(to, {pairs.front().second});
        }
    }
}

} // namespace mnsx::convertcli
