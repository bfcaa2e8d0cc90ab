#include "catalogue/queryreader.h"

#include "catalogue/windows1252.h"
#include "conversion/conversion.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace mnsx {

namespace {

// A phrase of more words is no unit of the catalogue.
constexpr std::size_t MostPhraseWords = 8;
// Readings of one unit text within one category that a query considers.
constexpr std::size_t MostReadingsInCategory = 8;
// Readings a query gives at most; the desktop search shows five.
constexpr std::size_t MostReadings = 32;
// Targets offered for an amount with one unit.
constexpr std::size_t MostSuggestions = 3;

// The targets users expect for an amount with one unit, tried in this order; each text
// is read as a unit of the source's category. Windows-1252: \xB2 "²", \xB3 "³", \xB7
// "·", \xB0 "°", \xB5 "µ".
struct Partners {
    const char* from;
    std::array<const char*, 2> to; // nullptr where there is one
};
const Partners EverydayTargets[] = {
    {"m", {"ft", "yd"}},
    {"km", {"mi"}},
    {"cm", {"in"}},
    {"mm", {"in"}},
    {"in", {"cm", "mm"}},
    {"ft", {"m", "cm"}},
    {"yd", {"m"}},
    {"mi", {"km"}},
    {"NM", {"km", "mi"}},
    {"m\xB2", {"ft\xB2"}},
    {"km\xB2", {"mi\xB2"}},
    {"cm\xB2", {"in\xB2"}},
    {"ft\xB2", {"m\xB2"}},
    {"in\xB2", {"cm\xB2"}},
    {"yd\xB2", {"m\xB2"}},
    {"mi\xB2", {"km\xB2"}},
    {"ha", {"ac"}},
    {"ac", {"ha", "m\xB2"}},
    {"L", {"gal", "qt"}},
    {"mL", {"fl oz", "tsp"}},
    {"m\xB3", {"L", "ft\xB3"}},
    {"cm\xB3", {"mL", "in\xB3"}},
    {"gallon", {"L"}},
    {"quart", {"L"}},
    {"pint", {"L", "mL"}},
    {"cup", {"mL"}},
    {"fluid ounce", {"mL"}},
    {"tablespoon", {"mL"}},
    {"teaspoon", {"mL"}},
    {"ft\xB3", {"m\xB3", "L"}},
    {"in\xB3", {"cm\xB3"}},
    {"barrel", {"L", "m\xB3"}},
    {"kg", {"lb"}},
    {"g", {"oz"}},
    {"mg", {"gr"}},
    {"lb", {"kg"}},
    {"oz", {"g"}},
    {"st", {"kg", "lb"}},
    {"t", {"tn", "lb"}},
    {"tn", {"t"}},
    {"LT", {"t"}},
    {"ct", {"g"}},
    {"W", {"hp", "Btu/h"}},
    {"kW", {"hp"}},
    {"MW", {"hp"}},
    {"hp", {"kW"}},
    {"PS", {"kW", "hp"}},
    {"Btu/h", {"W"}},
    {"Pa", {"psi"}},
    {"kPa", {"psi"}},
    {"MPa", {"psi"}},
    {"bar", {"psi"}},
    {"atm", {"bar", "psi"}},
    {"psi", {"bar", "kPa"}},
    {"mbar", {"inHg"}},
    {"hPa", {"inHg"}},
    {"mmHg", {"kPa"}},
    {"inHg", {"hPa"}},
    {"Celsius", {"Fahrenheit", "Kelvin"}},
    {"Fahrenheit", {"Celsius", "Kelvin"}},
    {"Kelvin", {"Celsius", "Fahrenheit"}},
    {"Rankine", {"Fahrenheit", "Kelvin"}},
    {"s", {"min"}},
    {"min", {"s", "h"}},
    {"h", {"min"}},
    {"d", {"h"}},
    {"wk", {"d"}},
    {"J", {"cal"}},
    {"kJ", {"kcal"}},
    {"calorie", {"J"}},
    {"kilocalorie", {"kJ"}},
    {"kWh", {"MJ", "Btu"}},
    {"MJ", {"kWh"}},
    {"Btu", {"kJ", "kWh"}},
    {"eV", {"J"}},
    {"therm", {"kWh"}},
    {"N", {"lbf", "kgf"}},
    {"kN", {"lbf"}},
    {"lbf", {"N"}},
    {"kgf", {"N"}},
    {"km/h", {"mph", "m/s"}},
    {"mph", {"km/h"}},
    {"m/s", {"km/h", "mph"}},
    {"knot", {"km/h", "mph"}},
    {"ft/s", {"m/s"}},
    {"N\xB7m",
     {"lbf\xB7"
      "ft"}},
    {"lbf\xB7"
     "ft",
     {"N\xB7m"}},
    {"kB", {"KiB"}},
    {"MB", {"MiB"}},
    {"GB", {"GiB"}},
    {"TB", {"TiB"}},
    {"KiB", {"kB"}},
    {"MiB", {"MB"}},
    {"GiB", {"GB"}},
    {"TiB", {"TB"}},
    {"Mbit/s", {"MB/s"}},
    {"MB/s", {"Mbit/s"}},
    {"kg/m\xB3", {"lb/ft\xB3"}},
    {"g/cm\xB3", {"kg/m\xB3"}},
    {"\xB0", {"rad"}},
    {"rad", {"\xB0"}},
    {"rpm", {"Hz"}},
    {"Hz", {"rpm"}},
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character that can begin a unit written against its number ("350F", "5'").
bool beginsUnit(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0xC0 || b == 0x8A ||
           b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F ||
           b == 0xB5 || b == 0xB0 || b == '\'' || b == '"' || b == 0x92 || b == 0x94 || b == '%';
}

// The length of the separating sign ("->" or "=") that begins at text[at]; 0 for none.
std::size_t signAt(std::string_view text, std::size_t at)
{
    if (text[at] == '=')
        return 1;
    return text.substr(at, 2) == "->" ? 2 : 0;
}

bool isQuoteMark(char c)
{
    return c == '\'' || c == '"' || c == '\x92' || c == '\x94';
}

std::string loweredWord(std::string_view word)
{
    std::string low;
    for (const char c : word)
        low += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return low;
}

bool isSeparatorWord(std::string_view word)
{
    const std::string low = loweredWord(word);
    return low == "to" || low == "in" || low == "into" || low == "as";
}

std::string joined(const std::vector<std::string_view>& words)
{
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

} // namespace

struct QueryReader::Token {
    enum class Kind { Word, Number, Separator } kind;
    std::string_view text;
};

// One way to cut a query's tokens: the parts of the amount and the target.
struct QueryReader::Shape {
    std::vector<std::string> amounts;
    std::vector<std::string> sources; // the unit text of each part
    std::optional<std::string> target;
    int separatorRank = 2; // a separator other than "in" 0, "in" 1, none 2
    std::size_t separatorAt = 0;
};

QueryReader::QueryReader(const Catalogue& catalogue) : m_words(catalogue)
{
    for (const Partners& partners : EverydayTargets) {
        const UnitWords from = m_words.read(partners.from);
        if (from.found != UnitWordsFound::Exact)
            continue;
        // Every unit the text means as much as its first reading ("cup": each cup).
        const UnitReading& best = from.readings.front();
        for (const UnitReading& source : from.readings) {
            if (source.tier != best.tier || source.unit.category != best.unit.category)
                continue;
            for (const char* target : partners.to) {
                if (target == nullptr)
                    continue;
                const UnitWords to = m_words.read(target);
                for (const UnitReading& reading : to.readings) {
                    if (to.found == UnitWordsFound::Exact &&
                        reading.unit.category == source.unit.category &&
                        !(reading.unit == source.unit)) {
                        m_partners.push_back({source.unit, reading.unit});
                        break;
                    }
                }
            }
        }
    }
}

bool QueryReader::sumParts(QueryReading& reading) const
{
    if (reading.terms.size() == 1) {
        reading.amount = reading.terms.front().amount;
        return true;
    }
    // Each part converted into the last part's unit as the window converts, then added.
    const Catalogue& c = catalogue();
    const UnitRef last = reading.terms.back().unit;
    const std::optional<double> toFactor = readNumber(c.unitFactor(last.position, last.category));
    double sum = 0;
    for (const QueryTerm& term : reading.terms) {
        const std::optional<double> amount = readNumber(term.amount);
        const std::optional<double> fromFactor =
            readNumber(c.unitFactor(term.unit.position, term.unit.category));
        if (!amount || !fromFactor || !toFactor || *fromFactor == 0)
            return false;
        sum += (*toFactor / *fromFactor) * *amount;
    }
    if (!std::isfinite(sum))
        return false;
    reading.amount = renderFull(sum);
    return true;
}

void QueryReader::suggest(QueryReading base, std::vector<QueryReading>& readings) const
{
    const UnitRef from = base.terms.back().unit;
    std::vector<int> targets;
    for (const Partner& partner : m_partners) {
        if (partner.from == from && targets.size() < MostSuggestions &&
            std::find(targets.begin(), targets.end(), partner.to.position) == targets.end())
            targets.push_back(partner.to.position);
    }
    // A unit with no everyday partner is offered in the category's first units.
    for (int position = 1; targets.empty() && position <= 2; ++position) {
        if (position != from.position && position <= catalogue().listedUnitCount(from.category))
            targets.push_back(position);
    }
    if (targets.empty() && from.position > 2 && catalogue().listedUnitCount(from.category) >= 1)
        targets.push_back(1);
    base.suggested = true;
    for (const int to : targets) {
        base.toPosition = to;
        readings.push_back(base);
    }
}

std::vector<QueryReading> QueryReader::readingsOf(const std::vector<std::string>& amounts,
                                                  const std::vector<UnitWords>& sources,
                                                  const UnitWords* target) const
{
    std::vector<QueryReading> readings;
    const int categories = std::min<int>(catalogue().categoryCount(), Catalogue::MaxCategories);
    for (int category = 1; category <= categories; ++category) {
        // A sum of temperatures on different scales means nothing.
        if (sources.size() > 1 && category == TemperatureCategory)
            continue;
        auto inCategory = [category](const UnitWords& words) {
            std::vector<UnitReading> kept;
            for (const UnitReading& reading : words.readings) {
                if (reading.unit.category == category && kept.size() < MostReadingsInCategory)
                    kept.push_back(reading);
            }
            return kept;
        };
        QueryReading base;
        base.category = category;
        bool everyPart = true;
        for (std::size_t i = 0; i + 1 < sources.size() && everyPart; ++i) {
            const std::vector<UnitReading> kept = inCategory(sources[i]);
            everyPart = !kept.empty();
            if (everyPart) {
                base.terms.push_back({amounts[i], kept.front().unit});
                base.score += kept.front().tier;
            }
        }
        const std::vector<UnitReading> last = inCategory(sources.back());
        if (!everyPart || last.empty())
            continue;
        const std::vector<UnitReading> to =
            target != nullptr ? inCategory(*target) : std::vector<UnitReading>{};
        if (target != nullptr && to.empty())
            continue;
        for (const UnitReading& from : last) {
            QueryReading reading = base;
            reading.terms.push_back({amounts.back(), from.unit});
            reading.score += from.tier;
            if (!sumParts(reading))
                continue;
            if (target == nullptr) {
                suggest(reading, readings);
                continue;
            }
            for (const UnitReading& unit : to) {
                QueryReading pair = reading;
                pair.toPosition = unit.unit.position;
                pair.score += unit.tier;
                readings.push_back(std::move(pair));
            }
        }
    }
    std::stable_sort(
        readings.begin(), readings.end(),
        [](const QueryReading& a, const QueryReading& b) { return a.score < b.score; });
    if (readings.size() > MostReadings)
        readings.resize(MostReadings);
    return readings;
}

QueryOutcome QueryReader::readFields(std::string_view amount, std::string_view from,
                                     std::string_view to) const
{
    QueryOutcome outcome;
    outcome.amount = std::string(amount);
    const std::string_view tail = amount.substr(numberLength(amount));
    if (tail.find_first_not_of(" \t\n") != std::string_view::npos)
        outcome.unreadAmount = std::string(tail);
    outcome.sources = {{std::string(from), m_words.read(from)}};
    outcome.target = {std::string(to), m_words.read(to)};
    outcome.readings =
        readingsOf({outcome.amount}, {outcome.sources.front().words}, &outcome.target.words);
    outcome.ambiguous =
        outcome.readings.size() > 1 && outcome.readings[1].score == outcome.readings[0].score;
    return outcome;
}

QueryOutcome QueryReader::read(std::string_view query) const
{
    QueryOutcome outcome;
    if (query.size() > MostQueryBytes)
        return outcome;
    // A character the reader cannot read (a control, or "?" for one with no Windows-1252
    // form) makes the query mean nothing rather than something it does not say.
    if (std::any_of(query.begin(), query.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return (b < 0x20 && !isBlank(c)) || b == 0x7F || c == '?';
        }))
        return outcome;
    // The amount: what the window's number reader takes from the first word (blanks
    // part a query's words, where the reader would skip them), and anything up to the
    // unit that it leaves unread.
    const std::size_t start = std::min(query.find_first_not_of(" \t\n\r"), query.size());
    const std::size_t wordEnd = std::min(query.find_first_of(" \t\n\r", start), query.size());
    const std::size_t read = start + numberLength(query.substr(start, wordEnd - start));
    if (read == start)
        return outcome;
    std::size_t end = read;
    while (end < wordEnd && !beginsUnit(query[end]) && signAt(query, end) == 0)
        ++end;
    outcome.amount = std::string(query.substr(start, end - start));
    outcome.unreadAmount = std::string(query.substr(read, end - read));

    // The rest as words, numbers and separators.
    std::vector<Token> tokens;
    const std::string_view rest = query.substr(end);
    for (std::size_t i = 0; i < rest.size();) {
        if (isBlank(rest[i])) {
            ++i;
        } else if (const std::size_t sign = signAt(rest, i); sign > 0) {
            tokens.push_back({Token::Kind::Separator, rest.substr(i, sign)});
            i += sign;
        } else if (isQuoteMark(rest[i])) {
            tokens.push_back({Token::Kind::Word, rest.substr(i, 1)});
            ++i;
        } else {
            std::size_t stop = i;
            while (stop < rest.size() && !isBlank(rest[stop]) && signAt(rest, stop) == 0)
                ++stop;
            // "1:3" names a unit by its place, as a number never would. Past the amount,
            // a number is what the number reader takes from the word's start ("11" of
            // "11in"), apart from its &H and &O forms.
            const std::string_view word = rest.substr(i, stop - i);
            const std::size_t colon = word.find(':');
            const bool place = colon != std::string_view::npos && colon > 0 &&
                               word.find_first_not_of("0123456789:") == std::string_view::npos;
            const std::size_t number = place || word.front() == '&' ? 0 : numberLength(word);
            if (number > 0) {
                tokens.push_back({Token::Kind::Number, rest.substr(i, number)});
                i += number;
            } else {
                tokens.push_back({Token::Kind::Word, rest.substr(i, stop - i)});
                i = stop;
            }
        }
        if (tokens.size() > MostQueryTokens)
            return outcome;
    }

    // Every shape the tokens can take.
    // A number begins the next part of the amount; or, with every token read as a word,
    // it belongs to a unit's name ("Point (desktop, 1/72 in)", "(water = 1 g/cm³)").
    auto parts = [&](std::size_t from, std::size_t to, bool literal, Shape& shape) {
        std::vector<std::string_view> words;
        std::string amount = outcome.amount;
        for (std::size_t i = from; i < to; ++i) {
            const Token& token = tokens[i];
            // A unit's name begins with a word.
            if (token.kind == Token::Kind::Separator && (!literal || words.empty()))
                return false;
            if (token.kind == Token::Kind::Number && !literal) {
                if (words.empty())
                    return false;
                shape.amounts.push_back(amount);
                shape.sources.push_back(joined(words));
                words.clear();
                amount = std::string(token.text);
            } else if (words.size() == MostPhraseWords) {
                return false;
            } else {
                words.push_back(token.text);
            }
        }
        if (words.empty())
            return false;
        shape.amounts.push_back(amount);
        shape.sources.push_back(joined(words));
        return true;
    };
    const bool anyLiteral = std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
        return token.kind != Token::Kind::Word;
    });
    std::vector<Shape> shapes;
    for (std::size_t s = 0; s < tokens.size(); ++s) {
        const Token& separator = tokens[s];
        if (separator.kind == Token::Kind::Number ||
            (separator.kind == Token::Kind::Word && !isSeparatorWord(separator.text)))
            continue;
        // The target is one unit: all that follows, as words.
        std::vector<std::string_view> target;
        for (std::size_t i = s + 1; i < tokens.size(); ++i)
            target.push_back(tokens[i].text);
        if (target.size() > MostPhraseWords ||
            (!target.empty() && tokens[s + 1].kind != Token::Kind::Word))
            continue;
        for (const bool literal : {false, true}) {
            Shape shape;
            if ((literal && !anyLiteral) || !parts(0, s, literal, shape))
                continue;
            if (!target.empty())
                shape.target = joined(target);
            shape.separatorRank =
                separator.kind == Token::Kind::Word && loweredWord(separator.text) == "in" ? 1 : 0;
            shape.separatorAt = s;
            shapes.push_back(std::move(shape));
        }
    }
    if (Shape whole; parts(0, tokens.size(), false, whole)) {
        shapes.push_back(whole);
        // "AMOUNT FROM TO": the last part's words cut in two.
        std::vector<std::string_view> words;
        for (std::size_t i = tokens.size(); i > 0 && tokens[i - 1].kind == Token::Kind::Word; --i)
            words.insert(words.begin(), tokens[i - 1].text);
        for (std::size_t cut = 1; cut < words.size(); ++cut) {
            Shape split = whole;
            split.sources.back() = joined({words.begin(), words.begin() + std::ptrdiff_t(cut)});
            split.target = joined({words.begin() + std::ptrdiff_t(cut), words.end()});
            shapes.push_back(std::move(split));
        }
    }

    // The likeliest shape that reads: one with a target before one without, whole words
    // before starts of words, a separator before none, then the likelier units.
    std::map<std::string, UnitWords> seen;
    auto wordsOf = [&](const std::string& text) -> const UnitWords& {
        auto found = seen.find(text);
        if (found == seen.end())
            found = seen.emplace(text, m_words.read(text)).first;
        return found->second;
    };
    struct Rank {
        bool noTarget;
        int loose;
        int separator;
        int score;
        std::size_t at;
        auto operator<=>(const Rank&) const = default;
    };
    const Shape* chosen = nullptr;
    std::optional<Rank> best;
    for (const Shape& shape : shapes) {
        std::vector<UnitWords> sources;
        int loose = 0;
        for (const std::string& source : shape.sources) {
            sources.push_back(wordsOf(source));
            loose += sources.back().found == UnitWordsFound::Loose;
        }
        const UnitWords* target = shape.target ? &wordsOf(*shape.target) : nullptr;
        if (target != nullptr)
            loose += target->found == UnitWordsFound::Loose;
        std::vector<QueryReading> readings = readingsOf(shape.amounts, sources, target);
        if (readings.empty())
            continue;
        const Rank rank{!shape.target, loose, shape.separatorRank, readings.front().score,
                        shape.separatorAt};
        if (!best || rank < *best) {
            best = rank;
            chosen = &shape;
            outcome.readings = std::move(readings);
        }
    }
    // With no reading, the shape that tells the user most: the first with a target.
    if (chosen == nullptr) {
        for (const Shape& shape : shapes) {
            if (chosen == nullptr || (shape.target && !chosen->target))
                chosen = &shape;
        }
    }
    if (chosen != nullptr) {
        for (const std::string& source : chosen->sources)
            outcome.sources.push_back({source, wordsOf(source)});
        if (chosen->target)
            outcome.target = {*chosen->target, wordsOf(*chosen->target)};
    }
    outcome.ambiguous = !outcome.readings.empty() && !outcome.readings.front().suggested &&
                        outcome.readings.size() > 1 &&
                        outcome.readings[1].score == outcome.readings[0].score;
    return outcome;
}

std::string queryFromUtf8(std::string_view utf8)
{
    static const std::pair<std::string_view, std::string_view> Replacements[] = {
        {"\xE2\x86\x92", "->"},   // →
        {"\xE2\x80\xB2", "'"},    // ′
        {"\xE2\x80\xB3", "\""},   // ″
        {"\xE2\x88\x92", "-"},    // −
        {"\xCE\xBC", "\xC2\xB5"}, // μ as µ
    };
    std::string plain;
    plain.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        bool replaced = false;
        for (const auto& [from, to] : Replacements) {
            if (utf8.substr(i, from.size()) == from) {
                plain += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            plain += utf8[i++];
    }
    return utf8ToWindows1252(plain);
}

} // namespace mnsx
