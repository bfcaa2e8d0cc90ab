/*
 * Translates one field of the catalogue source between its UTF-8 form and the data file's
 * Windows-1252 bytes. fieldFromBytes works byte by byte and escapes what a line cannot show, while
 * bytesFromField converts the literal text between escapes in whole runs. The two must stay in
 * step: an escape that one writes has to be known to the other, or a dumped catalogue no longer
 * compiles.
 */
#include "sourcefields.h"

#include "catalogue/windows1252.h"

#include <array>

namespace mnsx::dat {

namespace {

constexpr std::array<unsigned char, 5> UndefinedBytes = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool needsHexEscape(unsigned char byte)
{
    if (byte < 0x20 || byte == 0x7F) {
        return true;
    }
    for (unsigned char undefined : UndefinedBytes) {
        if (byte == undefined) {
            return true;
        }
    }
    return false;
}

// Writes two digits even for small values, because the reading side takes exactly two: byte 0x07
// becomes \x07.
void appendHex(std::string& out, unsigned char byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

// Takes lower case too, for escapes typed by hand, and gives -1 for any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Literal text of a field, converted as a whole; a character that comes back
// different from the round trip has no Windows-1252 form (or is malformed UTF-8).
bool appendLiteral(std::string& out, std::string_view utf8, std::string& error)
{
    // A run is empty between two adjacent escapes and where a field starts or ends with one.
    if (utf8.empty()) {
        return true;
    }
    const std::string bytes = utf8ToWindows1252(utf8);
    if (windows1252ToUtf8(bytes) != utf8) {
        error = "\"" + std::string(utf8) +
                "\" holds a character that Windows-1252 cannot hold (or is not UTF-8)";
        return false;
    }
    out += bytes;
    return true;
}

} // namespace

std::string fieldFromBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only the outermost bytes count: two blanks before "a" become \x20, a plain blank and
        // "a", since the escape already shields the second blank.
        const bool atEnd = i == 0 || i + 1 == bytes.size();
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (needsHexEscape(byte) || (byte == ' ' && atEnd)) {
            appendHex(out, byte);
        } else {
            // Windows-1252 has one byte a character, so a byte can be converted without its
            // neighbours.
            out += windows1252ToUtf8(bytes.substr(i, 1));
        }
    }
    return out;
}

std::optional<std::string> bytesFromField(std::string_view field, std::string& error)
{
    std::string out;
    // Start of the plain text not yet copied to out; the run reaches from here to i.
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < field.size()) {
        // A backslash byte never occurs inside a longer UTF-8 character, so this scan by bytes
        // cannot split one.
        if (field[i] != '\\') {
            ++i;
            continue;
        }
        if (!appendLiteral(out, field.substr(literalStart, i - literalStart), error)) {
            return std::nullopt;
        }
        // A zero stands for a backslash with nothing after it and gets its own message in the
        // default case.
        const char kind = i + 1 < field.size() ? field[i + 1] : '\0';
        std::size_t length = 2;
        switch (kind) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            const int high = i + 2 < field.size() ? hexValue(field[i + 2]) : -1;
            const int low = i + 3 < field.size() ? hexValue(field[i + 3]) : -1;
            if (high < 0 || low < 0) {
                error = "\\x must be followed by two hexadecimal digits";
                return std::nullopt;
            }
            // \xE9 gives 14 * 16 + 9 = 233. The byte goes in directly, past the UTF-8 conversion,
            // so bytes without a character can be written this way.
            out += static_cast<char>(high * 16 + low);
            length = 4;
            break;
        }
        default:
            error = kind == '\0' ? std::string("a lone \\ ends the field (write \\\\ for one)")
                                 : "unknown escape \\" + std::string(1, kind) +
                                       " (known: \\\\ \\t \\n \\r \\xHH)";
            return std::nullopt;
        }
        i += length;
        literalStart = i;
    }
    // The run after the last escape, or the whole field when it has none.
    if (!appendLiteral(out, field.substr(literalStart), error)) {
        return std::nullopt;
    }
    return out;
}

} // namespace mnsx::dat
