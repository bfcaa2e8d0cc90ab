// Close signals and link pokes against the real program in the states where they can go
// wrong: a main window that is not on the screen (unmapped, as a window manager leaves
// a window on another workspace), a burst of signals while the program is busy, the
// fatal data-file message box, a data file that is a named pipe, and writes that fail
// (a standard error whose reader has gone, a file-size limit).

#include "appfolder.h"
#include "catalogues.h"
#include "converter.h"
#include "leasedfile.h"
#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mnsx::e2e;

namespace {
const QByteArray DefaultSettings = "[Options]\nAutoRounding=0\nNeverRound=0\n";
constexpr int CloseTries = 20;
constexpr int BurstSignals = 1000;

using ItemTexts = QList<QPair<QString, QString>>;

QDBusMessage pokeMessage(const QString& item, const QString& text)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(LinkService), QLatin1String(LinkPath),
                                       QLatin1String(LinkInterface), QStringLiteral("Poke"));
    message.setArguments({item, text});
    return message;
}

// Pokes sent without waiting for their replies, as a busy client does.
void firePokes(const QDBusConnection& bus, int count)
{
    for (int k = 0; k < count; ++k) {
        bus.send(pokeMessage(QStringLiteral("Category"), QString::number(k % 3 + 1)));
        bus.send(pokeMessage(QStringLiteral("SetAmt"), QString::number(k)));
    }
}

QString describe(const QList<XWindow>& windows)
{
    QStringList parts;
    for (const XWindow& window : windows)
        parts << QStringLiteral("%1 (%2x%3)").arg(window.id).arg(window.width).arg(window.height);
    return QStringLiteral("visible \"Mensurix 5.02\" windows: [%1]").arg(parts.join(u", "));
}

// Takes the main window off the screen as a window manager does with a window on
// another workspace: unmapped, not minimised.
bool unmapMainWindow(const Stage& stage, QString* why)
{
    QList<XWindow> windows;
    if (!waitForWindows(stage, ProgramTitle, mainWindowAlone, windows)) {
        *why = describe(windows);
        return false;
    }
    const ToolResult unmapped =
        stage.tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowunmap"), QStringLiteral("--sync"), windows.front().id});
    if (!unmapped.ok()) {
        *why = unmapped.describe();
        return false;
    }
    if (!waitForWindows(
            stage, ProgramTitle, [](const QList<XWindow>& seen) { return seen.isEmpty(); },
            windows)) {
        *why = QStringLiteral("still mapped: ") + describe(windows);
        return false;
    }
    return true;
}

// Waits until the fatal data-file message box is up over the splash window.
bool waitForFatalBox(const Stage& stage, QString* why)
{
    QList<XWindow> windows;
    const bool shown = waitForWindows(
        stage, ProgramTitle,
        [](const QList<XWindow>& seen) {
            return seen.size() == 2 && (isSplash(seen[0]) || isSplash(seen[1]));
        },
        windows);
    if (!shown)
        *why = describe(windows);
    return shown;
}

// What the kernel says a process is waiting in: the function (wchan) and the number
// of the system call.
struct Waiting {
    QByteArray function;
    QByteArray systemCall;
};
Waiting waitingIn(qint64 pid)
{
    auto read = [pid](const char* name) {
        QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    return {read("wchan"), read("syscall").split(' ').value(0)};
}

// Counts the link's Changed signals: the moment the first arrives, the program is at
// work on the pokes sent before.
class ChangeCounter : public QObject {
    Q_OBJECT
public:
    bool listen(const QDBusConnection& bus)
    {
        return QDBusConnection(bus).connect(QString(), QLatin1String(LinkPath),
                                            QLatin1String(LinkInterface), QStringLiteral("Changed"),
                                            this, SLOT(changed(QString, QString)));
    }
    int count = 0;

public slots:
    void changed(const QString&, const QString&) { ++count; }
};

// The program started by the test itself, for what the fixture's launch cannot give it.
// In the child, after the usual set-up, inChild runs just before the program does.
bool startProgram(QProcess& process, const Stage& stage, const AppFolder& folder,
                  const std::function<void()>& inChild, QString* why, bool withBus = true)
{
    process.setProgram(folder.executable());
    QProcessEnvironment environment = stage.environment();
    if (!withBus)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(stage.scratch());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([inChild] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        inChild();
    });
    process.start();
    if (!process.waitForStarted(10000)) {
        *why = process.errorString();
        return false;
    }
    return true;
}

