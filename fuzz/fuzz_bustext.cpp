// The link's text conversion, both ways: the window's Windows-1252 bytes as a bus
// string and back (LinkAdaptor::toBus and fromBus).
//
// The input is read twice: as Windows-1252 bytes, which must reach the bus one
// character each and come back unchanged; and as UTF-16 code units (two bytes each,
// little-endian), which must come back as one byte per character, "?" for a character
// with no Windows-1252 form, and survive a second round trip unchanged.
//
// What each character should become is taken from glibc's iconv, not from the program:
// its WINDOWS-1252 table, plus the program's own rule for the five bytes that table
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which stand for the C1 control
// characters of the same value.

#include "fuzzcheck.h"
#include "platform/linkadaptor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>
#include <unordered_map>

namespace {

std::array<char16_t, 256> g_toUnicode{};
std::unordered_map<char16_t, std::uint8_t> g_fromUnicode;

bool isUndefinedByte(unsigned byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Each byte on its own through iconv, to UTF-16LE.
void buildTables()
{
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open WINDOWS-1252");
        std::abort();
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        std::array<char, 8> out{};
        char* inPtr = &in;
        char* outPtr = out.data();
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t unit = 0;
        if (done == static_cast<std::size_t>(-1)) {
            FUZZ_CHECK(isUndefinedByte(byte));
            unit = static_cast<char16_t>(byte);
        } else {
            FUZZ_CHECK(!isUndefinedByte(byte));
            FUZZ_CHECK(out.size() - outLeft == 2); // one BMP character each
            unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                         static_cast<unsigned char>(out[1]) << 8);
        }
        g_toUnicode[byte] = unit;
        FUZZ_CHECK(g_fromUnicode.emplace(unit, static_cast<std::uint8_t>(byte)).second);
    }
    iconv_close(cd);
}

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// What the window should hold for a bus string: one byte per character (a valid
// surrogate pair is one character), "?" where Windows-1252 has no such character.
std::string expectedBytes(const QString& text, bool& allRepresentable)
{
    std::string bytes;
    allRepresentable = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            bytes += '?';
            allRepresentable = false;
            continue;
        }
        const auto found = g_fromUnicode.find(u);
        if (found == g_fromUnicode.end()) {
            bytes += '?';
            allRepresentable = false;
        } else {
            bytes += static_cast<char>(found->second);
        }
    }
    return bytes;
}

FUZZ_NO_COVERAGE void checkBytes(const std::string& bytes)
{
    using mnsx::platform::LinkAdaptor;
    const QString bus = LinkAdaptor::toBus(bytes);
    FUZZ_CHECK(bus.size() == static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(bus[static_cast<qsizetype>(i)].unicode() ==
                   g_toUnicode[static_cast<unsigned char>(bytes[i])]);
    FUZZ_CHECK(LinkAdaptor::fromBus(bus) == bytes);
}

FUZZ_NO_COVERAGE void checkBusString(const QString& text)
{
    using mnsx::platform::LinkAdaptor;
    const std::string bytes = LinkAdaptor::fromBus(text);
    bool allRepresentable = false;
    FUZZ_CHECK(bytes == expectedBytes(text, allRepresentable));
    // What arrived is the window's text from then on: it goes out and comes back as is.
    FUZZ_CHECK(LinkAdaptor::fromBus(LinkAdaptor::toBus(bytes)) == bytes);
    // A string made only of characters that Windows-1252 has comes back unchanged.
    if (allRepresentable)
        FUZZ_CHECK(LinkAdaptor::toBus(bytes) == text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    buildTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkBytes(std::string(reinterpret_cast<const char*>(data), size));

    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[static_cast<qsizetype>(i / 2)] =
            QChar(static_cast<char16_t>(data[i] | static_cast<unsigned>(data[i + 1]) << 8));
    checkBusString(text);
    return 0;
}
