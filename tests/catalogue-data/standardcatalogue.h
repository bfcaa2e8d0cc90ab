#pragma once

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"
#include "catalogue/windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <string>

#include <unistd.h>

namespace mnsx::test {

// Where the build puts the tool and the compiled standard catalogue, and where the
// catalogue's sources live.
inline QString binDir()
{
    return QStringLiteral(MNSX_BIN_DIR);
}
inline QString toolPath()
{
    return binDir() + QStringLiteral("/mnsx-dat");
}
inline QString standardDatPath()
{
    return binDir() + QStringLiteral("/MNSX.DAT");
}
inline QString dataDir()
{
    return QStringLiteral(MNSX_DATA_DIR);
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data file as the program loads it; nullptr when it cannot be read or is refused.
inline std::unique_ptr<Catalogue> loadCatalogueBytes(const QByteArray& bytes)
{
    auto catalogue = std::make_unique<Catalogue>();
    const auto span = std::as_bytes(std::span(bytes.constData(), bytes.size()));
    return readCatalogue(span, *catalogue).ok ? std::move(catalogue) : nullptr;
}

inline std::unique_ptr<Catalogue> loadStandardCatalogue()
{
    const QByteArray bytes = readAll(standardDatPath());
    return bytes.isEmpty() ? nullptr : loadCatalogueBytes(bytes);
}

// One run of a built program, with what it wrote and its exit status.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// With outputFile, standard output goes there instead of a pipe; "-" closes it.
inline ProgramRun runProgram(const QString& program, const QStringList& args,
                             const QString& outputFile = {}, int timeoutMs = 30000)
{
    QProcess process;
    if (outputFile == QLatin1String("-"))
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    else if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, args);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        run.err = program.toUtf8() + " did not finish normally";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Catalogue texts are Windows-1252; the sources and the test's messages are UTF-8.
inline QString shown(const std::string& bytes)
{
    return QString::fromStdString(windows1252ToUtf8(bytes));
}

} // namespace mnsx::test
