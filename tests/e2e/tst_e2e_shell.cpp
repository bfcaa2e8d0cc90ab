// The real program on a virtual display: what the window system sees of start-up and
// of the end, the data file and settings file beside the executable, and runs without
// a display or without a bus.

#include "appfolder.h"
#include "catalogues.h"
#include "converter.h"
#include "leasedfile.h"
#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <memory>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mnsx::e2e;

namespace {
const QByteArray DefaultSettings = "[Options]\nAutoRounding=0\nNeverRound=0\n";

// Time, from Minutes to Hours: one minute in hours shows which rendering the options
// chose.
void pokeMinuteToHours(const QDBusConnection& bus)
{
    for (const auto& [item, text] :
         {std::pair{"Category", "3"}, {"FromUnit", "2"}, {"ToUnit", "1"}})
        callLink(bus, QStringLiteral("Poke"), {QLatin1String(item), QLatin1String(text)});
}

// The window's pixels as the X server holds them.
QImage grab(const Stage& stage, const QString& id)
{
    const ToolResult shot = stage.tool(QStringLiteral("import"),
                                       {QStringLiteral("-window"), id, QStringLiteral("png:-")});
    return QImage::fromData(shot.out, "PNG");
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    }
    return count;
}

QString describe(const QList<XWindow>& windows)
{
    QStringList parts;
    for (const XWindow& window : windows)
        parts << QStringLiteral("%1 (%2x%3)").arg(window.id).arg(window.width).arg(window.height);
    return QStringLiteral("visible \"Mensurix 5.02\" windows: [%1]").arg(parts.join(u", "));
}
} // namespace

class E2eShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpLeavesTheMainWindowAlone();
    void splashIsUpAndPaintedWhileTheCatalogueLoads();
    void sigtermSavesTheOptionsAndEndsWithStatusZero();
    void sigtermSavesTheOptionsAndEndsWithStatusZero_data();
    void roundingMenuItemIsSavedAtTheEnd();
    void closeSignalWhileAModalWindowIsOpen_data();
    void closeSignalWhileAModalWindowIsOpen();
    void fatalDataFileEndsBeforeTheMainWindowIsSeen();
    void dataAndSettingsLiveBesideTheExecutable();
    void missingDataFileIsCreatedEmptyAndStartUpGoesOn();
    void runsOffscreenWithoutADisplay();
    void runsWithoutASessionBus();

private:
    // The program in a fresh folder on the fixture catalogue (and the settings file,
    // when given), started on the stage with its link answering; why says what failed.
    bool startFixture(const QByteArray& settings = {});
    // The program that folder holds, started on the stage from its scratch folder.
    bool startIn(const AppFolder& folder, Converter& converter, QString* why) const;

    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<RunningConverter> m_run;
    QString m_why;
};

void E2eShell::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // One display and bus for the cases that need both; a fresh program for each.
    m_stage = std::make_unique<Stage>();
    QVERIFY2(m_stage->start(&m_why), qPrintable(m_why));
}

void E2eShell::init()
{
    QVERIFY(m_stage);
    // The last case's program is gone from the bus and the screen before the next one
    // starts: several cases count the program's windows.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindowsTitled(*m_stage, ProgramTitle).isEmpty(), 5000);
}

void E2eShell::cleanup()
{
    // A case that failed half-way leaves its program running: end it here.
    m_run.reset();
}

bool E2eShell::startFixture(const QByteArray& settings)
{
    m_run = std::make_unique<RunningConverter>();
    return m_run->start(*m_stage, RunningConverter::fixture(settings), &m_why);
}

bool E2eShell::startIn(const AppFolder& folder, Converter& converter, QString* why) const
{
    return converter.start(folder.executable(), m_stage->environment(), m_stage->scratch(), why);
}

void E2eShell::startUpLeavesTheMainWindowAlone()
{
    QVERIFY2(startFixture(), qPrintable(m_why));

    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows),
             qPrintable(describe(windows)));
    QCOMPARE(windows.front().width, MainWidth);
    // The title a window manager shows is the UTF-8 one, with nothing appended.
    QCOMPARE(windowProperty(*m_stage, windows.front().id, QStringLiteral("_NET_WM_NAME")),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Mensurix 5.02\""));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("ToAmt")), QStringLiteral("1000"));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("FromAmt")), QStringLiteral("1"));
    QVERIFY(m_run->converter().isRunning());
}

