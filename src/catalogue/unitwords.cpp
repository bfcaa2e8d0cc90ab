#include "catalogue/unitwords.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace mnsx {

namespace {

// Readings found only through the start of names' words come after every whole match.
constexpr int LooseTier = 10;
// A text that begins the words of hundreds of names ("m") means none of them in
// particular; this many are enough for a pair to be found among them.
constexpr std::size_t MostLooseReadings = 64;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// ASCII letters in lower case, blanks and tabs as one blank, every other byte as it is:
// the form the everyday words below are written in ("°" and "²" stay).
std::string lowered(std::string_view text)
{
    std::string out;
    for (const char c : trimmed(text)) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return out;
}

// Words people type for a unit that no catalogue name holds, and what they stand for.
// Written lowered; Windows-1252: \xB0 is "°", \xB2 "²", \xB3 "³", \xB5 "µ".
struct Everyday {
    std::string_view typed;
    std::string_view meant;
};
constexpr Everyday EverydayWords[] = {
    {"\xB0"
     "c",
     "Celsius"},
    {"degc", "Celsius"},
    {"deg c", "Celsius"},
    {"degree c", "Celsius"},
    {"degree celsius", "Celsius"},
    {"centigrade", "Celsius"},
    {"celcius", "Celsius"},
    {"\xB0"
     "f",
     "Fahrenheit"},
    {"degf", "Fahrenheit"},
    {"deg f", "Fahrenheit"},
    {"degree f", "Fahrenheit"},
    {"degree fahrenheit", "Fahrenheit"},
    {"farenheit", "Fahrenheit"},
    {"\xB0"
     "k",
     "Kelvin"},
    {"degk", "Kelvin"},
    {"deg k", "Kelvin"},
    {"\xB0"
     "r",
     "Rankine"},
    {"degr", "Rankine"},
    {"deg r", "Rankine"},
    {"degree rankine", "Rankine"},
    {"deg", "Degree"},
    {"kph", "km/h"},
    {"kmh", "km/h"},
    {"kmph", "km/h"},
    {"km/hr", "km/h"},
    {"mi/h", "mph"},
    {"mi/hr", "mph"},
    {"hr", "h"},
    {"sec", "s"},
    {"yr", "year"},
    {"kilo", "kg"},
    {"mcg", "\xB5g"},
    {"cc", "cm\xB3"},
    {"floz", "fl oz"},
    {"fl. oz.", "fl oz"},
    {"fl. oz", "fl oz"},
    {"tbs", "tbsp"},
};

std::string_view everyday(std::string_view lowered)
{
    for (const Everyday& word : EverydayWords) {
        if (word.typed == lowered)
            return word.meant;
    }
    return {};
}

// "sq ft", "square ft", "ft^2" read as "ft²"; "cu in", "cubic in", "in^3" as "in³".
std::string powerForm(const std::string& lowered)
{
    for (const auto& [head, power] :
         {std::pair{"sq ", "\xB2"}, std::pair{"sq. ", "\xB2"}, std::pair{"square ", "\xB2"},
          std::pair{"cu ", "\xB3"}, std::pair{"cu. ", "\xB3"}, std::pair{"cubic ", "\xB3"}}) {
        const std::string_view prefix(head);
        if (lowered.starts_with(prefix) && lowered.find(' ', prefix.size()) == std::string::npos)
            return lowered.substr(prefix.size()) + power;
    }
    for (const auto& [tail, power] : {std::pair{"^2", "\xB2"}, std::pair{"^3", "\xB3"}}) {
        if (lowered.size() > 2 && lowered.ends_with(tail))
            return lowered.substr(0, lowered.size() - 2) + power;
    }
    return {};
}

// Each word in British spelling and in the singular: "square feet" -> "square foot",
// "kilometers" -> "kilometre", "inches" -> "inch". Words that end in s by themselves
// ("celsius", "gauss") keep it.
std::string singular(const std::string& lowered)
{
    std::string out;
    for (std::string_view word : foldedWords(lowered)) {
        std::string w(word);
        if (w == "feet") {
            w = "foot";
        } else if (w.size() > 4 && w.ends_with("ies")) {
            w = w.substr(0, w.size() - 3) + "y";
        } else if (w.size() > 4 && (w.ends_with("ches") || w.ends_with("shes") ||
                                    w.ends_with("sses") || w.ends_with("xes"))) {
            w.resize(w.size() - 2);
        } else if (w.size() > 2 && w.ends_with('s') && !w.ends_with("ss") && !w.ends_with("us") &&
                   !w.ends_with("is")) {
            w.pop_back();
        }
        for (const auto& [american, british] :
             {std::pair{"meter", "metre"}, std::pair{"liter", "litre"}}) {
            if (w.ends_with(american))
                w.replace(w.size() - 5, 5, british);
        }
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

// Whether the query's words fit a name they all begin or abbreviate without slack: each
// word of the name begun by a query word or abbreviated by one that ends with the word's
// last letter, and each query word fitting a word so. "ft" fits "Foot" so, but neither
// "Fathom" nor "Foot (US survey)"; "sq ft" fits "Square foot".
bool fitsTightly(std::string_view query, std::string_view name)
{
    const std::string foldedQuery = foldForSearch(query);
    const std::string foldedName = foldForSearch(name);
    const std::vector<std::string_view> queryWords = foldedWords(foldedQuery);
    const std::vector<std::string_view> nameWords = foldedWords(foldedName);
    auto fits = [](std::string_view word, std::string_view nameWord) {
        return nameWord.starts_with(word) ||
               (abbreviates(word, nameWord) && word.back() == nameWord.back());
    };
    for (const std::string_view nameWord : nameWords) {
        if (std::none_of(queryWords.begin(), queryWords.end(),
                         [&](std::string_view word) { return fits(word, nameWord); }))
            return false;
    }
    for (const std::string_view word : queryWords) {
        if (std::none_of(nameWords.begin(), nameWords.end(),
                         [&](std::string_view nameWord) { return fits(word, nameWord); }))
            return false;
    }
    return true;
}

// The prefix a symbol's first letter stands for, where the letter's case decides it.
std::string_view prefixWord(char letter)
{
    switch (letter) {
    case 'M':
        return "mega";
    case 'm':
        return "milli";
    case 'P':
        return "peta";
    case 'p':
        return "pico";
    case 'Z':
        return "zetta";
    case 'z':
        return "zepto";
    case 'Y':
        return "yotta";
    case 'y':
        return "yocto";
    default:
        return {};
    }
}

void sortReadings(std::vector<UnitReading>& readings)
{
    std::stable_sort(readings.begin(), readings.end(),
                     [](const UnitReading& a, const UnitReading& b) {
                         if (a.tier != b.tier)
                             return a.tier < b.tier;
                         if (a.unit.category != b.unit.category)
                             return a.unit.category < b.unit.category;
                         return a.unit.position < b.unit.position;
                     });
}

} // namespace

bool parseUnitPlace(std::string_view text, UnitRef& unit)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        return false;
    auto whole = [](std::string_view digits, int& value) {
        if (digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        return std::from_chars(digits.data(), digits.data() + digits.size(), value).ec ==
               std::errc();
    };
    return whole(text.substr(0, colon), unit.category) &&
           whole(text.substr(colon + 1), unit.position);
}

int unitPlainness(std::string_view name)
{
    // Bracketed symbols leave no doubt: "Foot [ft]" is plain, "Foot (US survey) [ft]" is
    // not. Where parentheses hold the symbol, "Foot (ft)" is plain and "Foot (US
    // survey)" is not, as far as a blank tells. A name of words alone ("Mile") is plain.
    name = trimmed(name);
    if (name.starts_with("@"))
        return 3;
    const std::size_t at = unitSymbolsAt(name);
    if (at == std::string_view::npos)
        return name.find('(') == std::string_view::npos ? 0 : 2;
    if (name[at] == '[')
        return name.substr(0, at).find('(') == std::string_view::npos ? 0 : 2;
    const std::vector<std::string_view> symbols = unitSymbols(name);
    return symbols.size() == 1 && symbols.front().find(' ') == std::string_view::npos ? 1 : 2;
}

std::string unitStem(std::string_view name)
{
    std::string kept;
    int depth = 0;
    for (const char c : name) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (depth == 0 && c != '@')
            kept += c;
    }
    return foldForSearch(kept);
}

UnitWordReader::UnitWordReader(const Catalogue& catalogue)
    : m_catalogue(catalogue), m_index(catalogue)
{
    const int categories = std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories);
    // A catalogue that writes symbols in brackets uses parentheses for qualifiers alone:
    // "Cup (imperial)" is a qualified cup, and "imperial" no symbol.
    bool bracketed = false;
    for (int c = 1; c <= categories && !bracketed; ++c) {
        for (int u = 1; u <= catalogue.listedUnitCount(c) && !bracketed; ++u) {
            const std::string& name = catalogue.unitName(u, c);
            const std::size_t open = unitSymbolsAt(name);
            bracketed = open != std::string_view::npos && name[open] == '[';
        }
    }
    for (int c = 1; c <= categories; ++c) {
        for (int u = 1; u <= catalogue.listedUnitCount(c); ++u) {
            const std::string& name = catalogue.unitName(u, c);
            const std::size_t symbolsAt = unitSymbolsAt(name);
            const bool qualifierOnly =
                bracketed && symbolsAt != std::string_view::npos && name[symbolsAt] == '(';
            const std::size_t open = qualifierOnly ? std::string_view::npos : symbolsAt;
            const int plain = unitPlainness(name);
            const auto plainness =
                static_cast<std::uint8_t>(plain < 3 && qualifierOnly ? 2 : plain);
            auto add = [&](std::string key, bool symbol, std::string_view written) {
                Key entry{static_cast<std::int16_t>(c),
                          static_cast<std::int16_t>(u),
                          plainness,
                          symbol,
                          static_cast<std::uint32_t>(m_symbols.size()),
                          static_cast<std::uint32_t>(written.size())};
                m_symbols += written;
                std::vector<Key>& keys = m_keys[std::move(key)];
                // One key a unit: its name and its stem are often the same words.
                if (std::none_of(keys.begin(), keys.end(), [&](const Key& k) {
                        return k.category == c && k.position == u && k.symbol == symbol &&
                               (!symbol || std::string_view(m_symbols).substr(
                                               k.symbolAt, k.symbolLength) == written);
                    }))
                    keys.push_back(entry);
            };
            add(foldForSearch(name), false, {});
            if (open != std::string_view::npos) {
                add(foldForSearch(name.substr(0, open)), false, {});
                for (const std::string_view symbol : unitSymbols(name)) {
                    // Symbols made only of signs ("°", "'") fold to nothing: they are
                    // found by their written form.
                    std::string folded = foldForSearch(symbol);
                    add(folded.empty() ? std::string(symbol) : std::move(folded), true, symbol);
                }
            }
            add(unitStem(name), false, {});
        }
    }
}

