#include "batch.h"

#include "amounttext.h"
#include "catalogue/readingresult.h"
#include "catalogue/windows1252.h"
#include "catalogueview.h"
#include "conversion/numberreader.h"
#include "paircache.h"
#include "process/standardstreams.h"

#include <unistd.h>

#include <algorithm>

namespace mnsx::convertcli {

namespace {

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string shown(std::string_view ansi)
{
    return windows1252ToUtf8(ansi);
}

// The units a text means most, all equally.
std::vector<UnitRef> likeliest(const std::vector<UnitReading>& readings)
{
    std::vector<UnitRef> units;
    for (const UnitReading& reading : readings) {
        if (reading.tier == readings.front().tier)
            units.push_back(reading.unit);
    }
    return units;
}

// Why a unit text names no unit, or several equally, that a conversion could use; empty
// when it names one the query's other unit could not pair.
std::string phraseProblem(const Session& session, const QueryPhrase& phrase)
{
    const std::string typed = shown(phrase.text);
    UnitRef place;
    if (parseUnitPlace(phrase.text, place) && phrase.words.readings.empty())
        return "no unit " + typed + " in the catalogue";
    if (phrase.words.found == UnitWordsFound::None ||
        phrase.words.found == UnitWordsFound::WrongCase) {
        std::string text = "no unit matches " + quoted(typed);
        if (phrase.words.found == UnitWordsFound::WrongCase)
            text += " in that case (its first letter would name another prefix)";
        if (const std::vector<UnitRef> near = session.closest.closest(phrase.text); !near.empty())
            text += "; closest: " + describeUnits(session.catalogue, near);
        return text;
    }
    if (const std::vector<UnitRef> units = likeliest(phrase.words.readings); units.size() > 1)
        return quoted(typed) + " could be " + describeUnits(session.catalogue, units);
    return {};
}

// Why a query that read as no conversion could not be read.
std::string noReadingProblem(const Session& session, const QueryOutcome& outcome)
{
    if (outcome.sources.empty())
        return "expected AMOUNT FROM TO, or a query such as \"5 km to mi\"";
    std::string problems;
    for (const QueryPhrase& source : outcome.sources) {
        if (std::string problem = phraseProblem(session, source); !problem.empty())
            problems += (problems.empty() ? "" : "; ") + problem;
    }
    if (outcome.target.text.empty())
        return problems.empty() ? "no unit to convert to: name one after the amount's "
                                  "unit, as in \"5 km to mi\""
                                : problems;
    if (std::string problem = phraseProblem(session, outcome.target); !problem.empty())
        problems += (problems.empty() ? "" : "; ") + problem;
    if (!problems.empty())
        return problems;
    const QueryPhrase& from = outcome.sources.back();
    if (outcome.sources.size() > 1 || from.words.readings.empty() ||
        outcome.target.words.readings.empty())
        return "cannot read the amount's parts as one conversion";
    return "cannot convert between units of two categories: " +
           describeUnit(session.catalogue, from.words.readings.front().unit) + " and " +
           describeUnit(session.catalogue, outcome.target.words.readings.front().unit);
}

// The reading taken from a query's readings: the likeliest; when others are as likely,
// a guess told in a note, or with strict, no reading.
ResolvedPair choose(const Session& session, const QueryOutcome& outcome)
{
    ResolvedPair pair;
    if (outcome.readings.empty()) {
        pair.error = noReadingProblem(session, outcome);
        return pair;
    }
    const QueryReading& best = outcome.readings.front();
    if (best.suggested) {
        pair.error = "no unit to convert to: name one after the amount's unit, as in " +
                     quoted(shown(outcome.amount + " " + outcome.sources.back().text) + " to " +
                            unitTitle(session.catalogue, {best.category, best.toPosition}));
        return pair;
    }
    pair.from = {best.category, best.fromPosition()};
    pair.to = {best.category, best.toPosition};
    pair.loose =
        outcome.target.words.found == UnitWordsFound::Loose ||
        std::any_of(outcome.sources.begin(), outcome.sources.end(),
                    [](const QueryPhrase& p) { return p.words.found == UnitWordsFound::Loose; });
    if (!outcome.ambiguous)
        return pair;
    // The text whose reading the tie is about: the source's where its unit differs.
    std::vector<UnitRef> sources;
    std::vector<UnitRef> targets;
    for (const QueryReading& reading : outcome.readings) {
        if (reading.score != best.score)
            break;
        const UnitRef from{reading.category, reading.fromPosition()};
        const UnitRef to{reading.category, reading.toPosition};
        if (std::find(sources.begin(), sources.end(), from) == sources.end())
            sources.push_back(from);
        if (std::find(targets.begin(), targets.end(), to) == targets.end())
            targets.push_back(to);
    }
    const bool source = sources.size() > 1;
    const std::vector<UnitRef>& units = source ? sources : targets;
    const std::string typed =
        quoted(shown(source ? outcome.sources.back().text : outcome.target.text));
    if (session.strict) {
        pair.error = typed + " could be " + describeUnits(session.catalogue, units);
        return pair;
    }
    pair.note =
        typed + " read as " + describeUnit(session.catalogue, units.front()) +
        "; it could also be " +
        describeUnits(session.catalogue, std::vector<UnitRef>(units.begin() + 1, units.end()));
    return pair;
}

ResolvedPair resolveFields(const Session& session, std::string_view from, std::string_view to)
{
    return choose(session,
                  session.reader.readFields({}, utf8ToWindows1252(from), utf8ToWindows1252(to)));
}

Outcome convertPair(const Session& session, std::string_view amountAnsi, const ResolvedPair& pair)
{
    Outcome outcome;
    if (!pair.error.empty()) {
        outcome.error = pair.error;
        return outcome;
    }
    if (!pair.note.empty())
        outcome.notes.push_back(pair.note);
    const std::string amount = shown(amountAnsi);
    // The window refuses such an amount and keeps the last one it accepted.
    if (!readNumber(amountAnsi)) {
        outcome.error = "the amount " + quoted(amount) + " is beyond the range of a double";
        return outcome;
    }
    if (const std::string_view tail = unreadTail(amountAnsi); !tail.empty())
        outcome.warnings.push_back("ignored " + quoted(shown(tail)) +
                                   " after the number in the amount " + quoted(amount));

    const Catalogue& catalogue = session.catalogue;
    const QueryReading reading =
        oneTermReading(std::string(amountAnsi), pair.from, pair.to.position);
    const std::string text = readingResult(catalogue, reading, session.options);
    // The window shows these in the result's place; a script needs a number or a failure.
    if (text.empty()) {
        outcome.error = "no result: the factor of " + describeUnit(catalogue, pair.from) +
                        " reads as 0, so nothing converts from it";
        return outcome;
    }
    if (text == OutOfRangeText) {
        outcome.error = "the result is beyond the range of a double";
        return outcome;
    }
    outcome.text = shown(text);
    outcome.ok = true;
    return outcome;
}

// Whether a reading leaves nothing to doubt: every unit found whole, the amount read in
// full.
bool clean(const ResolvedPair& pair, std::string_view amountAnsi)
{
    return pair.error.empty() && !pair.loose && unreadTail(amountAnsi).empty();
}

struct QueryConversion {
    ResolvedPair pair;
    std::string amount; // Windows-1252, as the window gets it
};

// One query, as the desktop search reads it; the window gets its amount as the reader
// gives it (a compound amount's sum).
QueryConversion readQuery(const Session& session, std::string_view query)
{
    const QueryOutcome outcome = session.reader.read(queryFromUtf8(query));
    QueryConversion conversion{choose(session, outcome), {}};
    if (conversion.pair.error.empty())
        conversion.amount = outcome.readings.front().amount;
    return conversion;
}

// The command line's "AMOUNT FROM TO" fields, or the same words read as a query: the
// fields unless only the query reads without doubt ("5'11\" to cm" is no amount of
// the unit "to"); what the fields said when neither reads.
Outcome convertFieldsOrQuery(const Session& session, std::string_view amount,
                             const ResolvedPair& fields, std::string_view query)
{
    const std::string amountAnsi = utf8ToWindows1252(amount);
    if (clean(fields, amountAnsi))
        return convertPair(session, amountAnsi, fields);
    const QueryConversion read = readQuery(session, query);
    // The query where it reads without doubt, or where the fields read as nothing.
    if (clean(read.pair, read.amount) || (!fields.error.empty() && read.pair.error.empty()))
        return convertPair(session, read.amount, read.pair);
    // Else the fields: their reading, or what they said was wrong.
    return convertPair(session, amountAnsi, fields);
}

Outcome convertQuery(const Session& session, std::string_view query)
{
    const QueryConversion read = readQuery(session, query);
    return convertPair(session, read.amount, read.pair);
}

std::string joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values)
        text += (text.empty() ? "" : " ") + value;
    return text;
}

} // namespace