void E2eShell::sigtermSavesTheOptionsAndEndsWithStatusZero_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("settingsBefore");
    QTest::addColumn<QString>("minuteInHours");
    QTest::addColumn<QByteArray>("settingsAfter");

    const QString full = QStringLiteral("1.66666666666667E-02");
    QTest::newRow("SIGTERM, no settings file: both off, written anyway")
        << SIGTERM << QByteArray() << full << DefaultSettings;
    QTest::newRow("SIGINT, no settings file") << SIGINT << QByteArray() << full << DefaultSettings;
    QTest::newRow("SIGHUP, no settings file") << SIGHUP << QByteArray() << full << DefaultSettings;
    QTest::newRow("SIGTERM, AutoRounding=-1 is read, used and written back")
        << SIGTERM << QByteArray("[Options]\nAutoRounding=-1\nNeverRound=0\n")
        << QStringLiteral(".0167") << QByteArray("[Options]\nAutoRounding=-1\nNeverRound=0\n");
    QTest::newRow("SIGTERM, NeverRound=-1 wins over AutoRounding=-1")
        << SIGTERM << QByteArray("[Options]\nAutoRounding=-1\nNeverRound=-1\n") << full
        << QByteArray("[Options]\nAutoRounding=-1\nNeverRound=-1\n");
}

void E2eShell::sigtermSavesTheOptionsAndEndsWithStatusZero()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, settingsBefore);
    QFETCH(QString, minuteInHours);
    QFETCH(QByteArray, settingsAfter);

    QVERIFY2(startFixture(settingsBefore), qPrintable(m_why));

    const QDBusConnection bus = m_stage->bus();
    pokeMinuteToHours(bus);
    QCOMPARE(requestItem(bus, QStringLiteral("ToAmt")), minuteInHours);

    const Exit exit = m_run->converter().sendSignal(signalNumber);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(m_run->folder().readFile(QStringLiteral("MNSX.INI")), settingsAfter);
}