bool UnitWordReader::prefixTurned(std::string_view typed, std::string_view symbol, int category,
                                  int position) const
{
    if (typed.empty() || symbol.empty() || typed[0] == symbol[0])
        return false;
    const std::string_view prefix = prefixWord(symbol[0]);
    const char other = static_cast<char>(typed[0] ^ 0x20);
    if (prefix.empty() || other != symbol[0])
        return false;
    return foldForSearch(m_catalogue.unitName(position, category)).starts_with(prefix);
}

UnitWords UnitWordReader::readExact(std::string_view text) const
{
    UnitWords words;
    const std::string_view typed = trimmed(text);
    std::string folded = foldForSearch(typed);
    if (folded.empty())
        folded = std::string(typed);
    const auto found = m_keys.find(folded);
    if (found == m_keys.end())
        return words;
    // A symbol typed exactly as the catalogue writes it wins over symbols that only
    // fold to it ("C" is the coulomb, not the cup [c]).
    const bool sameCase =
        std::any_of(found->second.begin(), found->second.end(), [&](const Key& k) {
            return k.symbol &&
                   std::string_view(m_symbols).substr(k.symbolAt, k.symbolLength) == typed;
        });
    bool turned = false;
    for (const Key& key : found->second) {
        int caseRank = 1;
        if (key.symbol) {
            const std::string_view written =
                std::string_view(m_symbols).substr(key.symbolAt, key.symbolLength);
            if (written == typed) {
                caseRank = 0;
            } else if (sameCase) {
                continue;
            } else if (prefixTurned(typed, written, key.category, key.position)) {
                turned = true;
                continue;
            }
        }
        const UnitRef unit{key.category, key.position};
        const int tier = caseRank * 4 + key.plainness;
        auto same = std::find_if(words.readings.begin(), words.readings.end(),
                                 [&](const UnitReading& r) { return r.unit == unit; });
        if (same == words.readings.end())
            words.readings.push_back({unit, tier});
        else
            same->tier = std::min(same->tier, tier);
    }
    if (words.readings.empty()) {
        words.found = turned ? UnitWordsFound::WrongCase : UnitWordsFound::None;
        return words;
    }
    sortReadings(words.readings);
    words.found = UnitWordsFound::Exact;
    return words;
}

