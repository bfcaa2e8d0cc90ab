#pragma once

#include <cstddef>
#include <span>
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
// the old file is then untouched and no temporary file is left: the new file has no
// name until it is complete (where the file system allows; else a named temporary
// that every failure removes). The new file keeps the old one's permission bits.
// Only a regular file is replaced: through symbolic links the regular file they lead
// to (in its own folder), and a missing file is created; a path that is or leads to
// anything else (a device, a FIFO, a folder, a dangling link) is refused, and so is a
// write-protected file (no write bit at all, or none for this user) and a file that
// belongs to another user (the replacement would take it from its owner).
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

// What a write asks of the place it writes in, beyond the rules above.
struct WriteRules {
    // The file is replaced only in a folder of the user's own: the folder named in
    // the path and the folder of the file it leads to belong to this user (the
    // effective user) and no one else may write them (no group or other write bit),
    // and a symbolic link met on the way (that folder, the file) belongs to this user.
    // Checked on the opened folder, so a folder swapped in meanwhile is checked too.
    bool ownFolderOnly = false;
};

// Several keys of one section in one such replacement: the file holds either every
// new value or none of them. The content is what the single writes one after another
// would leave. When the write is refused for the file's or the folder's owner, its
// mode or a link's owner, refusal (when given) says why; it stays empty for every
// other failure.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};
bool writePrivateProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                                const std::string& path, const WriteRules& rules = {},
                                std::string* refusal = nullptr);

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
