#pragma once

#include <optional>

namespace mnsx {

// The program's own options, read before Qt is started so that --help and --version
// need no display: the exit status when the program is to end at once (after --help,
// --version or an option it does not know), nothing when it is to start its window.
// Qt's own options (-platform, -display, -style, -reverse, ...) are left to Qt.
std::optional<int> handleCommandLine(int argc, const char* const argv[]);

} // namespace mnsx
