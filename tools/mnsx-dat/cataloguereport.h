#pragma once

#include "catalogue/catalogue.h"

#include <string>

namespace mnsx::dat {

struct CatalogueReport {
    std::string text;
    bool allReachable = true;
};

// What `mnsx-dat check` prints for a loaded data file: the category count, each
// category's units, the total, every stored unit that the lists can never reach (a
// blank name ends a category's list) and the estimated button columns.
CatalogueReport reportCatalogue(const Catalogue& catalogue);

} // namespace mnsx::dat
