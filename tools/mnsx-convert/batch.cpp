#include "batch.h"

#include "amounttext.h"
#include "catalogue/windows1252.h"
#include "catalogueview.h"
#include "conversion/numberreader.h"
#include "paircache.h"
#include "process/standardstreams.h"

#include <unistd.h>

namespace mnsx::convertcli {

namespace {

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Why a unit argument does not name one unit, or empty when it does.
std::string unitProblem(const Catalogue& catalogue, std::string_view typed,
                        const Resolution& resolution)
{
    switch (resolution.status) {
    case Resolution::Status::Found:
        return {};
    case Resolution::Status::Ambiguous:
        return quoted(typed) + " could be " + describeUnits(catalogue, resolution.choices);
    case Resolution::Status::Unknown:
        break;
    }
    UnitRef position;
    if (parseUnitPosition(typed, position))
        return "no unit " + std::string(typed) + " in the catalogue";
    std::string text = "no unit matches " + quoted(typed);
    if (!resolution.choices.empty())
        text += "; closest: " + describeUnits(catalogue, resolution.choices);
    return text;
}

ResolvedPair resolvePair(const Session& session, std::string_view from, std::string_view to)
{
    const std::string fromAnsi = utf8ToWindows1252(from);
    const std::string toAnsi = utf8ToWindows1252(to);
    Resolution fromUnit;
    Resolution toUnit;
    session.resolver.resolvePair(fromAnsi, toAnsi, fromUnit, toUnit);
    ResolvedPair pair{fromUnit.unit, toUnit.unit, {}};
    std::string problems = unitProblem(session.catalogue, from, fromUnit);
    if (std::string toProblem = unitProblem(session.catalogue, to, toUnit); !toProblem.empty())
        problems += (problems.empty() ? "" : "; ") + toProblem;
    if (!problems.empty()) {
        pair.error = problems;
    } else if (pair.from.category != pair.to.category) {
        pair.error = "cannot convert between units of two categories: " +
                     describeUnit(session.catalogue, pair.from) + " and " +
                     describeUnit(session.catalogue, pair.to);
    }
    return pair;
}

Outcome convertPair(const Session& session, std::string_view amount, const ResolvedPair& pair)
{
    Outcome outcome;
    if (!pair.error.empty()) {
        outcome.error = pair.error;
        return outcome;
    }
    const std::string amountAnsi = utf8ToWindows1252(amount);
    // The window refuses such an amount and keeps the last one it accepted.
    if (!readNumber(amountAnsi)) {
        outcome.error = "the amount " + quoted(amount) + " is beyond the range of a double";
        return outcome;
    }
    if (const std::string_view tail = unreadTail(amountAnsi); !tail.empty())
        outcome.warnings.push_back("ignored " + quoted(windows1252ToUtf8(tail)) +
                                   " after the number in the amount " + quoted(amount));

    const Catalogue& catalogue = session.catalogue;
    ConversionInput input;
    input.category = pair.from.category;
    input.fromIndex = pair.from.position;
    input.toIndex = pair.to.position;
    input.fromFactor = catalogue.unitFactor(pair.from.position, pair.from.category);
    input.toFactor = catalogue.unitFactor(pair.to.position, pair.to.category);
    input.amount = amountAnsi;
    input.options = session.options;
    // The text depends only on this input; the held results only carry it.
    ConversionResults results;
    const std::string text = convert(input, results);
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
    outcome.text = windows1252ToUtf8(text);
    outcome.ok = true;
    return outcome;
}

} // namespace

Outcome convertOne(const Session& session, std::string_view amount, std::string_view from,
                   std::string_view to)
{
    return convertPair(session, amount, resolvePair(session, from, to));
}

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
            outcome.error = "expected AMOUNT FROM TO";
        } else {
            const ResolvedPair* pair = pairs.find(fields[1], fields[2]);
            if (pair == nullptr)
                pair = &pairs.add(fields[1], fields[2], resolvePair(session, fields[1], fields[2]));
            outcome = convertPair(session, fields[0], *pair);
        }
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