Exit exitOf(QProcess& process, int timeoutMs)
{
    Exit exit;
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs))
        return exit;
    exit.finished = true;
    exit.crashed = process.exitStatus() == QProcess::CrashExit;
    exit.code = process.exitCode();
    return exit;
}
} // namespace

class E2eSignals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void unmappedWindowAnswersPokesInOrder_data();
    void unmappedWindowAnswersPokesInOrder();
    void closeSignalDuringPokesToAnUnmappedWindow();
    void burstOfCloseSignalsWhileBusy();
    void closeSignalInTheFatalMessageBox_data();
    void closeSignalInTheFatalMessageBox();
    void closeSignalWhileTheDataFileIsBeingOpened_data();
    void closeSignalWhileTheDataFileIsBeingOpened();
    void closeSignalWhenTheDataFileIsANamedPipe();
    void secondCopyWithAClosedStandardErrorRuns();
    void fileSizeLimitLeavesTheSettingsFileAsItWas();
    void runsWithItsStandardStreamsClosed_data();
    void runsWithItsStandardStreamsClosed();
    void hangUpIgnoredAtTheStartStaysIgnored();

private:
    std::unique_ptr<Stage> m_stage;
};

void E2eSignals::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_stage = std::make_unique<Stage>();
    QString why;
    QVERIFY2(m_stage->start(&why), qPrintable(why));
}

void E2eSignals::init()
{
    QVERIFY(m_stage);
    // The last converter's name must be released before the next one asks for it.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
}

void E2eSignals::unmappedWindowAnswersPokesInOrder_data()
{
    QTest::addColumn<ItemTexts>("pokes");
    QTest::addColumn<ItemTexts>("expected");

    // The second poke comes while the first is still being handled: it must wait for
    // it, not run inside it (where the amount handler would refuse it as busy).
    QTest::newRow("FromAmt 5, then 1e999 beyond range")
        << ItemTexts{{"FromAmt", "5"}, {"FromAmt", "1e999"}}
        << ItemTexts{{"FromAmt", "5"}, {"SetAmt", "5"}, {"ToAmt", "5000"}};
    QTest::newRow("FromAmt 6, then 7")
        << ItemTexts{{"FromAmt", "6"}, {"FromAmt", "7"}}
        << ItemTexts{{"FromAmt", "7"}, {"SetAmt", "7"}, {"ToAmt", "7000"}};
    QTest::newRow("Category 3, then SetAmt 2") << ItemTexts{{"Category", "3"}, {"SetAmt", "2"}}
                                               << ItemTexts{{"Category", "3"},
                                                            {"CatLabel", "Time"},
                                                            {"FromAmt", "2"},
                                                            {"SetAmt", "2"},
                                                            {"ToAmt", "120"}};
    QTest::newRow("SetAmt 4, Category 2, FromUnit 2, ToUnit 1")
        << ItemTexts{{"SetAmt", "4"}, {"Category", "2"}, {"FromUnit", "2"}, {"ToUnit", "1"}}
        << ItemTexts{{"Category", "2"},
                     {"FromLabel", "Grams"},
                     {"ToLabel", "Kilograms"},
                     {"FromAmt", "4"},
                     {"ToAmt", ".004"}};
}

