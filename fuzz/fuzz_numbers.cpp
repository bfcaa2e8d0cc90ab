// Any text through the number reader, and every double it gives through both
// renderings: the reader never fails but for a number beyond a double, the
// full-precision text reads back as the same 15-digit value, and the fixed text reads
// back as the same ten-thousandths. Where the reader says it stopped, the beginning it
// took reads as the whole text does, and the rest starts with no blank it could skip.

#include "conversion/fixed.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "fuzzcheck.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// x correctly rounded to 15 significant digits, as a double again. Within 5E+292 of the
// largest double those digits round up past the range of a double; the full-precision
// text then keeps the largest 15-digit number inside it, so that it still reads back.
double roundedTo15Digits(double x)
{
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                   std::chars_format::scientific, 14)
                         .ptr;
    double back = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer.data(), end, back);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        return std::copysign(1.79769313486231e308, x);
    FUZZ_CHECK(ec == std::errc());
    return back;
}

// What the program writes never starts with a blank or with a zero before the point.
void checkNumberText(std::string_view text)
{
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.find(' ') == std::string_view::npos);
    std::string_view digits = text;
    if (digits.front() == '-')
        digits.remove_prefix(1);
    FUZZ_CHECK(!digits.empty());
    FUZZ_CHECK(digits == "0" || digits.front() != '0');
}

void checkFullRendering(double x)
{
    if (!std::isfinite(x))
        return;
    const std::string text = mnsx::renderFull(x);
    checkNumberText(text);
    FUZZ_CHECK(text.size() <= 22); // "-d.ddddddddddddddE-308"
    // Every text written reads back, the largest doubles' included.
    const std::optional<double> back = mnsx::readNumber(text);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == roundedTo15Digits(x));
}

void checkFixedRendering(double x)
{
    const std::optional<mnsx::Fixed> f = mnsx::Fixed::fromDouble(x);
    if (!f)
        return;
    const std::string text = mnsx::renderFixed(*f);
    checkNumberText(text);
    FUZZ_CHECK(text.find('E') == std::string::npos);
    if (const auto point = text.find('.'); point != std::string::npos) {
        const std::size_t decimals = text.size() - point - 1;
        FUZZ_CHECK(decimals >= 1 && decimals <= 4);
        FUZZ_CHECK(text.back() != '0');
    }
    const std::optional<double> back = mnsx::readNumber(text);
    FUZZ_CHECK(back.has_value());
    const std::optional<mnsx::Fixed> again = mnsx::Fixed::fromDouble(*back);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *f);
}

// Rounding half to even, the link labels' rule, done here with the C library.
void checkWholeNumber(std::string_view text, std::optional<double> value)
{
    const std::optional<std::int16_t> whole = mnsx::readWholeNumber(text);
    if (!value) {
        FUZZ_CHECK(!whole);
        return;
    }
    const double rounded = std::nearbyint(*value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        FUZZ_CHECK(!whole);
    } else {
        FUZZ_CHECK(whole.has_value());
        FUZZ_CHECK(*whole == static_cast<std::int16_t>(rounded));
    }
}

// A plain decimal ("-12.5e3", digits on at least one side of the point) means the same
// to the reader as to the C++ library's correctly rounded from_chars.
bool isPlainDecimal(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == text.size();
}

void checkAgainstLibrary(std::string_view text, std::optional<double> value)
{
    if (!isPlainDecimal(text))
        return;
    double expected = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return; // underflow and overflow: the library reports them, the reader need not
    if (expected != 0.0 && std::fabs(expected) < 2.2250738585072014e-308)
        return; // subnormal results: the library and the reader may round them apart
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(*value == expected);
}

// The length the reader reports against the reader itself.
void checkLength(std::string_view text, std::optional<double> value)
{
    std::size_t length = 0;
    const std::optional<double> again = mnsx::readNumber(text, length);
    FUZZ_CHECK(again.has_value() == value.has_value());
    FUZZ_CHECK(!value ||
               std::bit_cast<std::uint64_t>(*again) == std::bit_cast<std::uint64_t>(*value));
    FUZZ_CHECK(length <= text.size());
    FUZZ_CHECK(mnsx::numberLength(text) == length);
    const std::string_view taken = text.substr(0, length);
    const std::optional<double> part = mnsx::readNumber(taken);
    FUZZ_CHECK(part.has_value() == value.has_value());
    FUZZ_CHECK(!value ||
               std::bit_cast<std::uint64_t>(*part) == std::bit_cast<std::uint64_t>(*value));
    // The taken beginning is read whole; blanks after the number are taken with it.
    std::size_t partLength = 0;
    (void)mnsx::readNumber(taken, partLength);
    FUZZ_CHECK(partLength == length);
    if (length > 0 && length < text.size())
        FUZZ_CHECK(text[length] != ' ' && text[length] != '\t' && text[length] != '\n');
    if (length == 0)
        FUZZ_CHECK(value && *value == 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<double> value = mnsx::readNumber(text);
    if (value) {
        FUZZ_CHECK(std::isfinite(*value));
        checkFullRendering(*value);
        checkFixedRendering(*value);
    }
    checkWholeNumber(text, value);
    checkAgainstLibrary(text, value);
    checkLength(text, value);

    // The first eight bytes as a double of any bit pattern reach the values that no
    // short text spells: subnormals, the ends of the range, exact ties.
    if (size >= sizeof(double)) {
        double raw = 0.0;
        std::memcpy(&raw, data, sizeof raw);
        checkFullRendering(raw);
        checkFixedRendering(raw);
    }
    return 0;
}
