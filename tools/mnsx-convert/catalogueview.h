#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitsearch.h"
#include "catalogue/unitwords.h"

#include <cstdio>
#include <string>
#include <vector>

namespace mnsx::convertcli {

// The catalogue's texts as the terminal shows them: UTF-8, captions without their
// access keys.
std::string categoryTitle(const Catalogue& catalogue, int category);
std::string unitTitle(const Catalogue& catalogue, const UnitRef& unit);
// "Nautical mile (1:9 Distance)", for messages.
std::string describeUnit(const Catalogue& catalogue, const UnitRef& unit);
// Up to `most` of them, joined with ", ", and how many more there are.
std::string describeUnits(const Catalogue& catalogue, const std::vector<UnitRef>& units,
                          std::size_t most = 10);

// --list: each category's number, name and unit count; --list CATEGORY: its units.
void listCategories(const Catalogue& catalogue, std::FILE* out);
void listUnits(const Catalogue& catalogue, int category, std::FILE* out);
// "CATEGORY:POSITION<tab>unit<tab>category" for each hit.
void listHits(const Catalogue& catalogue, const std::vector<UnitHit>& hits, std::FILE* out);

// A category named on the command line: its number, or its name or a prefix of it as the
// unit search folds them; 0 when none or several fit (candidates then hold them).
int findCategory(const Catalogue& catalogue, std::string_view text, std::vector<int>& candidates);

} // namespace mnsx::convertcli
