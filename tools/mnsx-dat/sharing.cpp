/*
 * Checks that a symbol stays within one category and a factor within one unit of its category, and
 * holds each breach against a list of exceptions. readExceptions turns the tab-separated list into
 * sets of decoded names through readTable; checkSharing then groups the catalogue's units by
 * symbol and by factor and looks each shared group up in those sets. A listing that matches is
 * flagged as used, so whatever is unflagged after both groupings is stale and counts as a problem
 * too. The flags are therefore read last.
 */
#include "sharing.h"

#include "sourcefields.h"

#include "catalogue/unitsearch.h"
#include "catalogue/unitwords.h"
#include "conversion/conversion.h"
#include "conversion/numberreader.h"

#include <algorithm>
#include <map>
#include <utility>

namespace mnsx::dat {

namespace {

constexpr std::string_view SymbolKind = "symbol";
constexpr std::string_view FactorKind = "factor";
// The formulas take these positions of category 7 as the four scales; their factors
// are degree sizes, and Celsius and Kelvin have the same one.
constexpr int FormulaScales = 4;

// Bytes go out in field form, so a message is UTF-8 and shows a tab inside a name as \t.
std::string quoted(std::string_view bytes)
{
    return "\"" + fieldFromBytes(bytes) + "\"";
}

// Units as category:position and name, both counted from 1: the third unit of category 2 starts
// with 2:3.
std::string describe(const Catalogue& catalogue, const std::vector<UnitRef>& units)
{
    std::string text;
    for (const UnitRef& unit : units) {
        text += (text.empty() ? "" : ", ") + std::to_string(unit.category) + ":" +
                std::to_string(unit.position) + " " +
                quoted(catalogue.unitName(unit.position, unit.category));
    }
    return text;
}

std::string describe(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + quoted(name);
    }
    return text;
}

// A name's symbols in the sense of this rule: its bracketed end ("L" in "Litre [L]").
// A parenthesised end ("Cup (US)") qualifies the name; the unit search may read it as
// symbols, but it makes no claim to one meaning.
std::vector<std::string_view> bracketedSymbols(std::string_view name)
{
    const std::size_t at = unitSymbolsAt(name);
    if (at == std::string_view::npos || name[at] != '[') {
        return {};
    }
    return unitSymbols(name);
}

// Finds the listing of a share and marks it used; false when none lists exactly it.
template <class Listing, class Matches>
bool listed(const std::vector<Listing>& listings, std::vector<bool>& used, Matches matches)
{
    // The first match ends the search, so a second listing of the same share stays unmarked and
    // ends up among the stale ones.
    for (std::size_t i = 0; i < listings.size(); ++i) {
        if (matches(listings[i])) {
            used[i] = true;
            return true;
        }
    }
    return false;
}

std::string section(const std::string& title, const std::string& lines)
{
    return title + (lines.empty() ? " none\n" : "\n" + lines);
}

} // namespace

// A malformed line adds a message and no listing, and reading goes on. Listings from good lines
// are kept even when others fail, so the caller has to look at hasErrors before using them.
SourceReport readExceptions(std::string_view text, SharingExceptions& exceptions)
{
    SourceReport report;
    auto error = [&report](int line, std::string message) {
        report.messages.push_back({line, true, std::move(message)});
    };
    auto read = [&](int number, const std::vector<std::string_view>& fields) {
        const bool symbol = fields.front() == SymbolKind;
        if (!symbol && fields.front() != FactorKind) {
            error(number, "unknown kind \"" + std::string(fields.front()) +
                              "\": a line is a symbol (symbol, SYMBOL, CATEGORY, CATEGORY..., "
                              "reason) or a factor (factor, CATEGORY, UNIT, UNIT..., reason)");
            return;
        }
        // The kind, the symbol or the category, at least two names, the reason.
        if (fields.size() < 5) {
            error(number, symbol ? "a symbol line names the symbol, at least two categories "
                                   "and the reason"
                                 : "a factor line names the category, at least two units and "
                                   "the reason");
            return;
        }
        if (fields.back().find_first_not_of(' ') == std::string_view::npos) {
            error(number, "no reason given: a share is kept only for a reason");
            return;
        }
        std::vector<std::string> bytes;
        // Leaves out the kind in front and the reason at the end: with six fields, indices 1 to 4
        // are decoded. bytes then starts with the symbol or category and goes on with the names.
        // Messages count fields from 1, so index 1 is field 2.
        for (std::size_t i = 1; i + 1 < fields.size(); ++i) {
            std::string problem;
            if (std::optional<std::string> field = bytesFromField(fields[i], problem)) {
                bytes.push_back(std::move(*field));
            } else {
                error(number, "field " + std::to_string(i + 1) + ": " + problem);
                return;
            }
        }
        // The set drops repeats, so a shortfall shows one: L, Volume, Mass, Volume decode to 4
        // entries but 2 names, and 2 + 1 is not 4. The symbol or category in front takes no part
        // in the comparison.
        std::set<std::string> names(bytes.begin() + 1, bytes.end());
        if (names.size() + 1 != bytes.size()) {
            error(number, "a name is listed twice");
            return;
        }
        if (symbol) {
            exceptions.symbols.push_back({number, std::move(bytes.front()), std::move(names)});
        } else {
            exceptions.factors.push_back({number, std::move(bytes.front()), std::move(names)});
        }
    };
    readTable(text, ExceptionsHeader, "the exceptions file", report, read);
    return report;
}

