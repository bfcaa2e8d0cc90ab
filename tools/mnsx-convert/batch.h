#pragma once

#include "catalogue/catalogue.h"
#include "conversion/conversion.h"
#include "unitresolver.h"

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

// What one conversion reads besides its three texts.
struct Session {
    const Catalogue& catalogue;
    const UnitResolver& resolver;
    RoundingOptions options;
};

struct Outcome {
    bool ok = false;
    std::string text;                  // the result as the window shows it, UTF-8
    std::string error;                 // why there is none
    std::vector<std::string> warnings; // said, but the result stands
};

// One conversion from the command line's texts (UTF-8), worked as the window's
// UpdateConversion works it for the same category, units, amount and options. Where the
// window shows no number (a source factor of 0, a result beyond a double) it fails.
Outcome convertOne(const Session& session, std::string_view amount, std::string_view from,
                   std::string_view to);

// A batch line's fields: split at blanks and tabs; "..." or '...' holds blanks (and may be
// empty, for an empty amount).
bool splitFields(std::string_view line, std::vector<std::string>& fields);

// Lines "AMOUNT FROM TO" from in, one result a line on out, in order. A bad line is told
// on err with its number and gives an empty line. Lines go out as they are made only when
// out is a terminal. A failed write stops it at once, and a failed read of in ends it,
// with InputOutputError and the reason on standard error.
ExitStatus runBatch(const Session& session, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace mnsx::convertcli
