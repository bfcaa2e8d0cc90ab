#include "conversion/fixed.h"

#include <bit>
#include <cmath>

namespace mnsx {

// Rounding works on the exact binary value of x, with integers only: a finite double is
// m * 2^e with m below 2^53, so x * 10000 = (m * 625) * 2^(e + 4), where m * 625 stays
// below 2^63. Shifting that product right by -(e + 4) bits and looking at the bits shifted
// out rounds exactly, whatever the floating-point environment. An exact tie goes to the
// even neighbour, the rule that biases neither up nor down over many conversions.
std::optional<Fixed> Fixed::fromDouble(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;

    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074; // subnormals
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }

    // The largest magnitude a count can hold: one more on the negative side.
    const std::uint64_t limit = (std::uint64_t{1} << 63) - (negative ? 0 : 1);
    const std::uint64_t scaled = mantissa * 625;
    const int shift = exponent + 4;
    std::uint64_t magnitude = 0;
    if (shift >= 0) {
        if (shift >= 64 || scaled > (limit >> shift))
            return std::nullopt;
        magnitude = scaled << shift;
    } else if (shift > -64) {
        const int right = -shift;
        const std::uint64_t quotient = scaled >> right;
        const std::uint64_t remainder = scaled & ((std::uint64_t{1} << right) - 1);
        const std::uint64_t half = std::uint64_t{1} << (right - 1);
        const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
        magnitude = quotient + (up ? 1 : 0);
        if (magnitude > limit)
            return std::nullopt;
    }
    // else: shifted by 64 bits or more, x * 10000 lies below one half (scaled < 2^63)
    // and rounds to 0.

    return fromCount(negative ? static_cast<std::int64_t>(0 - magnitude)
                              : static_cast<std::int64_t>(magnitude));
}

// count / 10000.0 would round twice once the count itself is no longer exact. Up to 2^53
// the count is exact as a double, so one division gives the correctly rounded quotient.
// Beyond it, the whole part q (below 2^50) is exact and so is the sum's spacing: halfway
// points are multiples of 2^-14 or coarser. When r is a multiple of 625, r / 10000 is
// exact in binary and q + r / 10000 is one correctly rounded addition. Otherwise r / 10000
// stands at least 1 / (10000 * 2^14) away from every halfway point while its own
// rounding error is below 2^-54, so the sum rounds as the exact value does.
double Fixed::toDouble() const
{
    constexpr std::int64_t exactLimit = std::int64_t{1} << 53;
    if (m_count >= -exactLimit && m_count <= exactLimit)
        return static_cast<double>(m_count) / static_cast<double>(Scale);
    return static_cast<double>(m_count / Scale) +
           static_cast<double>(m_count % Scale) / static_cast<double>(Scale);
}

std::optional<Fixed> Fixed::plus(Fixed other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_count, other.m_count, &sum))
        return std::nullopt;
    return fromCount(sum);
}

std::optional<Fixed> Fixed::minus(Fixed other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_count, other.m_count, &difference))
        return std::nullopt;
    return fromCount(difference);
}

} // namespace mnsx
