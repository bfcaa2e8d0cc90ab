#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/queryreader.h"
#include "closestunits.h"
#include "conversion/conversion.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mnsx::convertcli {

// Exit statuses, which scripts tell the cases apart by.
enum ExitStatus : int {
    Ok = 0,
    BadLines = 1,      // batch mode: some line could not be converted; also usage errors
    CannotConvert = 2, // a unit or the amount cannot be used, or the result is no number
    NoCatalogue = 3,
    // A read or a write failed (standard input, output or error); also when a closed
    // standard stream cannot be replaced by /dev/null at start.
    InputOutputError = 4,
};

// What one conversion reads besides its texts.
struct Session {
    const Catalogue& catalogue;
    const QueryReader& reader;
    const ClosestUnits& closest;
    RoundingOptions options;
    // A text with several readings as likely as each other is an error rather than a
    // guess told on standard error.
    bool strict = false;
};

struct Outcome {
    bool ok = false;
    std::string text;                  // the result as the window shows it, UTF-8
    std::string error;                 // why there is none
    std::vector<std::string> warnings; // said, but the result stands
    std::vector<std::string> notes;    // which reading was taken, and the others
};

// One conversion from the command line's texts (UTF-8), worked as the window's
// UpdateConversion works it for the same category, units, amount and options. Where the
// window shows no number (a source factor of 0, a result beyond a double) it fails.
//
// Three texts are read as "AMOUNT FROM TO" first, each unit text whole; any other count,
// or three that read so as no conversion, as one query joined by blanks ("350F in C",
// "5 ft 11 in to cm").
Outcome convertArguments(const Session& session, const std::vector<std::string>& values);

// A batch line's fields: split at blanks and tabs; "..." or '...' holds blanks (and may be
// empty, for an empty amount).
bool splitFields(std::string_view line, std::vector<std::string>& fields);

// Lines "AMOUNT FROM TO", or queries, from in, one result a line on out, in order. A bad
// line is told on err with its number and gives an empty line. Lines go out as they are
// made only when out is a terminal. A failed write stops it at once, and a failed read of
// in ends it, with InputOutputError and the reason on standard error.
ExitStatus runBatch(const Session& session, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace mnsx::convertcli
