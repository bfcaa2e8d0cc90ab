// mnsx-convert: the converter's arithmetic on the command line, with no window and no
// link: the same catalogue, number reader, conversion and renderings as the window.

#include "batch.h"
#include "catalogue/catalogueloader.h"
#include "catalogue/windows1252.h"
#include "catalogueview.h"
#include "closestunits.h"
#include "mnsx/version.h"
#include "process/standardstreams.h"
#include "settings/options.h"
#include "settings/programfiles.h"
#include "settings/settingslocation.h"
#include "usage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace mnsx;
using namespace mnsx::convertcli;

namespace {

// What parse() gathers for run(). The three mode flags are never set together once parse() has
// returned nothing; with none of them set, values is a conversion.
struct Arguments {
    // Empty means that no rounding option was given, and only then does run() read the window's
    // settings. --no-rounding-options therefore stores a value too, one that turns neither flag
    // on.
    std::optional<RoundingOptions> options;
    std::string dataFile;
    bool batch = false;
    bool list = false;
    bool search = false;
    bool strict = false;
    // The arguments that are no options, in their order: a category for --list, the text for
    // --search, else the conversion.
    std::vector<std::string> values;
};

// Returns the status so that a caller can report and leave in one statement.
ExitStatus usageError(const std::string& reason)
{
    std::fprintf(stderr, "mnsx-convert: %s\n", reason.c_str());
    printSynopsis();
    return BadLines;
}

// What a run that printed its output ends with: status, unless the output was lost.
ExitStatus printed(ExitStatus status)
{
    return outputWritten(stdout, "mnsx-convert") ? status : InputOutputError;
}

bool isOption(std::string_view arg)
{
    // "-" is standard input, and "-5" or "-.5" a negative amount.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

// Fills a and returns nothing when the run is to go on, or the status to end with. Arguments are
// taken from left to right, so --help ends the run before anything after it is looked at, while an
// unknown option before it is reported first.
std::optional<ExitStatus> parse(int argc, char* argv[], Arguments& a)
{
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" even a text such as "--list" is a value.
        if (optionsEnd || !isOption(arg)) {
            a.values.emplace_back(arg);
            continue;
        }
        // Starts from what earlier options set and only adds to it, so --never-round followed by
        // --auto-rounding leaves both flags on.
        auto setOption = [&a](bool autoRounding, bool neverRound) {
            RoundingOptions options = a.options.value_or(RoundingOptions{});
            options.autoRounding = options.autoRounding || autoRounding;
            options.neverRound = options.neverRound || neverRound;
            a.options = options;
        };
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help" || arg == "-h") {
            printHelp();
            return printed(Ok);
        } else if (arg == "--version") {
            // The version is joined to the text as adjacent literals, so MNSX_VERSION must be a
            // string literal.
            std::puts("mnsx-convert " MNSX_VERSION);
            return printed(Ok);
        } else if (arg == "--never-round") {
            setOption(false, true);
        } else if (arg == "--auto-rounding") {
            setOption(true, false);
        } else if (arg == "--no-rounding-options") {
            setOption(false, false);
        } else if (arg == "--batch") {
            a.batch = true;
        } else if (arg == "--strict") {
            a.strict = true;
        } else if (arg == "--list") {
            a.list = true;
        } else if (arg == "--search") {
            // The "=" belongs to the test, so that a longer word such as "--database" ends as an
            // unknown option.
            a.search = true;
        } else if (arg == "--data" || arg.starts_with("--data=")) {
            if (arg == "--data") {
                // Steps on to the file name, which the loop's own increment then passes. The name
                // is taken as it stands, even when it begins with a dash.
                if (++i == argc)
                    return usageError("--data needs a file");
                a.dataFile = argv[i];
            } else {
                // Seven is the length of "--data=".
                a.dataFile = std::string(arg.substr(7));
            }
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    // Counts different modes, not mentions: --list given twice is still one mode.
    const int modes = int(a.batch) + int(a.list) + int(a.search);
    if (modes > 1)
        return usageError("--batch, --list and --search go alone");
    if (a.list && a.values.size() > 1)
        return usageError("--list takes at most one category");
    if (a.search && a.values.size() != 1)
        return usageError("--search takes one text");
    if (a.batch && !a.values.empty())
        return usageError("--batch reads everything from standard input");
    // Only without a mode does a leading "-" mean standard input; after --search it is the text to
    // look for. Alone it becomes --batch, and with more values it is refused, since the
    // conversions would then come from two places.
    if (modes == 0) {
        if (a.values.size() == 1 && a.values.front() == "-")
            a.batch = true;
        else if (!a.values.empty() && a.values.front() == "-")
            return usageError("with -, every line of standard input holds a conversion");
        else if (a.values.empty())
            return usageError("nothing to convert");
    }
    return std::nullopt;
}

// Returns nothing when catalogue is loaded, or the status to end with once the reason has been
// printed.
std::optional<ExitStatus> readDataFile(const std::string& path, Catalogue& catalogue)
{
    // The window's own loading, with no buttons to place: only a regular file, read no
    // further than the records it declares. A missing file is reported, never created.
    const LoadStatus status = loadCatalogue(path, catalogue, {}, MissingFile::Refuse);
    if (!status.ok) {
        std::fprintf(stderr, "mnsx-convert: %s\n", status.message.c_str());
        return NoCatalogue;
    }
    return std::nullopt;
}

ExitStatus run(const Arguments& a)
{
    // Looked up even when --data names the catalogue, because the settings file is found through
    // this folder as well.
    const std::string programFolder = findProgramFolder();
    std::string dataFile = a.dataFile;
    if (dataFile.empty()) {
        // An error only without --data; with it, an empty folder just leaves the rounding options
        // at their defaults.
        if (programFolder.empty()) {
            std::string looked;
            // The name is appended with no separator, so each folder must end with its own.
            for (const std::string& folder : programFolderCandidates())
                looked += " " + folder + "MNSX.DAT";
            std::fprintf(stderr, "mnsx-convert: no catalogue found (looked for%s); use --data\n",
                         looked.c_str());
            return NoCatalogue;
        }
        dataFile = programFolder + "MNSX.DAT";
    }
    // Declared before the reader, the suggestions and the session, and so destroyed after them:
    // ClosestUnits keeps a reference to it.
    Catalogue catalogue;
    if (const auto failed = readDataFile(dataFile, catalogue))
        return *failed;

    if (a.list) {
        if (a.values.empty()) {
            listCategories(catalogue, stdout);
            return printed(Ok);
        }
        std::vector<int> candidates;
        // Zero stands for no single category, as categories count from 1. The candidates then tell
        // the two failures apart: none at all, or several that fit.
        const int category = findCategory(catalogue, utf8ToWindows1252(a.values[0]), candidates);
        if (category == 0) {
            std::string names;
            for (const int c : candidates)
                names += (names.empty() ? "" : ", ") + categoryTitle(catalogue, c);
            // With two candidates A and B for "x" this prints: several categories fit "x": A, B.
            // With none, the colon and the names fall away.
            std::fprintf(stderr, "mnsx-convert: %s \"%s\"%s%s\n",
                         candidates.empty() ? "no category" : "several categories fit",
                         a.values[0].c_str(), names.empty() ? "" : ": ", names.c_str());
            return CannotConvert;
        }
        listUnits(catalogue, category, stdout);
        return printed(Ok);
    }

    // Built only after --list has been dealt with, which needs nothing but the catalogue.
    const QueryReader reader(catalogue);
    if (a.search) {
        // Uses the index the reader already holds. A search without hits still ends with Ok.
        listHits(catalogue, reader.words().index().search(utf8ToWindows1252(a.values[0])), stdout);
        return printed(Ok);
    }
    const ClosestUnits closest(catalogue);

    // The command line comes first, then the window's settings, then the defaults.
    RoundingOptions options;
    if (a.options)
        options = *a.options;
    else if (!programFolder.empty())
        options = loadOptions(optionsReadPath(programFolder));
    const Session session{catalogue, reader, closest, options, a.strict};

    if (a.batch)
        return runBatch(session, stdin, stdout, stderr);

    const Outcome outcome = convertArguments(session, a.values);
    // Notes and warnings go to standard error, and before the outcome is tested, so that they
    // appear for a failed conversion too and standard output holds the result alone.
    for (const std::string& note : outcome.notes)
        std::fprintf(stderr, "mnsx-convert: note: %s\n", note.c_str());
    for (const std::string& warning : outcome.warnings)
        std::fprintf(stderr, "mnsx-convert: warning: %s\n", warning.c_str());
    if (!outcome.ok) {
        std::fprintf(stderr, "mnsx-convert: %s\n", outcome.error.c_str());
        return CannotConvert;
    }
    std::fputs(outcome.text.c_str(), stdout);
    std::fputc('\n', stdout);
    return printed(Ok);
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before anything is opened: on POSIX systems a new file takes the lowest free
    // descriptor, so with standard output closed the catalogue could become descriptor 1 and
    // receive the output.
    if (!openClosedStandardStreams())
        return InputOutputError;
    Arguments arguments;
    if (const auto done = parse(argc, argv, arguments))
        return *done;
    return run(arguments);
}
