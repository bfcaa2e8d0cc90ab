/*
 * Ranks a catalogue's units against a typed query by reducing both sides to the same plain
 * alphabet of a to z, 0 to 9 and single blanks. Names are folded and cut into symbols and words
 * once, in the UnitIndex constructor, which appends to shared buffers and records offsets into
 * them. A search folds its query by the same table, turns it into words and bit masks, and passes
 * these to matchOf for each entry. matchOf tries the kinds of match from strongest to weakest and
 * returns the first that holds; search then groups the hits by rank.
 */
#include "catalogue/unitsearch.h"

#include <algorithm>
#include <array>

namespace mnsx {

namespace {

// What each Windows-1252 byte folds to: letters and digits to their plain lower-case
// form (one or two characters), a zero to drop the byte, a blank for a word break.
struct Folded {
    char first;
    char second;
};

constexpr Folded Drop = {0, 0};
constexpr Folded Break = {' ', 0};

constexpr Folded foldedByte(unsigned char byte)
{
    if (byte >= 'a' && byte <= 'z')
        return {static_cast<char>(byte), 0};
    if (byte >= 'A' && byte <= 'Z')
        return {static_cast<char>(byte - 'A' + 'a'), 0};
    if (byte >= '0' && byte <= '9')
        return {static_cast<char>(byte), 0};
    switch (byte) {
    case '&':  // an access key in a caption
    case '\'': // "Gunter's"
    case 0x92: // its typographic apostrophe
        return Drop;
    case 0x83:
        return {'f', 0};
    case 0x8A:
    case 0x9A:
        return {'s', 0};
    case 0x8C:
    case 0x9C:
        return {'o', 'e'};
    case 0x8E:
    case 0x9E:
        return {'z', 0};
    case 0x9F:
    case 0xDD:
    case 0xFD:
    case 0xFF:
        return {'y', 0};
    case 0xB2:
        return {'2', 0};
    case 0xB3:
        return {'3', 0};
    case 0xB9:
        return {'1', 0};
    case 0xB5: // micro, written "u" where only ASCII will do
        return {'u', 0};
    case 0xC6:
    case 0xE6:
        return {'a', 'e'};
    case 0xC7:
    case 0xE7:
        return {'c', 0};
    case 0xD0:
    case 0xF0:
        return {'d', 0};
    case 0xD1:
    case 0xF1:
        return {'n', 0};
    case 0xD8:
    case 0xF8:
        return {'o', 0};
    case 0xDE:
    case 0xFE:
        return {'t', 'h'};
    case 0xDF:
        return {'s', 's'};
    default:
        break;
    }
    // Accented capitals lie 0x20 below their small forms, so one set of ranges serves both: 0xC5
    // becomes 0xE5 and folds to "a". The signs 0xD7 and 0xF7 fall between the ranges and end as
    // word breaks.
    const unsigned char lower = byte >= 0xC0 && byte <= 0xDE ? byte + 0x20 : byte;
    if (lower >= 0xE0 && lower <= 0xE5)
        return {'a', 0};
    if (lower >= 0xE8 && lower <= 0xEB)
        return {'e', 0};
    if (lower >= 0xEC && lower <= 0xEF)
        return {'i', 0};
    if (lower >= 0xF2 && lower <= 0xF6)
        return {'o', 0};
    if (lower >= 0xF9 && lower <= 0xFC)
        return {'u', 0};
    return Break;
}

constexpr std::array<Folded, 256> makeFoldTable()
{
    std::array<Folded, 256> table{};
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = foldedByte(static_cast<unsigned char>(b));
    return table;
}

constexpr std::array<Folded, 256> FoldTable = makeFoldTable();

} // namespace

// The views point into the caller's text, which must outlive them. Runs of blanks yield no empty
// word, so callers may take front() of each one.
std::vector<std::string_view> foldedWords(std::string_view text)
{
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        if (blank != 0)
            words.push_back(text.substr(0, blank));
        // Must come before the removal: npos + 1 wraps to 0, nothing would be removed and the loop
        // would not end.
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
    }
    return words;
}

std::size_t unitSymbolsAt(std::string_view name)
{
    const std::size_t end = name.find_last_not_of(' ');
    if (end == std::string_view::npos)
        return std::string_view::npos;
    const char close = name[end];
    if (close != ']' && close != ')')
        return std::string_view::npos;
    // Searching backwards from the closing mark finds the last group only: in "Foot (US survey)
    // [ft]" it gives 17, the "[", and leaves the parentheses to the base name.
    const std::size_t open = name.rfind(close == ']' ? '[' : '(', end);
    // A name that opens with its bracket has no base name before it, so it counts as having no
    // symbols.
    if (open == std::string_view::npos || open == 0)
        return std::string_view::npos;
    return open;
}

