#pragma once

// Whole files in and out for the settings tests: what a test lays down before the code
// under test reads it, and what that code left behind.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace mnsx::test {

// "<unreadable>" when the file cannot be read, so that a comparison fails readably.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace mnsx::test
