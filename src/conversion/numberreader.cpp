#include "conversion/numberreader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace mnsx {

namespace {

// Walks the text with blanks, tabs and line feeds skipped wherever they stand, so the
// parsers below see only the characters that matter. Each character is looked at a
// bounded number of times: reading is linear in the length of the text. With
// TracksEnd, it also keeps where the number read so far ends; without, the reader
// pays nothing for that.
template <bool Tracks> class Cursor {
public:
    static constexpr bool TracksEnd = Tracks;

    explicit Cursor(std::string_view text) : m_text(text) {}

    // The next character that is not skipped, or '\0' at the end of the text; a NUL
    // inside the text cannot continue a number either.
    char peek()
    {
        // Long runs of blanks go eight at a time.
        for (std::uint64_t word = 0; m_pos + 8 <= m_text.size(); m_pos += 8) {
            std::memcpy(&word, m_text.data() + m_pos, 8);
            if (word != AllBlanks)
                break;
        }
        while (m_pos < m_text.size() && isSkipped(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }
    void advance() { ++m_pos; }

    // The number read so far ends here, with the blanks before here.
    void markEnd()
    {
        if constexpr (Tracks)
            m_end = m_pos;
    }
    // How much of the text the number takes, with the blanks after it; a text of
    // blanks alone is taken whole, any other text without a number not at all.
    std::size_t lengthRead() const
    {
        std::size_t end = m_end;
        if (end == 0)
            return m_text.find_first_not_of(" \t\n") == std::string_view::npos ? m_text.size() : 0;
        while (end < m_text.size() && isSkipped(m_text[end]))
            ++end;
        return end;
    }

    // Consumes a run of zeros and returns its length.
    std::size_t skipZeros()
    {
        std::size_t zeros = 0;
        for (std::uint64_t word = 0; m_pos + 8 <= m_text.size(); m_pos += 8, zeros += 8) {
            std::memcpy(&word, m_text.data() + m_pos, 8);
            if (word != AllZeroDigits)
                break;
        }
        for (; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '0')
                ++zeros;
            else if (!isSkipped(c))
                break;
        }
        return zeros;
    }

    // Consumes a run of digits, noting whether any of them is not a zero, and returns its
    // length. A tight loop: this is where the time goes for very long texts.
    std::size_t skipDigits(bool& nonZero)
    {
        std::size_t digits = 0;
        std::uint64_t nonZeroBits = 0;
        // Eight characters at a time while all of them are digits: each byte then has the
        // high nibble 3, and adding 6 to the low nibble carries into it for ':' and above.
        for (std::uint64_t word = 0; m_pos + 8 <= m_text.size(); m_pos += 8, digits += 8) {
            std::memcpy(&word, m_text.data() + m_pos, 8);
            constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0;
            if ((word & highNibbles) != AllZeroDigits ||
                ((word + 0x0606060606060606) & highNibbles) != AllZeroDigits)
                break;
            nonZeroBits |= word ^ AllZeroDigits;
        }
        const char* p = m_text.data() + m_pos;
        const char* const end = m_text.data() + m_text.size();
        for (; p != end; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9') {
                ++digits;
                nonZeroBits |= static_cast<unsigned>(c - '0');
            } else if (!isSkipped(c)) {
                break;
            }
        }
        m_pos = static_cast<std::size_t>(p - m_text.data());
        nonZero |= nonZeroBits != 0;
        return digits;
    }

private:
    static constexpr std::uint64_t AllZeroDigits = 0x3030303030303030; // "00000000"
    static constexpr std::uint64_t AllBlanks = 0x2020202020202020;     // "        "

    static bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalDigitValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Collects the bits of a whole number digit by digit: the first 64 significant bits
// exactly, the rest only as "some bit was set", which is all that rounding to 53 bits
// needs.
class BitCollector {
public:
    void push(unsigned digit, int width)
    {
        // The first digit counts with its own bit width; a leading zero adds no bits.
        const int length = m_bitLength == 0 ? static_cast<int>(std::bit_width(digit)) : width;
        if (m_topBits + length <= 64) {
            m_top = (m_top << length) | digit;
            m_topBits += length;
        } else {
            const int room = 64 - m_topBits;
            const int rest = length - room;
            m_top = (m_top << room) | (digit >> rest);
            m_topBits = 64;
            m_sticky |= (digit & ((1U << rest) - 1)) != 0;
        }
        m_bitLength += length;
    }

    // 1025 bits or more make a number of at least 2^1024, beyond every double.
    bool beyondDoubles() const { return m_bitLength > 1024; }

    std::optional<double> value() const
    {
        if (m_bitLength <= 64)
            return static_cast<double>(m_top);
        // m_top holds the leading 64 bits; folding the sticky flag into its lowest bit,
        // which lies below the rounding position of a 53-bit mantissa, keeps the
        // conversion correctly rounded. The scaling by a power of two is exact.
        const double scaled =
            std::ldexp(static_cast<double>(m_top | (m_sticky ? 1U : 0U)), m_bitLength - 64);
        if (std::isinf(scaled))
            return std::nullopt;
        return scaled;
    }

private:
    std::uint64_t m_top = 0;
    int m_topBits = 0;
    int m_bitLength = 0;
    bool m_sticky = false;
};

// "&H" and "&O" numbers: unsigned whole numbers; the prefix without digits reads as 0.
template <typename Cursor> std::optional<double> readPrefixed(Cursor& cursor)
{
    const char kind = cursor.peek();
    int width = 0;
    int (*digitValue)(char) = nullptr;
    if (kind == 'H' || kind == 'h') {
        width = 4;
        digitValue = hexDigitValue;
    } else if (kind == 'O' || kind == 'o') {
        width = 3;
        digitValue = octalDigitValue;
    } else {
        return 0.0;
    }
    cursor.advance();
    bool any = cursor.skipZeros() > 0;
    BitCollector bits;
    for (int d = digitValue(cursor.peek()); d >= 0; d = digitValue(cursor.peek())) {
        any = true;
        bits.push(static_cast<unsigned>(d), width);
        cursor.advance();
        if (bits.beyondDoubles()) {
            // The rest of the digits cannot bring it back; they are still the number's.
            if constexpr (Cursor::TracksEnd) {
                while (digitValue(cursor.peek()) >= 0)
                    cursor.advance();
                cursor.markEnd();
            }
            return std::nullopt;
        }
    }
    if (any)
        cursor.markEnd();
    return bits.value();
}

// Any exact halfway point between two neighbouring doubles has fewer than 770 significant
// decimal digits, so the first 800 digits and one extra non-zero digit standing for all
// later non-zero ones round exactly as the full digit string would.
constexpr std::size_t KeptDigits = 800;

// A decimal exponent beyond these bounds is settled without converting: the value
// overflows, or lies below half the smallest subnormal and reads as 0.
constexpr std::int64_t LargestExponent = 309;
constexpr std::int64_t SmallestExponent = -400;

// Exponent digits saturate here, far beyond both bounds and far from int64 overflow.
constexpr std::int64_t ExponentCap = 1'000'000'000;

template <typename Cursor> std::optional<double> readDecimal(Cursor& cursor, bool negative)
{
    std::array<char, KeptDigits + 32> buffer; // only the part written is read
    std::size_t kept = 0;
    bool droppedNonZero = false;

    // Digits go into the buffer until it is full; the rest of a long run is only scanned.
    auto keepDigits = [&] {
        std::size_t taken = 0;
        for (char c = cursor.peek(); kept < KeptDigits && isDigit(c); c = cursor.peek()) {
            buffer[kept++] = c;
            ++taken;
            cursor.advance();
        }
        return taken + cursor.skipDigits(droppedNonZero);
    };

    std::size_t digitsRead = cursor.skipZeros(); // leading zeros
    const std::size_t integerDigits = keepDigits();
    digitsRead += integerDigits;
    // A point after digits belongs to the number; one before digits only with them.
    if (digitsRead > 0)
        cursor.markEnd();
    std::size_t zerosAfterPoint = 0; // between the point and the first significant digit
    if (cursor.peek() == '.') {
        cursor.advance();
        if (digitsRead > 0)
            cursor.markEnd();
        std::size_t fraction = 0;
        if (kept == 0) {
            zerosAfterPoint = cursor.skipZeros();
            fraction = zerosAfterPoint;
        }
        fraction += keepDigits();
        if (fraction > 0)
            cursor.markEnd();
        digitsRead += fraction;
    }
    if (digitsRead == 0)
        return 0.0; // no number at all
    // Only zeros read as 0 whatever the exponent says; the exponent is still read for
    // where the number ends.
    if constexpr (!Cursor::TracksEnd) {
        if (kept == 0)
            return 0.0;
    }

    std::int64_t exponent = 0;
    if (const char c = cursor.peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        cursor.advance();
        bool exponentNegative = false;
        if (const char s = cursor.peek(); s == '+' || s == '-') {
            exponentNegative = s == '-';
            cursor.advance();
        }
        // An exponent letter without digits ends the number before the letter, which
        // leaves the exponent at 0.
        bool any = false;
        for (char d = cursor.peek(); isDigit(d); d = cursor.peek()) {
            if (exponent < ExponentCap)
                exponent = exponent * 10 + (d - '0');
            cursor.advance();
            any = true;
        }
        if (any)
            cursor.markEnd();
        if (exponentNegative)
            exponent = -exponent;
    }
    if (kept == 0)
        return 0.0;

    // The decimal exponent of the first significant digit decides overflow against
    // underflow, which the conversion below reports alike.
    const std::int64_t leadExponent =
        (integerDigits > 0 ? static_cast<std::int64_t>(integerDigits) - 1
                           : -static_cast<std::int64_t>(zerosAfterPoint) - 1) +
        exponent;
    if (leadExponent > LargestExponent)
        return std::nullopt;
    if (leadExponent < SmallestExponent)
        return 0.0;

    if (droppedNonZero)
        buffer[kept++] = '1';
    // The kept digits as a whole number, scaled so its first digit keeps its place.
    const std::int64_t scale = leadExponent - static_cast<std::int64_t>(kept - 1);
    char* end = buffer.data() + kept;
    *end++ = 'e';
    end = std::to_chars(end, buffer.data() + buffer.size(), scale).ptr;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer.data(), end, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        return leadExponent < 0 ? std::optional<double>(0.0) : std::nullopt;
    if (ec != std::errc() || std::isinf(value))
        return std::nullopt;
    if (value == 0.0)
        return 0.0;
    return negative ? -value : value;
}

// The prefixes stand only at the start: a sign before "&H" leaves a lone sign, which
// is no number and reads as 0, like any other sign not followed by digits.
template <typename Cursor> std::optional<double> readFrom(Cursor& cursor)
{
    if (cursor.peek() == '&') {
        cursor.advance();
        return readPrefixed(cursor);
    }
    bool negative = false;
    if (const char c = cursor.peek(); c == '+' || c == '-') {
        negative = c == '-';
        cursor.advance();
    }
    return readDecimal(cursor, negative);
}

} // namespace

// Flattened: each reading is one function with its cursor in registers, as when there
// was only the one.
[[gnu::flatten]] std::optional<double> readNumber(std::string_view text)
{
    Cursor<false> cursor(text);
    return readFrom(cursor);
}

[[gnu::flatten]] std::optional<double> readNumber(std::string_view text, std::size_t& length)
{
    Cursor<true> cursor(text);
    const std::optional<double> value = readFrom(cursor);
    length = cursor.lengthRead();
    return value;
}

std::optional<std::int16_t> readWholeNumber(std::string_view text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        return std::nullopt;
    // Round half to even without depending on the floating-point rounding mode;
    // value - floor(value) is exact for every double.
    double rounded = std::floor(*value);
    const double fraction = *value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::size_t numberLength(std::string_view text)
{
    std::size_t length = 0;
    (void)readNumber(text, length);
    return length;
}

} // namespace mnsx