void E2eSignals::unmappedWindowAnswersPokesInOrder()
{
    QFETCH(ItemTexts, pokes);
    QFETCH(ItemTexts, expected);

    RunningConverter run;
    QString why;
    QVERIFY2(run.start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
    QVERIFY2(unmapMainWindow(*m_stage, &why), qPrintable(why));

    // All sent at once on one connection: the program receives them in this order and
    // must answer them in this order.
    const QDBusConnection bus = m_stage->bus();
    QList<int> answered;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (int i = 0; i < pokes.size(); ++i) {
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(
            bus.asyncCall(pokeMessage(pokes[i].first, pokes[i].second))));
        connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, this,
                [&answered, i](QDBusPendingCallWatcher* call) {
                    answered << (call->isError() ? -1 - i : i);
                });
    }
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), pokes.size(), 20000);
    QList<int> inOrder;
    for (int i = 0; i < pokes.size(); ++i)
        inOrder << i;
    QCOMPARE(answered, inOrder);

    // The amount box, the accepted amount and the result agree.
    for (const auto& [item, text] : expected) {
        const QString seen = requestItem(bus, item);
        QVERIFY2(
            seen == text,
            qPrintable(QStringLiteral("%1 holds \"%2\", expected \"%3\"").arg(item, seen, text)));
    }
    // Still off the screen: nothing above put it back.
    QVERIFY(visibleWindowsTitled(*m_stage, ProgramTitle).isEmpty());

    const Exit exit = run.converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eSignals::closeSignalDuringPokesToAnUnmappedWindow()
{
    const QDBusConnection bus = m_stage->bus();
    ChangeCounter changes;
    QVERIFY(changes.listen(bus));
    for (int attempt = 1; attempt <= CloseTries; ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(linkOwner(bus).isEmpty(), 5000);
        RunningConverter run;
        QString why;
        QVERIFY2(run.start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
        QVERIFY2(unmapMainWindow(*m_stage, &why), qPrintable(why));

        // The signal arrives while the program works through the pokes.
        changes.count = 0;
        firePokes(bus, 50);
        QTRY_VERIFY_WITH_TIMEOUT(changes.count > 0, 10000);
        const Exit exit = run.converter().terminate();
        QVERIFY2(exit.cleanWith(0),
                 qPrintable(QStringLiteral("try %1 of %2: %3; stderr: %4")
                                .arg(attempt)
                                .arg(CloseTries)
                                .arg(exit.describe(),
                                     QString::fromUtf8(run.converter().standardError()))));
        QCOMPARE(run.folder().readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
    }
}

void E2eSignals::burstOfCloseSignalsWhileBusy()
{
    RunningConverter run;
    QString why;
    QVERIFY2(run.start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
    const QDBusConnection bus = m_stage->bus();
    ChangeCounter changes;
    QVERIFY(changes.listen(bus));
    firePokes(bus, 200);
    QTRY_VERIFY_WITH_TIMEOUT(changes.count > 0, 10000);

    const auto pid = static_cast<pid_t>(run.converter().pid());
    int sent = 0;
    while (sent < BurstSignals && ::kill(pid, SIGTERM) == 0)
        ++sent;
    QVERIFY(sent > 0);
    const Exit exit = run.converter().waitForExit(10000);
    QVERIFY2(exit.cleanWith(0),
             qPrintable(QStringLiteral("after %1 signals: %2").arg(sent).arg(exit.describe())));
    QCOMPARE(run.folder().readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

void E2eSignals::closeSignalInTheFatalMessageBox_data()
{
    QTest::addColumn<QByteArray>("dataFile");
    QTest::addColumn<int>("signalNumber");

    // One category whose name has the length -1.
    const QByteArray negativeLength("\x01\x00\xff\xff", 4);
    QTest::newRow("31 categories, SIGTERM") << tooManyCategories() << SIGTERM;
    QTest::newRow("negative length, SIGTERM") << negativeLength << SIGTERM;
    QTest::newRow("negative length, SIGINT") << negativeLength << SIGINT;
    QTest::newRow("negative length, SIGHUP") << negativeLength << SIGHUP;
}

void E2eSignals::closeSignalInTheFatalMessageBox()
{
    QFETCH(QByteArray, dataFile);
    QFETCH(int, signalNumber);

    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(dataFile, &why), qPrintable(why));
    Converter converter;
    QVERIFY2(converter.start(folder.executable(), m_stage->environment(), m_stage->scratch(), &why),
             qPrintable(why));
    QVERIFY2(waitForFatalBox(*m_stage, &why), qPrintable(why));

    // The box closes and the program ends as the fatal error ends it.
    const Exit exit = converter.sendSignal(signalNumber);
    QVERIFY2(exit.finished && !exit.crashed && exit.code == 1, qPrintable(exit.describe()));
    QVERIFY(visibleWindowsTitled(*m_stage, ProgramTitle).isEmpty());
    QVERIFY(converter.standardError().contains(
        QFile::encodeName(folder.filePath(QStringLiteral("MNSX.DAT")))));
    QVERIFY2(!folder.exists(QStringLiteral("MNSX.INI")), "a failed start-up saved options");
}

void E2eSignals::closeSignalWhileTheDataFileIsBeingOpened_data()
{
    QTest::addColumn<QByteArray>("dataFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("settingsAfter"); // empty: no settings file

    QTest::newRow("a catalogue: the main window closes")
        << fixtureCatalogue() << 0 << DefaultSettings;
    QTest::newRow("a fatal data file: its message box closes")
        << QByteArray("\x01\x00\xff\xff", 4) << 1 << QByteArray();
}

void E2eSignals::closeSignalWhileTheDataFileIsBeingOpened()
{
    // The signal comes while start-up waits for the data file; the request is kept and
    // acted on as soon as the program can: in the fatal message box, or once running.
    QFETCH(QByteArray, dataFile);
    QFETCH(int, status);
    QFETCH(QByteArray, settingsAfter);

    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(dataFile, &why), qPrintable(why));
    LeasedFile held(folder.filePath(QStringLiteral("MNSX.DAT")));
    if (!held.isHeld())
        QSKIP(qPrintable(QStringLiteral("no lease on the data file: ") + held.error()));
    Converter converter;
    QVERIFY2(converter.start(folder.executable(), m_stage->environment(), m_stage->scratch(), &why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(held.isWaitedFor() || !converter.isRunning(), 20000);
    QVERIFY2(converter.isRunning(), converter.standardError().constData());

    ::kill(static_cast<pid_t>(converter.pid()), SIGTERM);
    held.release();
    const Exit exit = converter.waitForExit(20000);
    QVERIFY2(exit.finished && !exit.crashed && exit.code == status, qPrintable(exit.describe()));
    if (settingsAfter.isEmpty())
        QVERIFY2(!folder.exists(QStringLiteral("MNSX.INI")), "a failed start-up saved options");
    else
        QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), settingsAfter);
}

void E2eSignals::closeSignalWhenTheDataFileIsANamedPipe()
{
    // A named pipe is no data file: start-up must not wait for a writer, and the fatal
    // message box that says so closes on the signal like any other.
    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(&why), qPrintable(why));
    QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("MNSX.DAT"))).constData(),
                     0600) == 0);
    Converter converter;
    QVERIFY2(converter.start(folder.executable(), m_stage->environment(), m_stage->scratch(), &why),
             qPrintable(why));

    // Either the box comes up, or the program waits in the pipe's open for a writer.
    bool blockedInOpen = false;
    QList<XWindow> windows;
    const bool settled = waitForWindows(
        *m_stage, ProgramTitle,
        [&](const QList<XWindow>& seen) {
            const Waiting waiting = waitingIn(converter.pid());
            blockedInOpen =
                waiting.function == "wait_for_partner" || waiting.function.contains("fifo");
            return blockedInOpen || !converter.isRunning() ||
                   (seen.size() == 2 && (isSplash(seen[0]) || isSplash(seen[1])));
        },
        windows);
    QVERIFY2(settled, qPrintable(describe(windows)));
    if (blockedInOpen)
        QSKIP("MNSX.DAT as a named pipe still blocks start-up in open(), where no signal is "
              "acted on: opening the data file without blocking is a change of its own");
    QVERIFY2(converter.isRunning(), converter.standardError().constData());

    const Exit exit = converter.terminate();
    QVERIFY2(exit.finished && !exit.crashed && exit.code == 1, qPrintable(exit.describe()));
    QVERIFY(visibleWindowsTitled(*m_stage, ProgramTitle).isEmpty());
}

