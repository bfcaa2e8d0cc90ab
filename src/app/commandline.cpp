/*
 * Walks the arguments once from left to right, and the first one that settles the matter ends the
 * walk. A request for help or the version is printed and gives an exit status, an argument that
 * fits neither the program's options nor the Qt tables gives the usage status, and reaching the
 * end gives nothing, so that main goes on to QApplication. The Qt tables serve only to step over
 * Qt's options: argv is left as it was, and Qt reads it again in full.
 */
#include "app/commandline.h"

#include "mnsx/version.h"
#include "process/standardstreams.h"
#include "settings/appfolder.h"

#include <cstdio>
#include <string_view>

namespace mnsx {

namespace {

// Both values leave the process as its exit status, since main returns them unchanged; main itself
// returns 1 when the standard streams cannot be opened.
constexpr int UsageError = 2;
constexpr int OutputError = 3; // --help or --version could not be written

// What QApplication and its platform plugins take from the command line; Qt accepts
// each with one dash or two.
constexpr std::string_view QtOptionsWithValue[] = {"platform",
                                                   "platformpluginpath",
                                                   "platformtheme",
                                                   "plugin",
                                                   "qwindowgeometry",
                                                   "geometry",
                                                   "qwindowicon",
                                                   "icon",
                                                   "qwindowtitle",
                                                   "title",
                                                   "session",
                                                   "display",
                                                   "name",
                                                   "visual",
                                                   "style",
                                                   "stylesheet",
                                                   "qmljsdebugger"};
// Kept apart from the options above because those swallow the argument after them. A flag listed
// there by mistake would hide its neighbour from the check.
constexpr std::string_view QtFlags[] = {"reverse", "widgetcount", "sync",
                                        "nograb",  "dograb",      "testability"};

void printHelp()
{
    // Held in a local because printf takes a pointer into the string, which has to live until the
    // call is done.
    const std::string folder = appFolder();
    std::printf("Usage: mnsx50 [--help | --version] [Qt options]\n"
                "\n"
                "Mensurix converts an amount from one unit of measurement to another: pick a\n"
                "category with the buttons at the bottom of the window, a source unit on the\n"
                "left, a target unit on the right, and type the amount.\n"
                "\n"
                "Files, in the folder that holds the program (%s):\n"
                "  MNSX.DAT  the catalogue of categories, units and factors, read at start-up\n"
                "            (created empty when missing)\n"
                "  MNSX.INI  the options Auto Rounding and Never Round, read at start-up and\n"
                "            written when the window closes\n"
                "Installed (that folder is PREFIX/lib/mensurix), or when that folder cannot\n"
                "be written, the options are kept per user in\n"
                "$XDG_CONFIG_HOME/mensurix/MNSX.INI (~/.config/mensurix/MNSX.INI by default),\n"
                "written only into a folder of the user's own that no one else may write;\n"
                "until that file exists, the folder's own MNSX.INI is read.\n"
                "\n"
                "While the window is open it owns the name org.mensurix.MNSX50 on the D-Bus\n"
                "session bus and serves the object /Convert (interface org.mensurix.Link);\n"
                "mnsx-link(1) drives it. Installed with its D-Bus service file, the converter\n"
                "is started by a call to that name when none is running.\n"
                "\n"
                "Ctrl+F (Edit > Find Unit...) finds a unit by part of its name or symbol.\n"
                "mnsx-convert(1) makes the same conversions on the command line.\n"
                "\n"
                "Options:\n"
                "  -h, --help     print this text and exit\n"
                "      --version  print the version and exit\n"
                "Qt's own options (-platform, -display, -style, -reverse, ...) are passed to Qt.\n",
                folder.empty() ? "unknown" : folder.c_str());
}

// The parameter is a reference to the array itself, so tables of different lengths can be walked
// without a count. Names must match whole and in case: "Style" is not "style".
bool isOneOf(std::string_view name, const auto& names)
{
    for (std::string_view known : names)
        if (name == known)
            return true;
    return false;
}

int usageError(const char* problem, std::string_view argument)
{
    // A string_view need not end in a null, so the length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "mnsx50: %s '%.*s'\nTry 'mnsx50 --help'.\n", problem,
                 static_cast<int>(argument.size()), argument.data());
    return UsageError;
}

} // namespace

// Order matters, because a Qt option takes its value before that value is looked at: "-platform
// offscreen --help" prints the help, while "-style --help" treats --help as the style's value and
// starts the window.
std::optional<int> handleCommandLine(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            printHelp();
            // Whether the text got out is asked after printing, as buffered output can fail later
            // than printf. A failure turns the status from 0 into 3.
            return outputWritten(stdout, "mnsx50") ? 0 : OutputError;
        }
        if (argument == "--version") {
            std::printf("mnsx50 %s\n", MNSX_VERSION);
            return outputWritten(stdout, "mnsx50") ? 0 : OutputError;
        }
        // An empty argument ends here too, as it has no dash. "--" passes, becomes an empty name
        // and is refused below as an unknown option.
        if (!argument.starts_with('-') || argument == "-")
            return usageError("unexpected argument", argument);
        // "-style" and "--style" both become "style"; a third dash would stay in the name and
        // match nothing.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (isOneOf(name, QtFlags))
            continue;
        // With "-style=fusion" only "style" is looked up and no further argument is skipped. A
        // flag takes no value: "-sync=1" matches neither table.
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            if (isOneOf(name.substr(0, equals), QtOptionsWithValue))
                continue;
        } else if (isOneOf(name, QtOptionsWithValue)) {
            // If the option is the last argument, the index runs past argc and the loop simply
            // ends; the lack of a value is not reported here.
            ++i; // its value, whatever it looks like
            continue;
        }
        return usageError("unknown option", argument);
    }
    return std::nullopt;
}

} // namespace mnsx
