#pragma once

#include <string>

namespace mnsx {

// The folder that holds the running executable itself (never the current folder),
// with a trailing "/" unless it already ends in one. Read from /proc/self/exe; empty
// only when the system cannot tell (no /proc), which leaves the file names bare.
std::string appFolder();

// The same rule for a given folder, e.g. "/" stays "/", "/opt/mnsx" gets "/opt/mnsx/".
// An empty folder stays empty rather than turning into the root folder.
std::string withTrailingSeparator(std::string folder);

} // namespace mnsx
