#include "settings/options.h"

#include "conversion/numberreader.h"
#include "settings/profile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace mnsx {

namespace {

constexpr std::string_view Section = "Options";
constexpr std::string_view AutoRoundingKey = "AutoRounding";
constexpr std::string_view NeverRoundKey = "NeverRound";
constexpr std::size_t BufferSize = 10;

// The read as the profile function does it: a buffer of blanks, the value copied in
// and ended by a NUL, and the number reader stopping at that NUL. A NUL inside the
// stored value therefore ends the number there too.
bool readCheckState(std::string_view key, const std::string& iniPath)
{
    std::array<char, BufferSize> buffer;
    buffer.fill(' ');
    const std::string value =
        profile::getPrivateProfileString(Section, key, "0", BufferSize, iniPath);
    const std::size_t copied = std::min(value.size(), BufferSize - 1);
    std::copy_n(value.begin(), copied, buffer.begin());
    buffer[copied] = '\0';
    const std::string_view text(buffer.data(), std::string_view(buffer.data()).size());

    // A check state takes any non-zero number as set, as -1 is; a number too large to
    // read leaves the option off, as its failing assignment is skipped.
    const std::optional<double> number = readNumber(text);
    return number && *number != 0.0;
}

std::string_view checkStateText(bool checked)
{
    return checked ? "-1" : "0";
}

} // namespace

RoundingOptions loadOptions(const std::string& iniPath)
{
    RoundingOptions options;
    options.autoRounding = readCheckState(AutoRoundingKey, iniPath);
    options.neverRound = readCheckState(NeverRoundKey, iniPath);
    return options;
}

bool saveOptions(const std::string& iniPath, RoundingOptions options,
                 const profile::WriteRules& rules, std::string* refusal)
{
    // Both keys in one replacement, Auto Rounding first: a close cut short leaves the
    // old pair or the new one, never one of each.
    const std::array<profile::ProfileEntry, 2> entries{{
        {AutoRoundingKey, checkStateText(options.autoRounding)},
        {NeverRoundKey, checkStateText(options.neverRound)},
    }};
    return profile::writePrivateProfileStrings(Section, entries, iniPath, rules, refusal);
}

} // namespace mnsx
