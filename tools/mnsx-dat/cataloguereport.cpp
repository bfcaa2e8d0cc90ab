/*
 * Builds the text report on a loaded catalogue in one pass over its categories, followed by the
 * button estimate. Lines on unreachable units are gathered in a string of their own during that
 * pass, because they are printed after the total. Whether that string stayed empty also sets
 * allReachable, from which the check command takes its exit status.
 */
#include "cataloguereport.h"

#include "buttonhosts.h"
#include "sourcefields.h"
#include "sourcewriter.h"

#include <algorithm>

namespace mnsx::dat {

namespace {

// The main window's client area, in twips.
constexpr int WindowWidth = 9495;

// Names are shown in the source's own spelling, so control bytes and blanks at the ends are
// visible as escapes.
std::string quoted(const std::string& bytes)
{
    return "\"" + fieldFromBytes(bytes) + "\"";
}

} // namespace

CatalogueReport reportCatalogue(const Catalogue& catalogue)
{
    CatalogueReport report;
    std::string& out = report.text;
    std::string unreachable;
    // A negative count is reported as 0, and the loop below then does not run.
    const int categoryCount = std::max<int>(catalogue.categoryCount(), 0);
    out += "categories: " + std::to_string(categoryCount) + "\n";
    int total = 0;
    for (int c = 1; c <= categoryCount; ++c) {
        const int listed = catalogue.listedUnitCount(c);
        const int stored = storedUnitCount(catalogue, c);
        // Units behind a blank name are left out of the total.
        total += listed;
        out += "  " + std::to_string(c) + " " + quoted(catalogue.categoryName(c)) + ": " +
               std::to_string(listed) + " units\n";
        // With 5 listed and 8 stored units, unit 6 is reported as the blank name that ends the
        // list, and units 7 and 8 as lying after it.
        for (int u = listed + 1; u <= stored; ++u) {
            unreachable += "  category " + std::to_string(c) + ", unit " + std::to_string(u) + " " +
                           quoted(catalogue.unitName(u, c)) +
                           (u == listed + 1 ? ": a blank name, which ends the list\n"
                                            : ": after the blank name at unit " +
                                                  std::to_string(listed + 1) + "\n");
        }
    }
    out += "total units: " + std::to_string(total) + "\n";
    report.allReachable = unreachable.empty();
    out += report.allReachable ? "unreachable units: none\n" : "unreachable units:\n" + unreachable;

    const auto columns = estimateButtonColumns(catalogue);
    out += "estimated button columns (" + std::to_string(EstimatingButtonHost::TwipsPerCharacter) +
           " twips a character, blank included):";
    int right = 0;
    for (const auto& column : columns) {
        out += " " + std::to_string(column.left) + "+" + std::to_string(column.width);
        // Takes the furthest edge of all columns, not the last one's; it stays 0 when there are
        // none.
        right = std::max(right, column.left + column.width);
    }
    out += "\nestimated right edge: " + std::to_string(right) + " twips of the " +
           std::to_string(WindowWidth) + "-twip window" +
           (right > WindowWidth ? " (past the window by this generous estimate; whether the "
                                  "buttons fit depends on the window's font)"
                                : "") +
           "\n";
    return report;
}

} // namespace mnsx::dat
