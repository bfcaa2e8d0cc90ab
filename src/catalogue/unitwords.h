#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitsearch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mnsx {

struct UnitRef {
    int category = 0; // 1-based, as the buttons number them
    int position = 0; // 1-based, as the lists count
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

// One unit a text can mean, with how likely that meaning is: the lower the tier, the
// more common. Readings of equal tier are equally likely, which is what makes a text
// ambiguous.
struct UnitReading {
    UnitRef unit;
    int tier = 0;
    friend bool operator==(const UnitReading&, const UnitReading&) = default;
};

// How a text read as a unit.
enum class UnitWordsFound : std::uint8_t {
    Exact,     // a name, symbol, base name, stem or everyday word of the unit
    Loose,     // only by the start or an abbreviation of the words of names
    WrongCase, // only by a symbol whose prefix the typed case turns into another prefix
    None,
};

struct UnitWords {
    UnitWordsFound found = UnitWordsFound::None;
    std::vector<UnitReading> readings; // best first: tier, then catalogue order
};

// What a text typed for one unit means: "CATEGORY:POSITION", a name, a symbol, a
// plural ("feet"), an everyday word ("kph", "degF", "sq ft"), or, when nothing matches
// wholly, the start of names' words as the unit search finds them. Texts are
// Windows-1252.
//
// The order of the readings: a symbol typed in the catalogue's own case first, then the
// plain unit (no qualifier, not historical), then qualified ones, each group in the
// catalogue's order. A bare C, F or K is read as a temperature scale before the unit
// whose symbol it is, and ' and " as the foot and the inch before the minute and second
// of arc. Case is ignored except where it turns one prefix into another: "mPa" is not
// the megapascal, "Mg" not the milligram.
class UnitWordReader {
public:
    explicit UnitWordReader(const Catalogue& catalogue);

    UnitWords read(std::string_view text) const;

    const Catalogue& catalogue() const { return m_catalogue; }
    const UnitIndex& index() const { return m_index; }

private:
    struct Key {
        std::int16_t category;
        std::int16_t position;
        std::uint8_t plainness; // unitPlainness(), or 2 for a qualifier taken for symbols
        bool symbol;            // the key is one of the unit's symbols
        std::uint32_t symbolAt; // then where its text as written lies in m_symbols
        std::uint32_t symbolLength;
    };

    UnitWords readWritten(std::string_view text) const;
    UnitWords readExact(std::string_view text) const;
    UnitWords readLoose(std::string_view text) const;
    bool prefixTurned(std::string_view typed, std::string_view symbol, int category,
                      int position) const;

    const Catalogue& m_catalogue;
    UnitIndex m_index;
    std::string m_symbols; // every symbol as written, one after another
    std::unordered_map<std::string, std::vector<Key>> m_keys;
};

// How plain a unit name is, from the plainest: 0 with bracketed symbols and no
// qualifier ("Foot [ft]") or words alone ("Mile"); 1 with one parenthesised symbol
// ("Foot (ft)"); 2 qualified ("Foot (US survey) [ft]"); 3 historical ("@ Foot (Roman)").
int unitPlainness(std::string_view name);

// "3:12" names unit 12 of category 3; false for any other text.
bool parseUnitPlace(std::string_view text, UnitRef& unit);

// The name without its parenthesised qualifiers, bracketed symbols and historical mark,
// folded: "Gallon (US) per minute [gpm]" reads "gallon per minute".
std::string unitStem(std::string_view name);

} // namespace mnsx
