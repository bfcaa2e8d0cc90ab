#include "catalogue/windows1252.h"

#include <array>
#include <cstdint>

namespace mnsx {

namespace {

// 0x80..0x9F; the five bytes Windows-1252 leaves undefined keep their C1 value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControls[byte - 0x80];
    }
    return byte;
}

char fromUnicode(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

void appendUtf8(std::string& out, char16_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The valid range of the second byte after a lead byte (the Unicode table of
// well-formed sequences), which rules out overlong forms, surrogates and code
// points above U+10FFFF. Lead bytes that never start a sequence give an empty range.
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
    int length;
};

SecondByteRange secondByteRange(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {0x80, 0xBF, 2};
    }
    if (lead == 0xE0) {
        return {0xA0, 0xBF, 3};
    }
    if (lead == 0xED) {
        return {0x80, 0x9F, 3};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {0x80, 0xBF, 3};
    }
    if (lead == 0xF0) {
        return {0x90, 0xBF, 4};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {0x80, 0xBF, 4};
    }
    if (lead == 0xF4) {
        return {0x80, 0x8F, 4};
    }
    return {1, 0, 0};
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        appendUtf8(out, toUnicode(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // A malformed sequence is replaced by one "?" for its longest valid-looking
        // start (at least its first byte), and reading goes on after it.
        const SecondByteRange range = secondByteRange(lead);
        std::size_t used = 1;
        char32_t code = lead & (0xFF >> (range.length + 1));
        bool complete = range.length > 0;
        for (int k = 1; complete && k < range.length; ++k) {
            if (i + used >= utf8.size()) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + used]);
            const bool fits =
                k == 1 ? next >= range.low && next <= range.high : isContinuation(next);
            if (!fits) {
                complete = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++used;
        }
        out += complete ? fromUnicode(code) : '?';
        i += used;
    }
    return out;
}

std::u16string windows1252ToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        out += toUnicode(static_cast<unsigned char>(byte));
    }
    return out;
}

std::string utf16ToWindows1252(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size()) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // A pair stands for one character beyond the 16-bit range: no byte holds it.
            out += '?';
            i += 2;
            continue;
        }
        out += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : fromUnicode(unit);
        ++i;
    }
    return out;
}

} // namespace mnsx
