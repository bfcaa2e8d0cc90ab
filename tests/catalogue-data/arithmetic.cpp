/*
 * Evaluates the text by recursive descent, computing in doubles while it reads instead of building
 * a tree. Each precedence level is a method that calls the next tighter one, from sums through
 * products and powers to signs and numbers, and a parenthesis leads back to sums. They share one
 * read position that only moves forward, and an empty optional from any level ends the evaluation.
 */
#include "arithmetic.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mnsx::test {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<double> parseAll()
    {
        std::optional<double> value = expression();
        skipBlanks();
        // The whole text must be used up: "2 3" stops after the 2 and is refused.
        if (!value || m_pos != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    // On a mismatch only blanks are consumed, so callers can try one operator after another.
    bool take(char c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<double> expression()
    {
        // Looping rather than recursing groups from the left: 8-3-2 is (8-3)-2 = 3.
        std::optional<double> value = term();
        while (value) {
            if (take('+')) {
                const std::optional<double> right = term();
                value = right ? std::optional(*value + *right) : std::nullopt;
            } else if (take('-')) {
                const std::optional<double> right = term();
                value = right ? std::optional(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> term()
    {
        std::optional<double> value = power();
        while (value) {
            if (take('*')) {
                const std::optional<double> right = power();
                value = right ? std::optional(*value * *right) : std::nullopt;
            } else if (take('/')) {
                const std::optional<double> right = power();
                value = right ? std::optional(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> power()
    {
        // The base is read with its sign, so -2^2 gives 4.
        const std::optional<double> base = unary();
        if (!base || !take('^')) {
            return base;
        }
        // Recursing here groups from the right: 2^3^2 is 2^9 = 512. A signed exponent such as 2^-1
        // works too.
        const std::optional<double> exponent = power();
        return exponent ? std::optional(std::pow(*base, *exponent)) : std::nullopt;
    }

    std::optional<double> unary()
    {
        if (take('-')) {
            const std::optional<double> value = unary();
            return value ? std::optional(-*value) : std::nullopt;
        }
        return primary();
    }

    std::optional<double> primary()
    {
        if (take('(')) {
            const std::optional<double> value = expression();
            return value && take(')') ? value : std::nullopt;
        }
        skipBlanks();
        double value = 0.0;
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        // from_chars skips no blanks itself, ignores the locale and accepts exponents such as
        // 1e-3. A number outside the range of a double comes back as an error.
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        if (error != std::errc() || end == first) {
            return std::nullopt;
        }
        m_pos += static_cast<std::size_t>(end - first);
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<double> evaluateArithmetic(std::string_view text)
{
    return Parser(text).parseAll();
}

} // namespace mnsx::test
