#pragma once

#include "conversion/conversion.h"
#include "settings/profile.h"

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
// (the old pair or the new pair, never one of each), under the profile writer's rules
// (rules adds to them). False when it failed; refusal, when given, then says why if
// the write was refused for an owner or a folder's mode (see profile.h).
bool saveOptions(const std::string& iniPath, RoundingOptions options,
                 const profile::WriteRules& rules = {}, std::string* refusal = nullptr);

} // namespace mnsx