Outcome convertArguments(const Session& session, const std::vector<std::string>& values)
{
    if (values.size() == 3)
        return convertFieldsOrQuery(session, values[0],
                                    resolveFields(session, values[1], values[2]), joined(values));
    return convertQuery(session, joined(values));
}

// Returns false for a quote that is not closed or is followed by something other than a blank or
// tab; fields then holds only what came before it. 5 "sq ft" m gives the fields 5, sq ft and m,
// while "sq ft"m is refused. A quote further inside an unquoted field is plain text, so 5' stays
// 5'.
bool splitFields(std::string_view line, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return true;
        std::string field;
        if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i];
            const std::size_t close = line.find(quote, i + 1);
            if (close == std::string_view::npos)
                return false;
            field = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                return false;
        } else {
            const std::size_t end = line.find_first_of(" \t", i);
            field =
                line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
            i = end == std::string_view::npos ? line.size() : end;
        }
        fields.push_back(std::move(field));
    }
}

ExitStatus runBatch(const Session& session, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const bool interactive = ::isatty(::fileno(out)) == 1;
    if (!interactive) {
        static char buffer[1 << 16];
        std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    }
    PairCache pairs;
    ExitStatus status = Ok;
    char* line = nullptr;
    std::size_t capacity = 0;
    std::vector<std::string> fields;
    bool written = true;
    for (long number = 1; written; ++number) {
        const ssize_t length = ::getline(&line, &capacity, in);
        if (length < 0)
            break;
        std::string_view text(line, static_cast<std::size_t>(length));
        if (text.ends_with('\n'))
            text.remove_suffix(1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);

        Outcome outcome;
        if (text.find('\0') != std::string_view::npos) {
            // No unit name or amount holds one; read as a blank, it would make a
            // different conversion of the line.
            outcome.error = "the line holds a NUL byte";
        } else if (!splitFields(text, fields) || fields.size() != 3) {
            outcome = convertQuery(session, text);
        } else {
            const ResolvedPair* pair = pairs.find(fields[1], fields[2]);
            if (pair == nullptr)
                pair =
                    &pairs.add(fields[1], fields[2], resolveFields(session, fields[1], fields[2]));
            outcome = convertFieldsOrQuery(session, fields[0], *pair, text);
        }
        for (const std::string& note : outcome.notes)
            std::fprintf(err, "mnsx-convert: line %ld: note: %s\n", number, note.c_str());
        for (const std::string& warning : outcome.warnings)
            std::fprintf(err, "mnsx-convert: line %ld: warning: %s\n", number, warning.c_str());
        if (!outcome.ok) {
            std::fprintf(err, "mnsx-convert: line %ld: %s\n", number, outcome.error.c_str());
            status = BadLines;
        }
        std::fputs(outcome.text.c_str(), out);
        std::fputc('\n', out);
        // Once a write has failed, every later line would be lost too: stop there.
        written = std::ferror(out) == 0 && (!interactive || std::fflush(out) == 0);
    }
    std::free(line);
    if (!outputWritten(out, "mnsx-convert") || inputFailed(in, "mnsx-convert"))
        return InputOutputError;
    return status;
}

} // namespace mnsx::convertcli