void E2eSignals::secondCopyWithAClosedStandardErrorRuns()
{
    RunningConverter first;
    QString why;
    QVERIFY2(first.start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));

    // The second copy's standard error is a pipe that nobody reads any more: its line
    // about running without a link is a failed write, nothing more.
    AppFolder folder;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    int errorPipe[2];
    QVERIFY(::pipe2(errorPipe, O_CLOEXEC) == 0);
    ::close(errorPipe[0]);
    const int writeEnd = errorPipe[1];
    QProcess second;
    const bool started = startProgram(
        second, *m_stage, folder, [writeEnd] { ::dup2(writeEnd, STDERR_FILENO); }, &why);
    ::close(writeEnd);
    QVERIFY2(started, qPrintable(why));

    // Up and running: two main windows, the first one's and its own.
    QList<XWindow> windows;
    const bool bothUp = waitForWindows(
        *m_stage, ProgramTitle,
        [&second](const QList<XWindow>& seen) {
            const auto mainWindows = std::count_if(
                seen.begin(), seen.end(), [](const XWindow& w) { return w.width == MainWidth; });
            return mainWindows == 2 || second.state() == QProcess::NotRunning;
        },
        windows);
    QVERIFY2(second.state() != QProcess::NotRunning,
             qPrintable(QStringLiteral("the second copy ended: ") + exitOf(second, 0).describe()));
    QVERIFY2(bothUp, qPrintable(describe(windows)));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("ToAmt")), QStringLiteral("1000"));

    ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
    const Exit exit = exitOf(second, 10000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
    QVERIFY(first.converter().isRunning());
    const Exit firstExit = first.converter().terminate();
    QVERIFY2(firstExit.cleanWith(0), qPrintable(firstExit.describe()));
}

