/*
 * Helpers that keep no state between calls and report failure in what they return: an error text,
 * a tool's outcome or an empty result.
 */
#include "installedtree.h"

#include "childprocess.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>

namespace mnsx::installtest {

QString missingTool(const QStringList& tools)
{
    for (const QString& tool : tools) {
        if (e2e::findProgram(tool).isEmpty())
            return tool + QStringLiteral(" is not installed (scripts/setup installs it)");
    }
    return {};
}

e2e::ToolResult installBuild(const QString& prefix)
{
    return e2e::runTool(QStringLiteral(MNSX_CMAKE_COMMAND),
                        {QStringLiteral("--install"), QStringLiteral(MNSX_BUILD_DIR),
                         QStringLiteral("--prefix"), prefix},
                        QProcessEnvironment::systemEnvironment(), {}, 120000);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString keyValue(const QByteArray& keyFile, const QString& key)
{
    // The first line that starts with the key and '=' wins, whatever group it stands in; with '='
    // in the comparison, Name does not match Name[de]=.
    for (const QString& line : QString::fromUtf8(keyFile).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) S ...": a zombie has ended, only its parent has not reaped it yet.
    const QByteArray text = stat.readAll();
    // The name may hold blanks and parentheses itself, so the last ')' ends it: in "7 (a) b) Z"
    // the state stands two characters after that one.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

} // namespace mnsx::installtest