std::vector<std::string_view> unitSymbols(std::string_view name)
{
    std::vector<std::string_view> symbols;
    const std::size_t open = unitSymbolsAt(name);
    if (open == std::string_view::npos)
        return symbols;
    // For "Rod (pole, perch)" the marks stand at 4 and 16, which leaves the 11 characters "pole,
    // perch". The results are views into name and live no longer than it does.
    std::string_view inside = name.substr(open + 1, name.find_last_not_of(' ') - open - 1);
    auto trimmed = [](std::string_view piece) {
        const std::size_t first = piece.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return std::string_view{};
        return piece.substr(first, piece.find_last_not_of(' ') - first + 1);
    };
    while (true) {
        const std::size_t comma = inside.find(',');
        if (const std::string_view symbol = trimmed(inside.substr(0, comma)); !symbol.empty())
            symbols.push_back(symbol);
        if (comma == std::string_view::npos)
            break;
        inside.remove_prefix(comma + 1);
    }
    return symbols;
}

// Takes the earliest place for each letter, which leaves the most room for the rest, so no
// backtracking is needed. Stepping past each find stops one letter from serving twice: "ftt" does
// not abbreviate "foot".
bool abbreviates(std::string_view word, std::string_view nameWord)
{
    if (word.empty() || nameWord.empty() || word.front() != nameWord.front())
        return false;
    std::size_t at = 1;
    for (std::size_t i = 1; i < word.size(); ++i) {
        at = nameWord.find(word[i], at);
        if (at == std::string_view::npos)
            return false;
        ++at;
    }
    return true;
}

std::string foldForSearch(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    bool pendingBreak = false;
    for (const char c : text) {
        const Folded f = FoldTable[static_cast<unsigned char>(c)];
        // A dropped byte leaves pendingBreak alone, so the letters on both sides of an apostrophe
        // stay one word.
        if (f.first == 0)
            continue;
        if (f.first == ' ') {
            pendingBreak = true;
            continue;
        }
        // The blank is written only once another character follows, which merges runs of breaks
        // and leaves none at either end: "Foot (US survey) [ft]" gives "foot us survey ft".
        if (pendingBreak && !folded.empty())
            folded += ' ';
        pendingBreak = false;
        folded += f.first;
        if (f.second != 0)
            folded += f.second;
    }
    return folded;
}

std::string withoutAccessKeys(std::string_view caption)
{
    std::string shown;
    shown.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // Steps onto the second ampersand, which is then copied below. Pairs are taken from
            // the left, so "&&&x" gives "&x".
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                ++i;
            else
                continue;
        }
        shown += caption[i];
    }
    return shown;
}

namespace {

// Folded texts hold a to z, 0 to 9 and blanks; each has its bit.
std::uint64_t bitOf(char c)
{
    // Letters take bits 0 to 25 and digits 26 to 35, so "3" is bit 29. A blank has no bit and so
    // never counts as a character a name lacks.
    return c >= 'a' && c <= 'z'   ? std::uint64_t{1} << (c - 'a')
           : c >= '0' && c <= '9' ? std::uint64_t{1} << (26 + c - '0')
                                  : 0;
}

std::uint64_t bitsOf(std::string_view folded)
{
    std::uint64_t bits = 0;
    for (const char c : folded)
        bits |= bitOf(c);
    return bits;
}

} // namespace

UnitIndex::UnitIndex(const Catalogue& catalogue)
{
    const int categories = std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories);
    for (int c = 1; c <= categories; ++c) {
        const int units = catalogue.listedUnitCount(c);
        for (int u = 1; u <= units; ++u) {
            const std::string_view name = catalogue.unitName(u, c);
            Entry entry{};
            entry.category = static_cast<std::int16_t>(c);
            entry.position = static_cast<std::int16_t>(u);
            const std::string folded = foldForSearch(name);
            // Offsets are kept rather than views because m_text may move as it grows. The start
            // must be read before the text is appended.
            entry.name = {static_cast<std::uint32_t>(m_text.size()),
                          static_cast<std::uint32_t>(folded.size())};
            m_text += folded;
            entry.symbols.at = static_cast<std::uint32_t>(m_symbols.size());
            if (const std::size_t open = unitSymbolsAt(name); open != std::string_view::npos) {
                const std::string base = foldForSearch(name.substr(0, open));
                // A blank or a sign ends the base name, so its folded form begins the name's.
                entry.baseLength = static_cast<std::uint32_t>(base.size());
                for (const std::string_view written : unitSymbols(name)) {
                    if (const std::string symbol = foldForSearch(written); !symbol.empty()) {
                        m_symbols.push_back({static_cast<std::uint32_t>(m_text.size()),
                                             static_cast<std::uint32_t>(symbol.size())});
                        m_text += symbol;
                    }
                }
            }
            entry.symbols.length = static_cast<std::uint32_t>(m_symbols.size()) - entry.symbols.at;
            entry.words.at = static_cast<std::uint32_t>(m_words.size());
            for (std::size_t i = 0; i < folded.size(); ++i) {
                if (i == 0 || folded[i - 1] == ' ') {
                    // The offset counts from the start of m_text, not of the name; matchOf relies
                    // on that.
                    m_words.push_back(entry.name.at + static_cast<std::uint32_t>(i));
                    entry.initials |= bitOf(folded[i]);
                }
            }
            entry.words.length = static_cast<std::uint32_t>(m_words.size()) - entry.words.at;
            // The symbols are part of the folded name, so this mask covers their characters too.
            entry.characters = bitsOf(folded);
            m_entries.push_back(entry);
        }
    }
}

