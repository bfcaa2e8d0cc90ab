#pragma once

#include <string>
#include <string_view>

namespace mnsx {

// The program's texts are Windows-1252 bytes; the display and the link speak Unicode.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves undefined, map to
// the C1 control characters of the same value, so every byte survives a round trip.

std::string windows1252ToUtf8(std::string_view bytes);
// A character with no Windows-1252 form becomes "?", and so does each malformed
// sequence of UTF-8: a byte that starts no sequence, or the longest start of a sequence
// that is cut short or breaks the rules (overlong, surrogate, beyond U+10FFFF), one "?"
// each, the way a decoder puts one replacement character for each.
std::string utf8ToWindows1252(std::string_view utf8);

// The same for UTF-16, which Qt's strings hold; an unpaired surrogate becomes "?", a
// surrogate pair one "?".
std::u16string windows1252ToUtf16(std::string_view bytes);
std::string utf16ToWindows1252(std::u16string_view utf16);

} // namespace mnsx
