#pragma once

#include <QByteArray>

#include <cstdint>
#include <string_view>

namespace mnsx::test {

// Builds data files field by field for the cases too big for a fixture.
class DatWriter {
public:
    DatWriter& number(int value)
    {
        const auto bits = static_cast<std::uint16_t>(value);
        m_bytes += static_cast<char>(bits & 0xFF);
        m_bytes += static_cast<char>(bits >> 8);
        return *this;
    }
    DatWriter& text(std::string_view text)
    {
        number(static_cast<int>(text.size()));
        m_bytes.append(text.data(), static_cast<qsizetype>(text.size()));
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace mnsx::test
