#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mnsx::profile {

// The two Windows profile functions the options need, with their semantics:
// sections and keys match without regard to case, the first match wins, blanks around
// a value are dropped, and a write replaces only that key's value, adding the section
// or key where it is missing, keeping every other line and byte of the file.

// The value of key in section, or defaultValue when the file, section or key is
// missing; at most bufferSize - 1 characters (GetPrivateProfileString's buffer).
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& path);

// Writes the new file beside the old one and renames it into place, so a crash or a
// full disk never leaves a half-written file. False when the file cannot be written.
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

// The pure text form of the write, for tests and fuzzing: the file's new content.
std::string withProfileValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value);
std::string profileValue(std::string_view content, std::string_view section,
                         std::string_view key, std::string_view defaultValue,
                         std::size_t bufferSize);

} // namespace mnsx::profile
