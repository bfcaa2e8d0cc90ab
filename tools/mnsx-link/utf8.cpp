#include "utf8.h"

namespace mnsx::linkclient {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The valid range of the byte after a lead byte, which rules out overlong forms,
// surrogates and code points above U+10FFFF; length 0 for a byte that starts nothing.
struct Lead {
    unsigned char low;
    unsigned char high;
    int length;
};

Lead leadOf(unsigned char byte)
{
    if (byte < 0x80)
        return {0, 0, 1};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {0x80, 0xBF, 2};
    if (byte == 0xE0)
        return {0xA0, 0xBF, 3};
    if (byte == 0xED)
        return {0x80, 0x9F, 3};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {0x80, 0xBF, 3};
    if (byte == 0xF0)
        return {0x90, 0xBF, 4};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {0x80, 0xBF, 4};
    if (byte == 0xF4)
        return {0x80, 0x8F, 4};
    return {0, 0, 0};
}

} // namespace

std::string wellFormedUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const Lead lead = leadOf(byte);
        if (lead.length == 1) {
            out += bytes[i++];
            continue;
        }
        if (lead.length == 0) {
            out += Replacement;
            ++i;
            continue;
        }
        // A sequence that breaks the rules or is cut short is one replacement for its
        // lead byte; the bytes after it are read again on their own.
        std::size_t taken = 1;
        bool complete = true;
        for (int k = 1; k < lead.length; ++k) {
            if (i + taken >= bytes.size()) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char low = k == 1 ? lead.low : 0x80;
            const unsigned char high = k == 1 ? lead.high : 0xBF;
            if (next < low || next > high) {
                complete = false;
                break;
            }
            ++taken;
        }
        if (complete) {
            out.append(bytes.substr(i, taken));
            i += taken;
        } else {
            out += Replacement;
            ++i;
        }
    }
    return out;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace mnsx::linkclient
