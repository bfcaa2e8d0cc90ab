#pragma once

// The program's core speaks std::string and std::string_view; Qt Test compares and
// prints QByteArrays. These cross between the two without changing a byte.

#include <QByteArray>

#include <cstddef>
#include <string>
#include <string_view>

namespace mnsx::test {

inline std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// A literal's bytes, NULs included, without the terminating one.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

} // namespace mnsx::test