SharingReport checkSharing(const Catalogue& catalogue, const SharingExceptions& exceptions)
{
    SharingReport report;
    // Flag i belongs to listing i of the same kind; the stale check at the end relies on that.
    std::vector<bool> symbolUsed(exceptions.symbols.size());
    std::vector<bool> factorUsed(exceptions.factors.size());
    // Bounds a count below 0 or above the maximum, so that the loops stay within the categories a
    // catalogue can hold.
    const int categories = std::clamp<int>(catalogue.categoryCount(), 0, Catalogue::MaxCategories);
    // Counts the outcome as well as wording it, so it must be called once for each share.
    auto verdict = [&report](bool isListed) {
        if (!isListed) {
            ++report.problems;
        }
        return isListed ? ": listed\n" : ": error: not listed\n";
    };

    std::map<std::string, std::vector<UnitRef>> bySymbol;
    for (int c = 1; c <= categories; ++c) {
        for (int u = 1; u <= catalogue.listedUnitCount(c); ++u) {
            for (const std::string_view symbol : bracketedSymbols(catalogue.unitName(u, c))) {
                std::vector<UnitRef>& units = bySymbol[std::string(symbol)];
                // A name may give the same symbol twice. Units are visited in order, so a repeat
                // from the same unit can only be the last entry.
                if (units.empty() || units.back() != UnitRef{c, u}) {
                    units.push_back({c, u});
                }
            }
        }
    }
    std::string symbols;
    for (const auto& entry : bySymbol) {
        // Named, not bound: clang 14 lets no lambda capture a structured binding.
        const std::string& symbol = entry.first;
        const std::vector<UnitRef>& units = entry.second;
        // Units were added in ascending category order, so equal ends mean a single category: 2,
        // 2, 5 goes on, 2, 2 stops here.
        if (units.front().category == units.back().category) {
            continue; // a family of one category: the first is its commonest member
        }
        std::set<std::string> names;
        for (const UnitRef& unit : units) {
            names.insert(catalogue.categoryName(unit.category));
        }
        const bool isListed =
            listed(exceptions.symbols, symbolUsed, [&](const SharingExceptions::Symbol& s) {
                // Equality, not inclusion: if three categories share a symbol and the listing
                // names two, the share is an error and the listing goes stale, which makes two
                // problems.
                return s.symbol == symbol && s.categories == names;
            });
        symbols += "  " + quoted(symbol) + ": " + describe(catalogue, units) + verdict(isListed);
    }
    report.text += section("symbols in more than one category:", symbols);

    std::string factors;
    for (int c = 1; c <= categories; ++c) {
        // Keyed by the number and not the text, so "1" and "1.0" fall together. Values must be
        // exactly equal; there is no tolerance for rounding.
        std::map<double, std::vector<UnitRef>> byValue;
        for (int u = 1; u <= catalogue.listedUnitCount(c); ++u) {
            if (c == TemperatureCategory && u <= FormulaScales) {
                continue;
            }
            if (const std::optional<double> value = readNumber(catalogue.unitFactor(u, c))) {
                byValue[*value].push_back({c, u});
            }
        }
        std::vector<std::vector<UnitRef>> groups;
        for (auto& [value, units] : byValue) {
            if (units.size() > 1) {
                groups.push_back(std::move(units));
            }
        }
        // The map runs by factor size; this restores list order. Positions rise within a group and
        // no unit is in two groups, so the first positions are never equal.
        std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
            return a.front().position < b.front().position;
        });
        for (const std::vector<UnitRef>& units : groups) {
            // Two units with the same name and factor give one name here, which no listing from
            // readExceptions can match, since those hold at least two.
            std::set<std::string> names;
            for (const UnitRef& unit : units) {
                names.insert(catalogue.unitName(unit.position, c));
            }
            const bool isListed =
                listed(exceptions.factors, factorUsed, [&](const SharingExceptions::Factor& f) {
                    return f.category == catalogue.categoryName(c) && f.units == names;
                });
            factors += "  " + describe(catalogue, units) + verdict(isListed);
        }
    }
    report.text += section("units of one category with the same factor:", factors);

    std::string stale;
    for (std::size_t i = 0; i < exceptions.symbols.size(); ++i) {
        if (!symbolUsed[i]) {
            const SharingExceptions::Symbol& s = exceptions.symbols[i];
            stale += "  line " + std::to_string(s.line) + ": symbol " + quoted(s.symbol) + " in " +
                     describe(s.categories) + ": error: no such share\n";
        }
    }
    for (std::size_t i = 0; i < exceptions.factors.size(); ++i) {
        if (!factorUsed[i]) {
            const SharingExceptions::Factor& f = exceptions.factors[i];
            stale += "  line " + std::to_string(f.line) + ": " + quoted(f.category) + ": " +
                     describe(f.units) + ": error: no such share\n";
        }
    }
    // problems already holds the shares that were not listed, and each unused listing adds one:
    // one unlisted share and two unused listings give 3.
    report.problems += static_cast<int>(std::count(symbolUsed.begin(), symbolUsed.end(), false) +
                                        std::count(factorUsed.begin(), factorUsed.end(), false));
    report.text += section("listed shares the data file does not have:", stale);
    report.text += "sharing problems: " +
                   (report.problems == 0 ? std::string("none") : std::to_string(report.problems)) +
                   "\n";
    return report;
}

} // namespace mnsx::dat
