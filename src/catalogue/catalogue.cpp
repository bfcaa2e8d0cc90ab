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
    for (auto& names : m_unitNames) {
        for (auto& name : names) {
            name.assign(1, ' ');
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
    if (!inRange(u, c)) {
        return singleBlank();
    }
    return m_unitNames[c - 1][u - 1];
}

const std::string& Catalogue::unitFactor(int u, int c) const
{
    if (!inRange(u, c)) {
        return emptyText();
    }
    return m_unitFactors[c - 1][u - 1];
}

void Catalogue::setCategoryName(int c, std::string name)
{
    if (c >= 1 && c <= MaxCategories) {
        m_categoryNames[c - 1] = std::move(name);
    }
}

void Catalogue::setUnit(int u, int c, std::string name, std::string factor)
{
    if (inRange(u, c)) {
        m_unitNames[c - 1][u - 1] = std::move(name);
        m_unitFactors[c - 1][u - 1] = std::move(factor);
    }
}

int Catalogue::listedUnitCount(int c) const
{
    if (c < 1 || c > MaxCategories) {
        return 0;
    }
    int count = 0;
    while (count < MaxUnits && !isBlankName(m_unitNames[c - 1][count])) {
        ++count;
    }
    return count;
}

bool Catalogue::isBlankName(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

} // namespace mnsx
