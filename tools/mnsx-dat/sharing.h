#pragma once

#include "catalogue/catalogue.h"
#include "sourcereader.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mnsx::dat {

// One meaning for each symbol and one entry for each unit: a symbol (the bracketed end
// of a name, "Litre [L]") names units of one category only, and no two units of a
// category have the same factor. What a catalogue shares on purpose it lists, each
// share with its reason, in an exceptions file beside its source:
//
//   kind<TAB>names<TAB>reason                                  the header
//   symbol<TAB>SYMBOL<TAB>CATEGORY<TAB>CATEGORY...<TAB>REASON  the categories that share it
//   factor<TAB>CATEGORY<TAB>UNIT<TAB>UNIT...<TAB>REASON        the units that share one factor
//
// Names are written as in the catalogue source (UTF-8, with its escapes), categories
// by their stored names ("Ener&gy"). A listed set must be the whole set that shares.
struct SharingExceptions {
    struct Symbol {
        int line = 0;
        std::string symbol;               // Windows-1252, as in the data file
        std::set<std::string> categories; // stored category names
    };
    struct Factor {
        int line = 0;
        std::string category;
        std::set<std::string> units;
    };
    std::vector<Symbol> symbols;
    std::vector<Factor> factors;
};

inline constexpr std::string_view ExceptionsHeader = "kind\tnames\treason";

// Reads an exceptions file; every malformed line is reported.
SourceReport readExceptions(std::string_view text, SharingExceptions& exceptions);

struct SharingReport {
    std::string text;
    int problems = 0; // shares not listed, and listed shares the catalogue does not have
};

// What `mnsx-dat check` says about the shares of a loaded data file. The first four
// units of category 7 hold degree sizes, not factors (the formulas convert them), and
// take no part in the factor rule.
SharingReport checkSharing(const Catalogue& catalogue, const SharingExceptions& exceptions);

} // namespace mnsx::dat
