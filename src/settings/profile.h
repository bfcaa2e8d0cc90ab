#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mnsx::profile {

// The two Windows profile functions the options need, with their semantics:
// sections and keys match without regard to case, the first match wins, blanks around
// a value are dropped, and a write replaces only that key's value, adding the section
// or key where it is missing, keeping every other line and byte of the file.
//
// The reading of a file: lines end in LF or CR LF. "[name]" after optional blanks
// opens a section (the name is what lies between "[" and the last "]", blanks
// trimmed); "key=value" is a key in the section above it (key and value blank- and
// tab-trimmed, the key ending at the first "="). A line whose first non-blank
// character is ";", or that holds no "=", is no key. Only the first section of a name
// is searched, and in it the first line of the key counts.

// The value of key in section, or defaultValue when the file, section or key is
// missing or the file cannot be read (a folder, no permission); at most
// bufferSize - 1 characters (GetPrivateProfileString's buffer), the default too.
// A value wholly enclosed in matching double or single quotes loses them.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& path);

// Writes the new file beside the old one and renames it into place, so a crash or a
// full disk never leaves a half-written file. False when the file cannot be written;
// the old file is then untouched and no temporary file is left. The new file keeps
// the old one's permission bits; through a symbolic link the file it names is
// replaced. A missing file is created.
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

// The pure text form of the write, for tests and fuzzing: the file's new content.
// A found key keeps its line up to the "=" and the blanks after it, and only the
// value is replaced; a missing key is added as "key=value" after the last non-blank
// line of the section; a missing section is added at the end, "[section]" and then
// "key=value". New lines take the file's line ending (CR LF when its first line ends
// so, else LF). A value is cut at its first line break, which would end the line.
std::string withProfileValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value);
std::string profileValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize);

} // namespace mnsx::profile
