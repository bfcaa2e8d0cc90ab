#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace mnsx {

// A fixed-point value counting ten-thousandths in a signed 64-bit integer:
// -922,337,203,685,477.5808 to 922,337,203,685,477.5807, exactly four decimals.
class Fixed {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Fixed() = default;
    static constexpr Fixed fromCount(std::int64_t tenThousandths)
    {
        Fixed f;
        f.m_count = tenThousandths;
        return f;
    }
    // Whole units or a decimal constant known at compile time, e.g. Fixed::fromCount(2731500).
    static constexpr Fixed fromWhole(std::int64_t units) { return fromCount(units * Scale); }

    // fix(x): x rounded to the nearest ten-thousandth of its exact binary value; an
    // exact tie goes to the even neighbour. nullopt when x is not finite or the
    // rounded value lies outside the range.
    static std::optional<Fixed> fromDouble(double x);

    // dbl(f): the nearest double to the value.
    double toDouble() const;

    constexpr std::int64_t count() const { return m_count; }

    // Exact sums and differences; nullopt on overflow of the range.
    std::optional<Fixed> plus(Fixed other) const;
    std::optional<Fixed> minus(Fixed other) const;

    friend constexpr bool operator==(Fixed, Fixed) = default;
    friend constexpr auto operator<=>(Fixed, Fixed) = default;

private:
    std::int64_t m_count = 0;
};

} // namespace mnsx
