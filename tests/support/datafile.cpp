/*
 * Builds data files as bytes in memory, by two routes. A table is checked for size, copied into a
 * Catalogue and handed to the program's own writer. DatWriter instead appends each field to one
 * buffer unchecked, so the order of calls is the order of the file.
 */
#include "support/datafile.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"

#include <QtGlobal>

#include <cstdint>

namespace mnsx::test {

namespace {

// The largest signed 16-bit number: a text of 32767 bytes passes, one of 32768 stops the test.
constexpr std::size_t MaxText = 32767;

void needFits(const std::string& text)
{
    if (text.size() > MaxText)
        qFatal("writeCatalogue: a text of %zu bytes; write it with DatWriter", text.size());
}

} // namespace

QByteArray writeCatalogue(const CatalogueTable& table)
{
    if (table.size() > std::size_t(Catalogue::MaxCategories))
        qFatal("writeCatalogue: %zu categories; write them with DatWriter", table.size());
    Catalogue catalogue;
    catalogue.setCategoryCount(static_cast<std::int16_t>(table.size()));
    int c = 0;
    for (const CategoryRow& category : table) {
        if (category.units.size() > std::size_t(Catalogue::MaxUnits))
            qFatal("writeCatalogue: %zu units; write them with DatWriter", category.units.size());
        needFits(category.name);
        // Categories and units are numbered from 1, hence the increment before use; u starts again
        // for each category.
        catalogue.setCategoryName(++c, category.name);
        int u = 0;
        for (const UnitRow& unit : category.units) {
            needFits(unit.name);
            needFits(unit.factor);
            catalogue.setUnit(++u, c, unit.name, unit.factor);
        }
    }
    return QByteArray::fromStdString(mnsx::writeCatalogue(catalogue));
}

CatalogueTable velocityCatalogue()
{
    return {
        {"Distance", {{"Metre [m]", "1"}, {"Foot [ft]", "3.2808398950131233"}}},
        {"Velocity",
         {{"Metre per second [m/s]", "1"},
          {"Kilometre per hour [km/h]", "3.6"},
          {"Mile per hour [mph]", "2.2369362920544025"}}},
    };
}

DatWriter& DatWriter::number(int value)
{
    // Only the low 16 bits are kept, low byte first: 258 becomes 02 01, -1 becomes FF FF, and
    // 65536 becomes 00 00.
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes += static_cast<char>(bits & 0xFF);
    m_bytes += static_cast<char>(bits >> 8);
    return *this;
}

DatWriter& DatWriter::text(std::string_view text)
{
    // The length wraps at 16 bits but every byte still follows: 65537 bytes are announced as 1.
    number(static_cast<int>(text.size()));
    m_bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    return *this;
}

DatWriter& DatWriter::category(std::string_view name, const Units& units)
{
    text(name).number(static_cast<int>(units.size()));
    for (const auto& [unit, factor] : units)
        text(unit).text(factor);
    return *this;
}

DatWriter& DatWriter::catalogue(const CatalogueTable& table)
{
    number(static_cast<int>(table.size()));
    for (const CategoryRow& category : table) {
        text(category.name).number(static_cast<int>(category.units.size()));
        for (const UnitRow& unit : category.units)
            text(unit.name).text(unit.factor);
    }
    return *this;
}

} // namespace mnsx::test
