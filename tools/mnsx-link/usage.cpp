/*
 * Holds the command's help as string constants and prints it in two ways: the whole manual on
 * standard output, or the bare synopsis on standard error. The sections go out one after another
 * through fputs, so a percent sign in them needs no escaping. No write is checked here; a failure
 * stays in the stream's error state, where it can be tested afterwards.
 */
#include "usage.h"

#include <cstdio>

namespace mnsx::linkclient {

namespace {

// Carries no heading and no empty line at its end, because both printers use it: one puts SYNOPSIS
// above it, the other Usage.
constexpr const char* Synopsis = //
    "       mnsx-link request ITEM\n"
    "       mnsx-link poke ITEM TEXT\n"
    "       mnsx-link advise ITEM\n"
    "       mnsx-link convert CATEGORY FROM TO AMOUNT\n"
    "       mnsx-link --help\n";

// Ends with an empty line, as Items and ExitStatusText do, so that the next section can follow
// directly. The statuses named under advise and convert stand again in ExitStatusText, so a change
// to one belongs in both.
constexpr const char* Description = //
    "DESCRIPTION\n"
    "       mnsx-link talks to a running Mensurix converter over the D-Bus session bus\n"
    "       (bus name org.mensurix.MNSX50, object /Convert, interface org.mensurix.Link).\n"
    "       Item names are matched without regard to case. Texts are read from and\n"
    "       written to the terminal as UTF-8; the converter keeps Windows-1252 texts, so a\n"
    "       character it cannot hold arrives as \"?\".\n"
    "\n"
    "       request ITEM\n"
    "              Prints the item's current text.\n"
    "\n"
    "       poke ITEM TEXT\n"
    "              Replaces the item's text with TEXT. The converter acts on it as on a\n"
    "              change made in its window before the command returns.\n"
    "\n"
    "       advise ITEM\n"
    "              Prints the item's text each time it changes, one line per change,\n"
    "              until interrupted (SIGINT or SIGTERM, status 0), until the converter\n"
    "              closes (status 2) or until a line cannot be written (status 5).\n"
    "\n"
    "       convert CATEGORY FROM TO AMOUNT\n"
    "              Pokes Category, FromUnit, ToUnit and SetAmt in that order and prints\n"
    "              the result, ToAmt. CATEGORY is the category's number, FROM and TO are\n"
    "              the units' positions in their lists, counted from 1; the amount is read\n"
    "              as a poke of SetAmt reads it, to 15 significant digits. The result is\n"
    "              printed only when it was read while the window held exactly these\n"
    "              values: when another program changed them meanwhile, the command tries\n"
    "              again, up to 10 times, then gives up with status 4. A value the window\n"
    "              does not take ends it with status 4, printing nothing.\n"
    "\n"
    "       -h, --help\n"
    "              Prints this text.\n"
    "\n";

// Names are padded to 11 characters; "Label1, Label2" takes 14, so its description moves to the
// next line.
constexpr const char* Items = //
    "ITEMS\n"
    "       Category   number of the selected category; a poke selects a category\n"
    "       FromUnit   position of the source unit; a poke selects it\n"
    "       ToUnit     position of the target unit; a poke selects it\n"
    "       SetAmt     the amount; a poke sets it\n"
    "       FromAmt    the amount box; a poke acts like typing\n"
    "       ToAmt      the converted amount as shown\n"
    "       CatLabel   name of the selected category\n"
    "       FromLabel  name of the source unit\n"
    "       ToLabel    name of the target unit\n"
    "       Label1, Label2\n"
    "                  the window's static labels\n"
    "\n";

// Status 4 gathers several causes: a script cannot tell a refused convert value from a bus error
// by the number alone.
constexpr const char* ExitStatusText = //
    "EXIT STATUS\n"
    "       0      success\n"
    "       1      usage error\n"
    "       2      the converter is not running (nothing owns the bus name)\n"
    "       3      the converter has no such item\n"
    "       4      any other D-Bus error, or no session bus; convert: a value the\n"
    "              window did not take, or the window kept changing under the command\n"
    "       5      standard output could not be written\n"
    "\n";

// In the first example 1 is the category, 1 and 2 are the units' positions and 12.5 is the amount.
constexpr const char* Examples = //
    "EXAMPLES\n"
    "       Convert 12.5 from the first to the second unit of category 1:\n"
    "              mnsx-link convert 1 1 2 12.5\n"
    "\n"
    "       Read the name of the target unit:\n"
    "              mnsx-link request ToLabel\n"
    "\n"
    "       Set the amount, then follow the result as it changes:\n"
    "              mnsx-link poke SetAmt 3\n"
    "              mnsx-link advise ToAmt\n";

} // namespace

void printManual()
{
    std::fputs("NAME\n"
               "       mnsx-link - drive the Mensurix unit converter through its link\n"
               "\n"
               "SYNOPSIS\n",
               stdout);
    std::fputs(Synopsis, stdout);
    // Synopsis lacks the empty line that the sections after it bring along.
    std::fputs("\n", stdout);
    std::fputs(Description, stdout);
    std::fputs(Items, stdout);
    std::fputs(ExitStatusText, stdout);
    std::fputs(Examples, stdout);
}

void printSynopsis()
{
    // Standard error keeps the usage out of the results that a script reads from standard output.
    std::fputs("Usage:\n", stderr);
    std::fputs(Synopsis, stderr);
}

} // namespace mnsx::linkclient
