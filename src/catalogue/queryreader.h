#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitwords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mnsx {

// One part of an amount: "5 ft" of "5 ft 11 in".
struct QueryTerm {
    std::string amount; // as typed
    UnitRef unit;
    friend bool operator==(const QueryTerm&, const QueryTerm&) = default;
};

// One conversion a query can mean: the category, the source unit, the target unit and
// the amount as the window's amount box would hold them.
struct QueryReading {
    int category = 0;
    std::vector<QueryTerm> terms; // one, or the parts of a compound amount, in order
    int toPosition = 0;
    bool suggested = false; // the query named no target: the reader offers this one
    // The amount text for the window: as typed for one term; for a compound amount the
    // sum in the last part's unit, in the full-precision rendering.
    std::string amount;
    int score = 0; // the tiers of its units added up: the lower, the more likely

    int fromPosition() const { return terms.empty() ? 0 : terms.back().unit.position; }
    friend bool operator==(const QueryReading&, const QueryReading&) = default;
};

// The reading of one amount in one unit, to another position of that unit's category:
// what a caller that already knows the units converts.
inline QueryReading oneTermReading(const std::string& amount, UnitRef from, int toPosition)
{
    QueryReading reading;
    reading.category = from.category;
    reading.terms = {{amount, from}};
    reading.toPosition = toPosition;
    reading.amount = amount;
    return reading;
}

// What a query's unit text read as, for telling the user why a query has no reading.
struct QueryPhrase {
    std::string text; // as typed
    UnitWords words;
};

struct QueryOutcome {
    // Best first. Empty when the query means no conversion.
    std::vector<QueryReading> readings;
    // The best reading ties with another that converts otherwise: a guess.
    bool ambiguous = false;
    // The amount's text as typed, and the part of it the number reader leaves unread
    // ("1,5": ",5"). Such a query has no readings from read(); readFields() reads it as
    // the window would, so that a caller can warn and convert.
    std::string amount;
    std::string unreadAmount;
    // The unit texts of the likeliest shape of the query, when it has no readings:
    // the source parts, then the target (empty when the query named none).
    std::vector<QueryPhrase> sources;
    QueryPhrase target;
};

// The reader of conversion queries, shared by the command line, the desktop search and
// the Find Unit window. Texts are Windows-1252; see queryFromUtf8().
//
//   "AMOUNT UNIT to UNIT"    with to, in, into, as, ->, or =; "in" is the inch when
//                            reading it as a separator gives no pair ("5 in in cm")
//   "AMOUNT UNIT UNIT"       no separator
//   "350F", "2.5kg"          the unit against its number
//   "5 ft 11 in", 5'11"      an amount in parts of one category, converted as the sum
//   "AMOUNT UNIT"            no target: up to three conversions users expect (km -> mi)
//
// The amount is what the window's number reader takes from the start of the query. A
// pair counts only when both units are in one category. Readings go by how common the
// units' readings are (see UnitWordReader), then by the catalogue's order.
class QueryReader {
public:
    explicit QueryReader(const Catalogue& catalogue);

    QueryOutcome read(std::string_view query) const;

    // The three fields of the command line's "AMOUNT FROM TO": the amount as the
    // window takes it (read in part, or not at all, it converts as the window would),
    // the two unit texts as they stand.
    QueryOutcome readFields(std::string_view amount, std::string_view from,
                            std::string_view to) const;

    const UnitWordReader& words() const { return m_words; }
    const Catalogue& catalogue() const { return m_words.catalogue(); }

    // Longer queries mean no conversion: no unit is written in so many words.
    static constexpr std::size_t MostQueryBytes = 512;
    static constexpr std::size_t MostQueryTokens = 24;

private:
    struct Token;
    struct Shape;
    struct Partner {
        UnitRef from;
        UnitRef to;
    };

    std::vector<QueryReading> readingsOf(const std::vector<std::string>& amounts,
                                         const std::vector<UnitWords>& sources,
                                         const UnitWords* target) const;
    void suggest(QueryReading base, std::vector<QueryReading>& readings) const;
    bool sumParts(QueryReading& reading) const;

    UnitWordReader m_words;
    std::vector<Partner> m_partners; // everyday targets of a unit, in the order offered
};

// A query typed in Unicode as Windows-1252: "→" as "->", "′" and "″" as ' and ", "−" as
// "-", "μ" as "µ"; any other character with no Windows-1252 form as "?".
std::string queryFromUtf8(std::string_view utf8);

} // namespace mnsx
