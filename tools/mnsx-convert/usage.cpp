/*
 * Writes the command's usage from two fixed texts, either whole to standard output for a user who
 * asked for help, or just the synopsis to standard error after a mistake. Both ways share the one
 * synopsis, so a changed form of the command is edited once. Neither function reports a failed
 * write; for the help, the caller checks standard output afterwards.
 */
#include "usage.h"

#include <cstdio>

namespace mnsx::convertcli {

namespace {

// Adjacent literals join into one string with nothing between them, so each line carries its own
// newline.
constexpr const char* Synopsis = //
    "Usage: mnsx-convert [OPTION]... AMOUNT FROM TO\n"
    "       mnsx-convert [OPTION]... QUERY...   (\"350F in C\", \"5 ft 11 in to cm\")\n"
    "       mnsx-convert [OPTION]... -   (or --batch: one conversion a line on standard input)\n"
    "       mnsx-convert [--data FILE] --list [CATEGORY]\n"
    "       mnsx-convert [--data FILE] --search TEXT\n";

// Begins with an empty line because it is printed straight after the synopsis. The exit statuses,
// option names and defaults are repeated here by hand, so a change to parse(), run() or ExitStatus
// has to be made here as well. In the printf example the doubled backslash prints as a single one,
// which leaves the \n for the shell's printf to turn into a line end.
constexpr const char* Details = //
    "\n"
    "Converts AMOUNT from the unit FROM to the unit TO of the Mensurix catalogue and prints\n"
    "the result exactly as the converter's window shows it, with no window running.\n"
    "\n"
    "FROM and TO are unit names, symbols (the bracketed or parenthesised end of a name,\n"
    "as in \"Kilometre [km]\"), plurals (\"feet\"), everyday words (\"kph\", \"degF\",\n"
    "\"sq ft\"), words that begin the words of one name (\"naut mi\"), or\n"
    "CATEGORY:POSITION as --list shows them (\"1:8\"). Case and accents do not matter,\n"
    "except where a symbol's case names another prefix (\"mPa\" is not the megapascal).\n"
    "\n"
    "A QUERY is the amount, its unit, and the target after to, in, into, as, -> or =, or\n"
    "with none; the unit may stand against its number (\"350F\"), and the amount may come\n"
    "in parts of one category (\"5 ft 11 in\", \"1 h 30 min\"), which are added up in the\n"
    "last part's unit. A bare C, F or K beside another temperature is a temperature.\n"
    "A name with several readings takes the most common and says so on standard error.\n"
    "\n"
    "Options:\n"
    "  --never-round          show every result in full precision\n"
    "  --auto-rounding        round results above .0005 to four decimals\n"
    "  --no-rounding-options  neither (results of 1 or more have four decimals)\n"
    "                         Without any of these, the window's own settings file\n"
    "                         MNSX.INI decides.\n"
    "  --data FILE            read the catalogue from FILE instead of the MNSX.DAT beside\n"
    "                         the converter (a regular file, as the window reads)\n"
    "  --strict               refuse a name with several readings as likely as each\n"
    "                         other (status 2) rather than take the most common\n"
    "  --batch, -             read \"AMOUNT FROM TO\" lines or queries from standard input\n"
    "                         and write one result a line; quote a field that holds blanks\n"
    "  --list [CATEGORY]      list the categories, or the units of one (by number or name)\n"
    "  --search TEXT          list the units that match TEXT, best first\n"
    "  --help                 print this help\n"
    "  --version              print the version\n"
    "\n"
    "Exit status: 0 on success; 1 for a usage error, or when a batch line could not be\n"
    "converted; 2 when a unit is unknown (or, with --strict, ambiguous), there is no\n"
    "target unit, the units belong to two categories,\n"
    "the amount is beyond the range of a double or the result is no number; 3 when the\n"
    "catalogue cannot be read; 4 when standard output cannot be written or a batch's\n"
    "standard input cannot be read.\n"
    "\n"
    "Examples:\n"
    "  mnsx-convert 1 mile ft\n"
    "  mnsx-convert 350F in C\n"
    "  mnsx-convert '5 ft 11 in to cm'\n"
    "  mnsx-convert --never-round 100 1:1 1:2\n"
    "  printf '1 mile ft\\n2.5 \"square foot\" \"square metre\"\\n' | mnsx-convert -\n"
    "\n"
    "See mnsx-convert(1) for more.\n";

} // namespace

// fputs adds no newline and reads no format, so the texts appear exactly as written and a percent
// sign in them would need no doubling.
void printHelp()
{
    std::fputs(Synopsis, stdout);
    std::fputs(Details, stdout);
}

// Follows the line with the reason that usageError() has printed. Standard error keeps it out of
// output that a script reads, and the full help is only pointed to, so that the reason stays in
// sight.
void printSynopsis()
{
    std::fputs(Synopsis, stderr);
    std::fputs("Try 'mnsx-convert --help' for more.\n", stderr);
}

} // namespace mnsx::convertcli
