#include "amounttext.h"

namespace mnsx::convertcli {

namespace {

// Walks the text the way the number reader does, blanks skipped wherever they stand.
class Walk {
public:
    explicit Walk(std::string_view text) : m_text(text) {}
    char peek()
    {
        while (m_pos < m_text.size() && isSkipped(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }
    void advance() { ++m_pos; }
    std::size_t pos() const { return m_pos; }
    void rewind(std::size_t pos) { m_pos = pos; }
    std::string_view rest()
    {
        peek();
        return m_text.substr(m_pos);
    }

private:
    static bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

std::size_t skipWhile(Walk& walk, bool (*accepts)(char))
{
    std::size_t count = 0;
    while (accepts(walk.peek())) {
        walk.advance();
        ++count;
    }
    return count;
}

} // namespace

std::string_view unreadTail(std::string_view amount)
{
    Walk walk(amount);
    if (walk.peek() == '&') {
        walk.advance();
        const char kind = walk.peek();
        if (kind == 'H' || kind == 'h') {
            walk.advance();
            skipWhile(walk, isHexDigit);
        } else if (kind == 'O' || kind == 'o') {
            walk.advance();
            skipWhile(walk, isOctalDigit);
        }
        return walk.rest();
    }
    if (const char c = walk.peek(); c == '+' || c == '-')
        walk.advance();
    std::size_t digits = skipWhile(walk, isDigit);
    if (walk.peek() == '.') {
        walk.advance();
        digits += skipWhile(walk, isDigit);
    }
    if (digits == 0)
        return walk.rest();
    // An exponent letter counts only with digits after it (and its sign).
    const std::size_t beforeExponent = walk.pos();
    if (const char c = walk.peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        walk.advance();
        if (const char s = walk.peek(); s == '+' || s == '-')
            walk.advance();
        if (skipWhile(walk, isDigit) == 0)
            walk.rewind(beforeExponent);
    }
    return walk.rest();
}

} // namespace mnsx::convertcli