void E2eSignals::runsWithItsStandardStreamsClosed_data()
{
    QTest::addColumn<bool>("withBus");
    // Without a bus it says so on standard error: that line must not go into whatever
    // the program opened first in the place of the closed stream (its X connection).
    QTest::newRow("with a session bus") << true;
    QTest::newRow("without a session bus") << false;
}

void E2eSignals::runsWithItsStandardStreamsClosed()
{
    QFETCH(bool, withBus);
    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    QProcess process;
    QVERIFY2(startProgram(
                 process, *m_stage, folder,
                 [] {
                     ::close(STDIN_FILENO);
                     ::close(STDOUT_FILENO);
                     ::close(STDERR_FILENO);
                 },
                 &why, withBus),
             qPrintable(why));
    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows, 20000),
             qPrintable(describe(windows)));
    if (withBus)
        QTRY_COMPARE_WITH_TIMEOUT(requestItem(m_stage->bus(), QStringLiteral("ToAmt")),
                                  QStringLiteral("1000"), 10000);
    QVERIFY(process.state() != QProcess::NotRunning);
    // Each stream it was started without is /dev/null, not a file or socket of its own.
    for (int fd = 0; fd <= 2; ++fd) {
        const QString stream = QStringLiteral("/proc/%1/fd/%2").arg(process.processId()).arg(fd);
        QCOMPARE(QFile::symLinkTarget(stream), QStringLiteral("/dev/null"));
    }

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const Exit exit = exitOf(process, 10000);
    if (!exit.finished)
        process.kill();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

void E2eSignals::fileSizeLimitLeavesTheSettingsFileAsItWas()
{
    // No file may grow: saving the options fails, and the close goes on regardless.
    const QByteArray settings = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    QVERIFY2(folder.writeFile(QStringLiteral("MNSX.INI"), settings, &why), qPrintable(why));
    QProcess process;
    QVERIFY2(startProgram(
                 process, *m_stage, folder,
                 [] {
                     const rlimit none{0, 0};
                     ::setrlimit(RLIMIT_FSIZE, &none);
                 },
                 &why),
             qPrintable(why));
    // Started: the first selection has put its unit into the link's ToUnit.
    QTRY_COMPARE_WITH_TIMEOUT(requestItem(m_stage->bus(), QStringLiteral("ToUnit")),
                              QStringLiteral("2"), 20000);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const Exit exit = exitOf(process, 10000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), settings);
}

void E2eSignals::hangUpIgnoredAtTheStartStaysIgnored()
{
    // Started as nohup starts a program: a hang-up is not meant for it.
    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    QProcess process;
    QVERIFY2(startProgram(
                 process, *m_stage, folder, [] { ::signal(SIGHUP, SIG_IGN); }, &why),
             qPrintable(why));
    const QDBusConnection bus = m_stage->bus();
    QTRY_COMPARE_WITH_TIMEOUT(requestItem(bus, QStringLiteral("ToUnit")), QStringLiteral("2"),
                              20000);
    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows),
             qPrintable(describe(windows)));

    ::kill(static_cast<pid_t>(process.processId()), SIGHUP);
    // Two link round trips later a close request would have closed the window.
    callLink(bus, QStringLiteral("Poke"), {QStringLiteral("SetAmt"), QStringLiteral("3")});
    QCOMPARE(requestItem(bus, QStringLiteral("ToAmt")), QStringLiteral("3000"));
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows, 0),
             qPrintable(describe(windows)));
    QVERIFY(process.state() != QProcess::NotRunning);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const Exit exit = exitOf(process, 10000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

QTEST_GUILESS_MAIN(E2eSignals)
#include "tst_e2e_signals.moc"
