#pragma once

#include <string>

namespace mnsx {

// The folder that holds the running executable itself (never the current folder),
// with a trailing "/" unless it already ends in one.
std::string appFolder();

// The same rule for a given folder, e.g. "/" stays "/", "/opt/mnsx" gets "/opt/mnsx/".
std::string withTrailingSeparator(std::string folder);

} // namespace mnsx
