#pragma once

// Data files for tests. A catalogue the program accepts is written by the program's
// own writer, from a table; anything else (a count that lies, a text too long, a file
// that stops in the middle) is built field by field with DatWriter.

#include <QByteArray>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mnsx::test {

struct UnitRow {
    std::string name;
    std::string factor;
};
struct CategoryRow {
    std::string name;
    std::vector<UnitRow> units;
};
using CatalogueTable = std::vector<CategoryRow>;

// The MNSX.DAT the program itself would write for table. A table beyond what the
// program holds (more than 30 categories or 150 units, a text longer than 32767
// bytes) stops the test: write such a file with DatWriter.
QByteArray writeCatalogue(const CatalogueTable& table);

// Two categories whose units end in their symbols, as the standard catalogue writes
// them, for finding units by what a user types ("km/h", "mph"):
//  1 Distance  Metre [m] 1, Foot [ft] 3.2808398950131233
//  2 Velocity  Metre per second [m/s] 1, Kilometre per hour [km/h] 3.6,
//              Mile per hour [mph] 2.2369362920544025 (1 km/h is .621371192237334 mph)
CatalogueTable velocityCatalogue();

using Units = std::vector<std::pair<std::string, std::string>>; // name, factor

// The fields of a data file, with no limits of its own: 16-bit little-endian numbers,
// and texts with their length in front.
class DatWriter {
public:
    DatWriter& number(int value);
    DatWriter& text(std::string_view text);
    // One category record: its name, its unit count, each unit's name and factor.
    DatWriter& category(std::string_view name, const Units& units);
    // A whole file: the count, then every category's record.
    DatWriter& catalogue(const CatalogueTable& table);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace mnsx::test
