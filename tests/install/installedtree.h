#pragma once

// What the tests of the installed tree share: a real `cmake --install` of this build
// into a prefix of the test's own, and reading what it put there.

#include "tool.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mnsx::installtest {

// For a test that needs the tools, what is wrong when the first of them is not installed
// ("" when all are): scripts/setup installs every one, so a missing one is a fault of
// the machine the suite runs on, and fails rather than passing unseen.
QString missingTool(const QStringList& tools);

// Installs this build below prefix; the install's outcome.
e2e::ToolResult installBuild(const QString& prefix);

// A file's bytes; empty when it cannot be read.
QByteArray contents(const QString& path);

// The value of key in a key file's text (desktop entry, D-Bus service), raw.
QString keyValue(const QByteArray& keyFile, const QString& key);

// Whether the process has ended: gone, or a zombie whose parent has not reaped it yet.
bool processGone(qint64 pid);

} // namespace mnsx::installtest
