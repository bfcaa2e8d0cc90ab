/*
 * Stores the catalogue's texts in tables that grow only as units are set, while callers see tables
 * of fixed size. Getters turn 1-based positions into 0-based ones and return references, either
 * into the tables or to static texts for positions without a cell. A reference to a unit's text
 * may dangle after setUnit grows that category.
 */
#include "catalogue/catalogue.h"

namespace mnsx {

namespace {

const std::string& emptyText()
{
    static const std::string text;
    return text;
}

const std::string& singleBlank()
{
    static const std::string text(" ");
    return text;
}

} // namespace

Catalogue::Catalogue()
{
    resetUnitNames();
}

void Catalogue::resetUnitNames()
{
    // Filled cells keep their place and factor; only the names go blank, so listedUnitCount gives
    // 0 until names are set again.
    for (auto& units : m_units) {
        for (Unit& unit : units) {
            unit.name.assign(1, ' ');
        }
    }
    m_categoryCount = 0;
}

const std::string& Catalogue::categoryName(int c) const
{
    if (c < 1 || c > MaxCategories) {
        return emptyText();
    }
    return m_categoryNames[c - 1];
}

const std::string& Catalogue::unitName(int u, int c) const
{
    if (!inRange(u, c) || static_cast<std::size_t>(u) > m_units[c - 1].size()) {
        return singleBlank();
    }
    return m_units[c - 1][u - 1].name;
}

const std::string& Catalogue::unitFactor(int u, int c) const
{
    if (!inRange(u, c) || static_cast<std::size_t>(u) > m_units[c - 1].size()) {
        return emptyText();
    }
    return m_units[c - 1][u - 1].factor;
}

void Catalogue::setCategoryName(int c, std::string name)
{
    if (c >= 1 && c <= MaxCategories) {
        m_categoryNames[c - 1] = std::move(name);
    }
}

void Catalogue::setUnit(int u, int c, std::string name, std::string factor)
{
    if (!inRange(u, c)) {
        return;
    }
    std::vector<Unit>& units = m_units[c - 1];
    // With two units stored, setting unit 5 appends cells 3, 4 and 5, then overwrites the fifth.
    while (units.size() < static_cast<std::size_t>(u)) {
        units.push_back(Unit{singleBlank(), emptyText()}); // positions skipped stay unloaded
    }
    units[u - 1] = Unit{std::move(name), std::move(factor)};
}

int Catalogue::listedUnitCount(int c) const
{
    if (c < 1 || c > MaxCategories) {
        return 0;
    }
    // Past the filled positions every name is the single blank, which ends the list.
    const std::vector<Unit>& units = m_units[c - 1];
    int count = 0;
    // The size test must come first: units[count] does not exist once count reaches the size.
    while (static_cast<std::size_t>(count) < units.size() && !isBlankName(units[count].name)) {
        ++count;
    }
    return count;
}

bool Catalogue::isBlankName(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

} // namespace mnsx