UnitWords UnitWordReader::readLoose(std::string_view text) const
{
    UnitWords words;
    const std::vector<UnitHit> hits = m_index.search(text);
    if (hits.empty())
        return words;
    const UnitMatch best =
        std::min_element(hits.begin(), hits.end(), [](const UnitHit& a, const UnitHit& b) {
            return a.match < b.match;
        })->match;
    bool anyTight = false;
    for (const UnitHit& hit : hits) {
        if (hit.match != best)
            continue;
        const bool tight = (best == UnitMatch::WordPrefix || best == UnitMatch::Abbreviation) &&
                           fitsTightly(text, m_catalogue.unitName(hit.position, hit.category));
        anyTight = anyTight || tight;
        words.readings.push_back({{hit.category, hit.position}, tight ? LooseTier : LooseTier + 1});
    }
    // Where no name fits tightly, every match of the best kind is as likely.
    if (!anyTight) {
        for (UnitReading& reading : words.readings)
            reading.tier = LooseTier;
    }
    sortReadings(words.readings);
    if (words.readings.size() > MostLooseReadings)
        words.readings.resize(MostLooseReadings);
    words.found = UnitWordsFound::Loose;
    return words;
}

UnitWords UnitWordReader::readWritten(std::string_view text) const
{
    const std::string low = lowered(text);
    if (low.empty())
        return {};
    // An everyday word means what it stands for and nothing else.
    if (const std::string_view meant = everyday(low); !meant.empty())
        return readExact(meant);
    UnitWords words = readExact(text);
    if (words.found != UnitWordsFound::None)
        return words;
    const std::string power = powerForm(low);
    if (!power.empty()) {
        words = readExact(power);
        if (words.found == UnitWordsFound::None)
            words = readExact(powerForm(singular(low)));
        if (words.found != UnitWordsFound::None)
            return words;
    }
    if (const std::string one = singular(low); one != low) {
        const std::string_view meant = everyday(one);
        words = readExact(meant.empty() ? std::string_view(one) : meant);
        if (words.found != UnitWordsFound::None)
            return words;
    }
    return readLoose(text);
}

