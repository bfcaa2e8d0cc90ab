/*
 * Runs mnsx-convert as a child process and hands its exit status and both outputs back to a test.
 * The caller's input goes in whole, then the channel is closed, the end awaited and the outputs
 * collected. A child that does not start in time leaves the result at its defaults, exit code -1
 * and not finished. The catalogue the tests convert over is built here too, as a plain table.
 */
#include "convertrun.h"

#include <QFile>
#include <QProcess>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace mnsx::converttest {

QString Run::describe() const
{
    return QStringLiteral("finished %1, exit %2, out \"%3\", err \"%4\"")
        .arg(finished)
        .arg(exitCode)
        .arg(QString::fromUtf8(out), QString::fromUtf8(err));
}

QString builtProgram()
{
    return QStringLiteral(MNSX_BIN_DIR "/mnsx-convert");
}

Run runConvert(const QStringList& arguments, const QByteArray& input, const QString& program,
               const Streams& streams)
{
    QProcess process;
    // After the fork, before the program starts: only what a child may call there.
    process.setChildProcessModifier([&streams] {
        // Closing wins over a path; with neither, the pipe from QProcess stays.
        auto place = [](int fd, const QByteArray& path, bool closed, int mode) {
            if (closed) {
                ::close(fd);
            } else if (!path.isEmpty()) {
                const int opened = ::open(path.constData(), mode);
                // If fd was free, open may return fd itself, and closing it then would undo the
                // redirection.
                if (opened >= 0 && opened != fd) {
                    ::dup2(opened, fd);
                    ::close(opened);
                }
            }
        };
        place(0, streams.inputPath, streams.closedInput, O_RDONLY);
        place(1, streams.outputPath, streams.closedOutput, O_WRONLY);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    // The child sees the end of its input here; a batch would otherwise wait for more until the
    // timeout.
    process.closeWriteChannel();
    run.finished =
        process.waitForFinished(streams.timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    // The second wait lets the killed child end before its outputs are read; finished stays false.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool copyProgram(const QString& path)
{
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    return QFile::copy(builtProgram(), path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

test::CatalogueTable namedCatalogue()
{
    return {
        {"&Distance",
         {{"Metre", "1"},
          {"Kilometre (km)", ".001"},
          {"Foot (ft)", "3.2808398950131233"},
          {"Foot (US survey)", "3.2808333333333333"},
          {"Mile", ".0006213711922373339"},
          {"@ Mile (Roman)", ".0006756756756756757"},
          {"\xC5ngstr\xF6m", "1E10"}}},
        {"A&rea",
         {{"Square metre", "1"}, {"Square foot", "10.763910416709722"}, {"Hectare", ".0001"}}},
        {"&Weight", {{"Kilogram", "1"}, {"Megagram (Mg)", ".001"}, {"Milligram (mg)", "1000000"}}},
        {"Pre&ssure", {{"Pascal", "1"}, {"Pound per square inch (psi)", ".00014503773773020923"}}},
        {"&Power", {{"Watt", "1"}}},
        {"&Empty", {}},
        {"&Temp", {{"Celsius", ""}, {"Fahrenheit", ""}, {"Kelvin", ""}, {"Rankine", ""}}},
        {"&Broken", {{"Zero", "0"}, {"One", "1"}}},
    };
}

} // namespace mnsx::converttest
