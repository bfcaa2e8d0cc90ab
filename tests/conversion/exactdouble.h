#pragma once

#include <QByteArray>

#include <array>
#include <charconv>

namespace mnsx::test {

// The shortest text that reads back as exactly this double. QCOMPARE on doubles is fuzzy;
// comparing these texts compares the doubles bit for bit and prints them readably.
inline QByteArray exactText(double value)
{
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return QByteArray(buffer.data(), static_cast<int>(end - buffer.data()));
}

} // namespace mnsx::test
