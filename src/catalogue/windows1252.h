#pragma once

#include <string>
#include <string_view>

namespace mnsx {

// The program's texts are Windows-1252 bytes; the display and the link speak Unicode.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves undefined, map to
// the C1 control characters of the same value, so every byte survives a round trip.

std::string windows1252ToUtf8(std::string_view bytes);
// A character with no Windows-1252 form, and every byte of malformed UTF-8, becomes "?".
std::string utf8ToWindows1252(std::string_view utf8);

// The same for UTF-16, which Qt's strings hold.
std::u16string windows1252ToUtf16(std::string_view bytes);
std::string utf16ToWindows1252(std::u16string_view utf16);

} // namespace mnsx
