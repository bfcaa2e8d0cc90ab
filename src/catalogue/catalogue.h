#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mnsx {

// The unit catalogue: category names, unit names and factor texts, 1-based, exactly
// as the data file holds them (Windows-1252 bytes, untrimmed, no terminator).
// Every unit name starts as a single blank (every position 1..150 that no load has
// filled reads so); a category's units end at the first position whose name is blank
// once blanks are trimmed.
class Catalogue {
public:
    static constexpr int MaxCategories = 30;
    static constexpr int MaxUnits = 150;

    Catalogue();

    // Back to the unloaded state: every unit name a single blank, count 0.
    // Category names and factors are left alone, as the loader's first step does.
    void resetUnitNames();

    std::int16_t categoryCount() const { return m_categoryCount; }
    void setCategoryCount(std::int16_t count) { m_categoryCount = count; }

    // c in 1..MaxCategories, u in 1..MaxUnits; out-of-range positions read as the
    // unloaded cell (empty name and factor, single-blank unit name).
    const std::string& categoryName(int c) const;
    const std::string& unitName(int u, int c) const;
    const std::string& unitFactor(int u, int c) const;

    // Positions outside the tables are ignored: nothing is ever stored beside them.
    void setCategoryName(int c, std::string name);
    void setUnit(int u, int c, std::string name, std::string factor);

    // Units the lists can reach: positions before the first blank name (0 for a
    // category number outside 1..MaxCategories).
    int listedUnitCount(int c) const;

    // Empty once blanks are trimmed. Only the space counts as a blank, as the
    // program's trimming removes spaces and nothing else: a name made of a tab is a
    // real (if invisible) name and keeps the list going.
    static bool isBlankName(const std::string& name);

private:
    static bool inRange(int u, int c)
    {
        return u >= 1 && u <= MaxUnits && c >= 1 && c <= MaxCategories;
    }
    struct Unit {
        std::string name;
        std::string factor;
    };
    std::array<std::string, MaxCategories> m_categoryNames;
    // Per category the positions 1..size() that some load has filled; every position
    // beyond reads as the unloaded cell, so the tables stay small for small files.
    std::array<std::vector<Unit>, MaxCategories> m_units;
    std::int16_t m_categoryCount = 0;
};

} // namespace mnsx
