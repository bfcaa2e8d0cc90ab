// Any settings file, section, key and value through the profile writer and reader: a
// write changes only its key's line (or adds it, with its section where that is
// missing) and keeps every other byte, the written value reads back, and no other key
// of the file reads differently afterwards.
//
// Input: one byte of section length (0: the program's own "Options"), one byte of key
// length, one byte of value length, then the section, key and value bytes; the rest is
// the file.

#include "fuzzcheck.h"
#include "settings/profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t LargeBuffer = std::size_t{1} << 24;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A section the writer adds as "[name]" that the reader finds again by that name.
bool isReadableSection(std::string_view section)
{
    return !hasLineBreak(section) && trimmed(section) == section;
}

// A key the writer adds as "key=value" that the reader takes for that key: no "=" in
// it, no blanks around it, and not the start of a comment or of a section line.
bool isReadableKey(std::string_view key)
{
    return !hasLineBreak(key) && key.find('=') == std::string_view::npos && trimmed(key) == key &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

// What reading gives back for a written value: cut at its first line break, blanks
// around it dropped, and quotes that enclose all of it removed.
std::string expectedReading(std::string_view value)
{
    value = value.substr(0, std::min(value.find('\n'), value.find('\r')));
    value = trimmed(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::size_t lineBreaks(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool isFound(std::string_view content, std::string_view section, std::string_view key)
{
    // A stored value can equal any one default, never two different ones.
    using mnsx::profile::profileValue;
    return profileValue(content, section, key, "\x01", LargeBuffer) != "\x01" ||
           profileValue(content, section, key, "\x02", LargeBuffer) != "\x02";
}

// The names that stand before "=" and between "[" and "]" in the first lines of the
// file: the other keys and sections whose values must not change.
void collectNames(std::string_view content, std::vector<std::string>& sections,
                  std::vector<std::string>& keys)
{
    std::size_t begin = 0;
    for (int line = 0; line < 16 && begin < content.size(); ++line) {
        const std::size_t end = std::min(content.find('\n', begin), content.size());
        const std::string_view text = content.substr(begin, end - begin);
        const std::string_view bare = trimmed(text);
        if (!bare.empty() && bare.front() == '[' && bare.rfind(']') != std::string_view::npos)
            sections.emplace_back(trimmed(bare.substr(1, bare.rfind(']') - 1)));
        else if (const std::size_t equals = text.find('='); equals != std::string_view::npos)
            keys.emplace_back(trimmed(text.substr(0, equals)));
        begin = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t sectionLength = static_cast<unsigned char>(input[0]);
    const std::size_t keyLength = static_cast<unsigned char>(input[1]);
    const std::size_t valueLength = static_cast<unsigned char>(input[2]);
    input.remove_prefix(3);
    auto take = [&input](std::size_t length) {
        const std::string_view part = input.substr(0, std::min(length, input.size()));
        input.remove_prefix(part.size());
        return part;
    };
    const std::string_view takenSection = take(sectionLength);
    const std::string_view section = sectionLength == 0 ? "Options" : takenSection;
    const std::string_view key = take(keyLength);
    const std::string_view value = take(valueLength);
    const std::string_view content = input;

    const std::string out = mnsx::profile::withProfileValue(content, section, key, value);

    if (hasLineBreak(key) || hasLineBreak(section))
        return 0; // such a name is no line of the file's format; only a crash counts

    // Every byte of the old file is kept, but for one value within one line.
    std::size_t prefix = 0;
    while (prefix < content.size() && prefix < out.size() && content[prefix] == out[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < content.size() - prefix && suffix < out.size() - prefix &&
           content[content.size() - 1 - suffix] == out[out.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = content.substr(prefix, content.size() - prefix - suffix);
    const std::string_view added =
        std::string_view(out).substr(prefix, out.size() - prefix - suffix);
    FUZZ_CHECK(removed.find('\n') == std::string_view::npos);

    const std::size_t newLines = lineBreaks(out) - lineBreaks(content);
    FUZZ_CHECK(lineBreaks(out) >= lineBreaks(content));
    if (isFound(content, section, key)) {
        // The key's own line, changed in place.
        FUZZ_CHECK(newLines == 0);
        FUZZ_CHECK(added.find('\n') == std::string_view::npos);
    } else {
        // Nothing removed; the key's line added, perhaps with its section and with the
        // line ending that the last line lacked.
        FUZZ_CHECK(removed.empty());
        FUZZ_CHECK(newLines >= 1 && newLines <= 3);
    }

    // A key or section that the file's format cannot spell back (a "=" in the key,
    // blanks around a name) makes a line that reads as something else; the program's
    // own names are plain words.
    if (!isReadableKey(key) || !isReadableSection(section))
        return 0;
    FUZZ_CHECK(mnsx::profile::profileValue(out, section, key, "\x01", LargeBuffer) ==
               expectedReading(value));

    // Every other key reads as before.
    std::vector<std::string> sections{std::string(section), "Options"};
    std::vector<std::string> keys{"AutoRounding", "NeverRound"};
    collectNames(content, sections, keys);
    for (const std::string& otherSection : sections) {
        for (const std::string& otherKey : keys) {
            if (sameName(otherSection, section) && sameName(otherKey, key))
                continue;
            FUZZ_CHECK(
                mnsx::profile::profileValue(content, otherSection, otherKey, "\x01", LargeBuffer) ==
                mnsx::profile::profileValue(out, otherSection, otherKey, "\x01", LargeBuffer));
        }
    }
    return 0;
}
