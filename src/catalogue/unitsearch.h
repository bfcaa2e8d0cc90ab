#pragma once

#include "catalogue/catalogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mnsx {

// Finding units by typing part of their names. Texts are Windows-1252, like the
// catalogue's, and compare folded: letters lower-cased and stripped of their accents
// ("Ångström" reads as "angstrom", "ß" as "ss", "²" as "2"), access-key ampersands and
// apostrophes dropped ("Gunter's" reads as "gunters"), and every other character that
// is neither a letter nor a digit a word break.
//
// A unit name may end in its symbols: in brackets, as the standard catalogue writes
// them ("Kilometre [km]", "Pound-force per square inch [psi]"), or, in a name with no
// bracketed end, in a parenthesised part ("Kilometre (km)", "Rod (pole, perch)"). Each
// comma-separated piece of that end is one of the unit's symbols, and the name before
// it is the unit's base name.

// How a unit matched, from the strongest.
enum class UnitMatch : std::uint8_t {
    Name,       // the whole name equals the query
    Symbol,     // one of its symbols does
    Base,       // its base name does
    WordPrefix, // every word of the query begins a word of the name
    // Every word of the query begins a word of the name or abbreviates it: the same first
    // letter, the rest in order within the word ("ft" for "foot", "sq" for "square").
    Abbreviation,
    Substring, // the query lies inside the name
};

// The three ranks hits are listed by: Name, Symbol and Base are one rank, WordPrefix
// and Abbreviation another.
enum class MatchRank : std::uint8_t { Exact, WordPrefix, Substring };

constexpr MatchRank rankOf(UnitMatch match)
{
    switch (match) {
    case UnitMatch::WordPrefix:
    case UnitMatch::Abbreviation:
        return MatchRank::WordPrefix;
    case UnitMatch::Substring:
        return MatchRank::Substring;
    default:
        return MatchRank::Exact;
    }
}

struct UnitHit {
    int category = 0; // 1-based, as the buttons number them
    int position = 0; // 1-based, as the lists and UnitName count
    UnitMatch match = UnitMatch::Substring;
    MatchRank rank() const { return rankOf(match); }
    friend bool operator==(const UnitHit&, const UnitHit&) = default;
};

// The folded form of a text: words in lower case without accents, one blank between
// them, none at either end.
std::string foldForSearch(std::string_view text);

// The words of a folded text, or of any text whose words blanks part.
std::vector<std::string_view> foldedWords(std::string_view text);

// Where a name's symbols begin (the "[" or "(" of its end), npos when it has none.
std::size_t unitSymbolsAt(std::string_view name);

// A name's symbols as written, each trimmed of blanks: "Mm" in "Megametre [Mm]".
std::vector<std::string_view> unitSymbols(std::string_view name);

// "ft" abbreviates "foot": the same first letter, then the word's other letters in
// order within nameWord.
bool abbreviates(std::string_view word, std::string_view nameWord);

// A category's caption as shown: "&&" becomes "&", any other "&" goes.
std::string withoutAccessKeys(std::string_view caption);

// The listed units of a catalogue's loaded categories, folded once so that each search
// only compares. Made after loading; it keeps no reference to the catalogue.
class UnitIndex {
public:
    UnitIndex() = default;
    explicit UnitIndex(const Catalogue& catalogue);

    // The units that match, best rank first and, within a rank, in the catalogue's own
    // order (category by category, position by position). A query with no letter or
    // digit matches nothing.
    std::vector<UnitHit> search(std::string_view query) const;

    std::size_t size() const { return m_entries.size(); }

private:
    // Every text lives in one buffer and every list in one array, so that a search walks
    // memory in order; the masks turn most units away before any text is compared.
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    struct Entry {
        std::int16_t category;
        std::int16_t position;
        Span name;                // the whole name, folded, in m_text
        std::uint32_t baseLength; // the base name is the folded name's start; 0 if none
        Span symbols;             // in m_symbols
        Span words;               // where each word of the name begins, in m_words
        std::uint64_t initials;   // the first characters of the words, one bit each
        std::uint64_t characters; // every character of the name, one bit each
    };
    std::optional<UnitMatch> matchOf(const Entry& entry, std::string_view query,
                                     const std::vector<std::string_view>& queryWords,
                                     std::uint64_t queryInitials,
                                     std::uint64_t queryCharacters) const;
    std::string_view text(Span span) const
    {
        return std::string_view(m_text).substr(span.at, span.length);
    }

    std::string m_text;
    std::vector<Span> m_symbols;
    std::vector<std::uint32_t> m_words;
    std::vector<Entry> m_entries;
};

} // namespace mnsx