// Expects a folded query that is not empty, with its words and masks made from that same text. For
// "Foot [ft]", "foot ft" is a Name match, "ft" a Symbol and "foot" a Base.
std::optional<UnitMatch> UnitIndex::matchOf(const Entry& entry, std::string_view query,
                                            const std::vector<std::string_view>& queryWords,
                                            std::uint64_t queryInitials,
                                            std::uint64_t queryCharacters) const
{
    // No rank can match a unit that lacks one of the query's characters.
    if ((entry.characters & queryCharacters) != queryCharacters)
        return std::nullopt;
    const std::string_view name = text(entry.name);
    if (name == query)
        return UnitMatch::Name;
    for (std::uint32_t i = 0; i < entry.symbols.length; ++i) {
        if (text(m_symbols[entry.symbols.at + i]) == query)
            return UnitMatch::Symbol;
    }
    if (entry.baseLength != 0 && name.substr(0, entry.baseLength) == query)
        return UnitMatch::Base;

    // Prefixes and abbreviations both need a shared first letter. "met" against "Kilometre [km]"
    // passes the character test but no word begins with "m", so it goes straight to the substring
    // test.
    if ((entry.initials & queryInitials) == queryInitials) {
        const std::uint32_t* const starts = m_words.data() + entry.words.at;
        const std::uint32_t end = entry.name.at + entry.name.length;
        bool abbreviated = false;
        bool everyWordFits = true;
        for (const std::string_view word : queryWords) {
            bool prefix = false;
            bool fits = false;
            // Only a prefix ends the scan, since a later word may fit better than an abbreviated
            // one: for "ft foot" against "Foot [ft]", "ft" first abbreviates "foot", then begins
            // "ft", giving WordPrefix. Name words are not used up, and their order does not
            // matter.
            for (std::uint32_t i = 0; i < entry.words.length && !prefix; ++i) {
                const std::uint32_t at = starts[i];
                if (m_text[at] != word.front())
                    continue;
                // The next word's start less one leaves out the blank. The last word must stop at
                // the name's end, because other text follows it directly in m_text.
                const std::uint32_t wordEnd = i + 1 < entry.words.length ? starts[i + 1] - 1 : end;
                const std::string_view nameWord(m_text.data() + at, wordEnd - at);
                prefix = nameWord.starts_with(word);
                fits = fits || prefix || abbreviates(word, nameWord);
            }
            if (!fits) {
                everyWordFits = false;
                break;
            }
            // One abbreviated word lowers the whole match: "square ft" against "Square foot" is an
            // Abbreviation although "square" is a prefix.
            abbreviated = abbreviated || !prefix;
        }
        if (everyWordFits)
            return abbreviated ? UnitMatch::Abbreviation : UnitMatch::WordPrefix;
    }
    if (name.find(query) != std::string_view::npos)
        return UnitMatch::Substring;
    return std::nullopt;
}

std::vector<UnitHit> UnitIndex::search(std::string_view query) const
{
    const std::string folded = foldForSearch(query);
    std::vector<UnitHit> hits;
    // Without this return an empty query, having no word that could fail to fit, would match every
    // unit as a WordPrefix.
    if (folded.empty())
        return hits;
    const std::vector<std::string_view> words = foldedWords(folded);
    std::uint64_t initials = 0;
    for (const std::string_view word : words)
        initials |= bitOf(word.front());
    const std::uint64_t characters = bitsOf(folded);
    // One list a rank, each filled in the catalogue's order, then joined.
    std::array<std::vector<UnitHit>, 3> ranks;
    for (const Entry& entry : m_entries) {
        // MatchRank's values index the array, so its size and order must follow that enum. Within
        // the exact rank a Symbol hit can precede a Name hit, as only the catalogue's order counts
        // there.
        if (const auto match = matchOf(entry, folded, words, initials, characters))
            ranks[static_cast<std::size_t>(rankOf(*match))].push_back(
                {entry.category, entry.position, *match});
    }
    hits.reserve(ranks[0].size() + ranks[1].size() + ranks[2].size());
    for (const auto& rank : ranks)
        hits.insert(hits.end(), rank.begin(), rank.end());
    return hits;
}

} // namespace mnsx
