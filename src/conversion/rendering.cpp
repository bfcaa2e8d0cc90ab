#include "conversion/rendering.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace mnsx {

std::string renderFixed(Fixed value)
{
    const std::int64_t count = value.count();
    // The magnitude as unsigned, so that the smallest value has one too.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::uint64_t whole = magnitude / Fixed::Scale;
    std::uint64_t fraction = magnitude % Fixed::Scale;

    std::array<char, 32> buffer{};
    char* out = buffer.data();
    if (count < 0)
        *out++ = '-';
    // No zero before the point: the whole part is left out when there are decimals.
    if (whole != 0 || fraction == 0)
        out = std::to_chars(out, buffer.data() + buffer.size(), whole).ptr;
    if (fraction != 0) {
        int decimals = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        *out++ = '.';
        for (int i = decimals - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += decimals;
    }
    return std::string(buffer.data(), out);
}

std::string renderFull(double value)
{
    if (value == 0.0)
        return "0";
    std::array<char, 40> buffer{};
    // Results held for display are finite; anything else is spelt as the standard
    // library spells it rather than dressed up as a number.
    if (!std::isfinite(value)) {
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
        return std::string(buffer.data(), end);
    }

    // The fifteen significant digits, correctly rounded from the exact value:
    // "d.ddddddddddddddde+XX", with two or three exponent digits.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::scientific, 14)
                         .ptr;
    std::array<char, 15> digits{};
    digits[0] = buffer[0];
    for (std::size_t i = 1; i < digits.size(); ++i)
        digits[i] = buffer[i + 1];
    const char* exponentText = buffer.data() + 17; // past "d.dddddddddddddde"
    const bool exponentNegative = *exponentText++ == '-';
    int magnitude = 0;
    std::from_chars(exponentText, end, magnitude);
    const int exponent = exponentNegative ? -magnitude : magnitude;

    // The doubles nearest the top of the range round up to 1.79769313486232E+308, a
    // number beyond the range that the program's own reader would refuse. They keep
    // the fifteen digits below instead, so that every text written here reads back.
    constexpr std::string_view HighestReadable = "179769313486231";
    if (exponent == 308 && std::string_view(digits.data(), digits.size()) > HighestReadable)
        std::copy(HighestReadable.begin(), HighestReadable.end(), digits.begin());

    int count = static_cast<int>(digits.size());
    while (count > 1 && digits[static_cast<std::size_t>(count - 1)] == '0')
        --count;

    // At most a sign, 15 digits, a point, "E", a sign and three exponent digits.
    std::array<char, 32> text{};
    char* out = text.data();
    if (value < 0)
        *out++ = '-';
    auto copyDigits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            *out++ = digits[static_cast<std::size_t>(i)];
    };
    if (exponent >= 0 && exponent <= 14) {
        const int wholeDigits = exponent + 1;
        copyDigits(0, std::min(count, wholeDigits));
        for (int i = count; i < wholeDigits; ++i)
            *out++ = '0';
        if (count > wholeDigits) {
            *out++ = '.';
            copyDigits(wholeDigits, count);
        }
    } else if (exponent < 0 && (-exponent - 1) + count <= 15) {
        *out++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        copyDigits(0, count);
    } else {
        copyDigits(0, 1);
        if (count > 1) {
            *out++ = '.';
            copyDigits(1, count);
        }
        *out++ = 'E';
        *out++ = exponentNegative ? '-' : '+';
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, text.data() + text.size(), magnitude).ptr;
    }
    return std::string(text.data(), out);
}

std::string renderWhole(long long value)
{
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

} // namespace mnsx