void E2eShell::roundingMenuItemIsSavedAtTheEnd()
{
    QVERIFY2(startFixture(), qPrintable(m_why));
    const QDBusConnection bus = m_stage->bus();
    pokeMinuteToHours(bus);
    QCOMPARE(requestItem(bus, QStringLiteral("ToAmt")), QStringLiteral("1.66666666666667E-02"));

    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows),
             qPrintable(describe(windows)));
    QVERIFY(focusWindow(*m_stage, windows.front().id));
    // Optio&ns opens on its first item, Auto Rounding; Return ticks it.
    QVERIFY(pressKeys(*m_stage, {QStringLiteral("alt+n")}));
    QVERIFY2(waitForMenu(*m_stage), "the Options menu never opened");
    QVERIFY(pressKeys(*m_stage, {QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(requestItem(bus, QStringLiteral("ToAmt")), QStringLiteral(".0167"),
                              5000);

    const Exit exit = m_run->converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(m_run->folder().readFile(QStringLiteral("MNSX.INI")),
             QByteArray("[Options]\nAutoRounding=-1\nNeverRound=0\n"));
}

void E2eShell::splashIsUpAndPaintedWhileTheCatalogueLoads()
{
    // The data file is held by a lease: opening it waits until the test lets go, as on
    // a slow file server, and the test looks at the screen in the meantime.
    QString why;
    AppFolder folder;
    QVERIFY2(folder.installProgram(&why), qPrintable(why));
    const QString data = folder.filePath(QStringLiteral("MNSX.DAT"));
    QVERIFY(folder.writeFile(QStringLiteral("MNSX.DAT"), fixtureCatalogue(), &why));
    LeasedFile lease(data);
    if (!lease.isHeld())
        QSKIP(qPrintable("no lease on the data file: " + lease.error()));
    Converter converter;
    QVERIFY2(startIn(folder, converter, &why), qPrintable(why));

    QList<XWindow> windows;
    QVERIFY2(waitForWindows(
                 *m_stage, ProgramTitle,
                 [](const QList<XWindow>& seen) { return seen.size() == 1 && isSplash(seen[0]); },
                 windows),
             qPrintable(describe(windows)));
    // Painted before the read began: the blue text on the light grey ground.
    const QString splash = windows.front().id;
    QImage picture;
    QElapsedTimer waited;
    waited.start();
    do {
        picture = grab(*m_stage, splash);
    } while (pixelsOf(picture, qRgb(0, 0, 255)) < 50 && waited.elapsed() < 5000);
    QCOMPARE(picture.size(), QSize(SplashWidth, SplashHeight));
    QVERIFY2(pixelsOf(picture, qRgb(0, 0, 255)) >= 50, "no blue text on the splash window");
    QVERIFY(pixelsOf(picture, qRgb(192, 192, 192)) > SplashWidth * SplashHeight / 2);
    // Still loading once the program waits on the file, and the main window not on the
    // screen.
    QTRY_VERIFY_WITH_TIMEOUT(lease.isWaitedFor(), 5000);
    windows = visibleWindowsTitled(*m_stage, ProgramTitle);
    QVERIFY2(windows.size() == 1 && isSplash(windows.front()), qPrintable(describe(windows)));
    QVERIFY(!converter.standardError().contains("link"));

    lease.release();
    QVERIFY2(converter.waitUntilLinked(m_stage->bus(), &why), qPrintable(why));
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowMapped, windows),
             qPrintable(describe(windows)));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("CatLabel")), QStringLiteral("Distance"));
    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eShell::closeSignalWhileAModalWindowIsOpen_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("modalTitle");
    QTest::addColumn<int>("windowsWithThatTitle");

    // Optio&ns and What's &New? share N: Alt alone opens the menu bar on Edit, Left
    // wraps round to What's New?, Return runs it.
    QTest::newRow("What's New") << QStringList{QStringLiteral("alt"), QStringLiteral("Left"),
                                               QStringLiteral("Return")}
                                << QStringLiteral("What's New for Mensurix 5.01") << 1;
    QTest::newRow("About message") << QStringList{QStringLiteral("alt+a")} << ProgramTitle << 2;
}

