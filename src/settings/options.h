#pragma once

#include "conversion/conversion.h"

#include <string>

namespace mnsx {

// The settings file's side of the two rounding options: section "Options", keys
// "AutoRounding" and "NeverRound", written as "-1" or "0".

// Read at load: a 10-blank buffer, at most 9 characters of the value, the number
// reader. A value that reads as non-zero (-1, but also 1 or 0.5) sets the option, as
// any non-zero number does when it becomes a check state; a missing file, section or
// key, a word, 0, or a number too large to read leaves it off.
RoundingOptions loadOptions(const std::string& iniPath);

// Written at close, Auto Rounding first, both in one atomic replacement of the file
// (the old pair or the new pair, never one of each). False when it failed; failures
// are ignored by the caller.
bool saveOptions(const std::string& iniPath, RoundingOptions options);

} // namespace mnsx
