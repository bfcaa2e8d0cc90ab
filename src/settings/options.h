#pragma once

#include "conversion/conversion.h"

#include <string>

namespace mnsx {

// The settings file's side of the two rounding options: section "Options", keys
// "AutoRounding" and "NeverRound", written as "-1" or "0".

// Read at load: a 10-blank buffer, at most 9 characters of the value, the number
// reader. A value that reads as non-zero sets the option; a missing file, section or
// key, a word, or an unreadable number leaves it off.
RoundingOptions loadOptions(const std::string& iniPath);

// Written at close, Auto Rounding first. Failures are ignored by the caller.
bool saveOptions(const std::string& iniPath, RoundingOptions options);

} // namespace mnsx
