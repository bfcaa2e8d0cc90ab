#pragma once

// Whole files for the settings tests: readFile from the shared helpers, and a write that
// stops the test at once, for the helpers of its own that lay files down.

#include "support/files.h"

#include <QByteArray>
#include <QString>

namespace mnsx::test {

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    if (!writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace mnsx::test