void E2eShell::closeSignalWhileAModalWindowIsOpen()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, modalTitle);
    QFETCH(int, windowsWithThatTitle);

    QVERIFY2(startFixture(), qPrintable(m_why));
    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowAlone, windows),
             qPrintable(describe(windows)));
    QVERIFY(focusWindow(*m_stage, windows.front().id));
    // The program takes its keys in order: each reaches the menu bar or the menu that
    // the one before left open.
    QVERIFY(pressKeys(*m_stage, keys));
    QVERIFY2(waitForWindows(
                 *m_stage, modalTitle,
                 [&](const QList<XWindow>& seen) { return seen.size() == windowsWithThatTitle; },
                 windows),
             qPrintable(describe(windows)));

    // A logout does not wait for the user to close a dialog: nothing may be lost.
    const Exit exit = m_run->converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(m_run->folder().readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

void E2eShell::fatalDataFileEndsBeforeTheMainWindowIsSeen()
{
    QString why;
    AppFolder folder;
    QVERIFY2(folder.installProgram(tooManyCategories(), &why), qPrintable(why));
    Converter converter;
    QVERIFY2(startIn(folder, converter, &why), qPrintable(why));

    // The message box comes up over the splash window, which is still on the screen;
    // the main window must be nowhere, now or at any poll before.
    bool mainWindowSeen = false;
    QList<XWindow> windows;
    const bool boxShown = waitForWindows(
        *m_stage, ProgramTitle,
        [&](const QList<XWindow>& seen) {
            for (const XWindow& window : seen)
                mainWindowSeen = mainWindowSeen || window.width == MainWidth;
            return seen.size() == 2 && (isSplash(seen[0]) || isSplash(seen[1]));
        },
        windows);
    QVERIFY2(boxShown, qPrintable(describe(windows)));
    QVERIFY2(!mainWindowSeen, "the main window was mapped before the fatal message");
    QVERIFY(converter.isRunning()); // the message waits for the user

    const XWindow box = isSplash(windows[0]) ? windows[1] : windows[0];
    const QString type = windowProperty(*m_stage, box.id, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    QVERIFY2(type.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(type));
    QVERIFY(focusWindow(*m_stage, box.id));
    QVERIFY(pressKeys(*m_stage, {QStringLiteral("Return")}));

    const Exit exit = converter.waitForExit(10000);
    QVERIFY2(exit.finished && !exit.crashed && exit.code != 0, qPrintable(exit.describe()));
    const QString complaint = QString::fromUtf8(converter.standardError());
    QVERIFY2(complaint.contains(folder.filePath(QStringLiteral("MNSX.DAT"))) &&
                 complaint.contains(QLatin1String("31")),
             qPrintable(complaint));
    QVERIFY2(!folder.exists(QStringLiteral("MNSX.INI")), "a failed start-up saved options");
}

void E2eShell::dataAndSettingsLiveBesideTheExecutable()
{
    // The current folder holds a fatal data file: reading it there would end start-up.
    QString why;
    AppFolder elsewhere;
    QVERIFY2(elsewhere.writeFile(QStringLiteral("MNSX.DAT"), tooManyCategories(), &why),
             qPrintable(why));
    AppFolder folder;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    Converter converter;
    QVERIFY2(converter.start(folder.executable(), m_stage->environment(), elsewhere.path(), &why),
             qPrintable(why));
    QVERIFY2(converter.waitUntilLinked(m_stage->bus(), &why), qPrintable(why));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("CatLabel")), QStringLiteral("Distance"));

    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
    QVERIFY(!elsewhere.exists(QStringLiteral("MNSX.INI")));
    QCOMPARE(elsewhere.readFile(QStringLiteral("MNSX.DAT")), tooManyCategories());
}

void E2eShell::missingDataFileIsCreatedEmptyAndStartUpGoesOn()
{
    QString why;
    AppFolder folder;
    QVERIFY2(folder.installProgram(&why), qPrintable(why));
    Converter converter;
    QVERIFY2(startIn(folder, converter, &why), qPrintable(why));
    QVERIFY2(converter.waitUntilLinked(m_stage->bus(), &why), qPrintable(why));

    QList<XWindow> windows;
    QVERIFY2(waitForWindows(*m_stage, ProgramTitle, mainWindowMapped, windows),
             qPrintable(describe(windows)));
    QVERIFY(folder.exists(QStringLiteral("MNSX.DAT")));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.DAT")), QByteArray());
    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eShell::runsOffscreenWithoutADisplay()
{
    Stage stage;
    QString why;
    QVERIFY2(stage.start({.display = false, .bus = true}, &why), qPrintable(why));
    RunningConverter::Setup setup = RunningConverter::fixture();
    setup.offscreen = true;
    RunningConverter run;
    QVERIFY2(run.start(stage, setup, &why), qPrintable(why));
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("ToAmt")), QStringLiteral("1000"));
    callLink(stage.bus(), QStringLiteral("Poke"), {QStringLiteral("SetAmt"), QStringLiteral("7")});
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("ToAmt")), QStringLiteral("7000"));

    const Exit exit = run.converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(run.folder().readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

void E2eShell::runsWithoutASessionBus()
{
    // Offscreen, so that nothing can start a bus on the display's behalf.
    Stage stage;
    QString why;
    QVERIFY2(stage.start({.display = false, .bus = false}, &why), qPrintable(why));
    AppFolder folder;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    Converter converter;
    QVERIFY2(converter.start(folder.executable(), stage.environment(true), stage.scratch(), &why),
             qPrintable(why));
    QVERIFY2(converter.waitForMessage("running without a link", &why), qPrintable(why));
    QVERIFY(converter.isRunning());

    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(folder.readFile(QStringLiteral("MNSX.INI")), DefaultSettings);
}

QTEST_GUILESS_MAIN(E2eShell)
#include "tst_e2e_shell.moc"
