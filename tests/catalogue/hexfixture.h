#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <cstddef>
#include <span>

namespace mnsx::test {

// The catalogue fixtures are written as text so that a reader can check them field by
// field: hexadecimal bytes, "quoted" ASCII runs, and # comments to the end of a line.
inline QByteArray decodeHexFixture(const QByteArray& text)
{
    QByteArray bytes;
    int i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (c == '"') {
            const int close = text.indexOf('"', i + 1);
            bytes += text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (QChar::isSpace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            bytes += QByteArray::fromHex(text.mid(i, 2));
            i += 2;
        }
    }
    return bytes;
}

inline QByteArray hexFixture(const QString& name)
{
    QFile file(QStringLiteral(MNSX_TEST_DATA "/catalogue/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    }
    return decodeHexFixture(file.readAll());
}

inline std::span<const std::byte> asBytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::byte*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace mnsx::test