UnitWords UnitWordReader::read(std::string_view text) const
{
    const std::string_view typed = trimmed(text);
    UnitRef place;
    if (parseUnitPlace(typed, place)) {
        UnitWords words;
        if (place.category >= 1 && place.category <= m_catalogue.categoryCount() &&
            place.position >= 1 && place.position <= m_catalogue.listedUnitCount(place.category)) {
            words.found = UnitWordsFound::Exact;
            words.readings.push_back({place, 0});
        }
        return words;
    }
    // Marks that stand for a unit before the unit whose symbol they are.
    std::string_view first;
    if (typed == "C" || typed == "c")
        first = "Celsius";
    else if (typed == "F" || typed == "f")
        first = "Fahrenheit";
    else if (typed == "K")
        first = "Kelvin";
    else if (typed == "'" || typed == "\x92")
        first = "ft";
    else if (typed == "\"" || typed == "\x94")
        first = "in";
    UnitWords literal = readWritten(typed);
    if (first.empty())
        return literal;
    UnitWords words = readExact(first);
    if (words.found == UnitWordsFound::None)
        return literal;
    int after = 0;
    for (const UnitReading& reading : words.readings)
        after = std::max(after, reading.tier + 1);
    for (const UnitReading& reading : literal.readings) {
        if (std::none_of(words.readings.begin(), words.readings.end(),
                         [&](const UnitReading& r) { return r.unit == reading.unit; }))
            words.readings.push_back({reading.unit, reading.tier + after});
    }
    return words;
}

} // namespace mnsx
