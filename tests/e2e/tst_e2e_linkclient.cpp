// mnsx-link, the command-line client, against the real program on a private bus: what
// it prints and the exit status a script tells the cases apart by.

#include "appfolder.h"
#include "childprocess.h"
#include "converter.h"
#include "running.h"
#include "stage.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace mnsx::e2e;

namespace {
// The statuses mnsx-link documents in its manual.
constexpr int UsageError = 1;
// Also how an advise ends that loses its converter while it is running.
constexpr int NotRunning = 2;
// The item name is not one the converter knows; the same status for request, poke and advise.
constexpr int UnknownItem = 3;
// Covers three cases here: no session bus to connect to, a convert whose values the window does
// not take, and a convert that gave up because other clients kept changing the window.
constexpr int BusError = 4;
constexpr int OutputError = 5;

// Runs mnsx-link to its end in the stage's environment. With withBus false the session bus address
// is left out, which only noSessionBusEndsWithStatus4 asks for.
ToolResult linkClient(const Stage& stage, const QStringList& arguments, bool withBus = true)
{
    QProcessEnvironment environment = stage.environment(true);
    // Taken out of the local copy alone, so later calls on the same stage still find the bus.
    if (!withBus)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return runTool(linkClientPath(), arguments, environment);
}

// What `convert 1 1 2 AMOUNT` must print with the fixture catalogue: kilometres in metres.
QByteArray metresIn(int kilometres)
{
    // The line end is part of what is compared: 3 kilometres must give exactly "3000\n".
    return QByteArray::number(kilometres * 1000) + "\n";
}

// A convert call that did not print its own result either printed nothing and said why
// with status 4, or it is a fault.
QString convertFault(int exitCode, const QByteArray& out, const QByteArray& err, int kilometres)
{
    // All three must hold. For 3 kilometres, exit 0 with "4000\n" is a fault, since that is the
    // result of somebody else's amount, and so is the right result with anything on standard
    // error.
    if (exitCode == 0 && out == metresIn(kilometres) && err.isEmpty())
        return {};
    // Status 4 alone is not enough, because it also stands for other failures; the message must be
    // the one about other clients. An empty string means no fault, and callers test for that.
    if (exitCode == BusError && out.isEmpty() && err.contains("kept driving the converter"))
        return {};
    return QStringLiteral("convert 1 1 2 %1: exit %2, out \"%3\", err \"%4\"")
        .arg(kilometres)
        .arg(exitCode)
        .arg(QString::fromUtf8(out), QString::fromUtf8(err));
}

// `mnsx-link advise ITEM` running in the background, its lines collected in a file.
class AdviseRun {
public:
    bool start(const Stage& stage, const QString& item, QString* error)
    {
        // A QTemporaryFile has no name until it has been opened, and the name is what the child's
        // output is sent to below.
        m_out.open();
        ChildProcess::Launch launch;
        launch.program = linkClientPath();
        launch.arguments = {QStringLiteral("advise"), item};
        launch.environment = stage.environment(true);
        launch.outputFile = m_out.fileName();
        return m_process.start(launch, error);
    }
    // Reads the whole file afresh at each call, so the list only grows while the child runs. What
    // follows the last line end is dropped: "1000\n20" gives just "1000", and a half-written line
    // shows up once it is complete. An empty file splits into one empty string, so removeLast()
    // has something to remove and the list comes back empty.
    QStringList lines() const
    {
        QFile file(m_out.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast(); // after the last line end
        return lines;
    }
    ChildProcess& process() { return m_process; }

private:
    ChildProcess m_process;
    QTemporaryFile m_out;
};

// The advise gives no sign of being ready: change the amount until a line arrives.
bool waitUntilAdvising(const Stage& stage, const AdviseRun& advise)
{
    // Up to 100 pokes, 30 ms apart, so it gives up after some three seconds at the earliest.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Alternates 5 and 6, so that each poke differs from the one before and really changes the
        // result.
        const QString amount = QString::number(5 + attempt % 2);
        callLink(stage.bus(), QStringLiteral("Poke"), {QStringLiteral("SetAmt"), amount});
        QTest::qWait(30);
        if (!advise.lines().isEmpty())
            return true;
    }
    return false;
}
} // namespace

// One Stage serves all the cases, while init() starts a fresh converter for each case and data row
// that needs one, so every row begins from the fixture's state. A null m_run means that no
// converter is to be ended, and cleanup() goes by that.
class E2eLinkClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printsWhatItDid_data();
    void printsWhatItDid();
    void unknownItemEndsWithStatus3_data();
    void unknownItemEndsWithStatus3();
    void usageErrorsEndWithStatus1_data();
    void usageErrorsEndWithStatus1();
    void helpIsAManual();
    void adviseFollowsTheResultUntilInterrupted();
    void adviseEndsWithStatus2WhenTheConverterCloses();
    void convertPrintsOnlyItsOwnResult();
    void convertNeverPrintsAnotherClientsResult();
    void convertEndsWithStatus4ForWhatTheWindowDoesNotTake_data();
    void convertEndsWithStatus4ForWhatTheWindowDoesNotTake();
    void aFailedWriteEndsWithStatus5_data();
    void aFailedWriteEndsWithStatus5();
    void adviseStopsWhenItsOutputFails();
    void notRunningEndsWithStatus2_data();
    void notRunningEndsWithStatus2();
    void noSessionBusEndsWithStatus4();

private:
    std::unique_ptr<Stage> m_stage;
    // Declared after m_stage and so destroyed before it: a converter still there at the end goes
    // while its stage exists.
    std::unique_ptr<RunningConverter> m_run;
};

// A missing client or a stage that does not start fails here, and Qt Test then runs none of the
// cases, instead of failing each for the same reason.
void E2eLinkClient::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY2(QFile::exists(linkClientPath()), qPrintable(linkClientPath()));
    m_stage = std::make_unique<Stage>();
    QString why;
    QVERIFY2(m_stage->start(&why), qPrintable(why));
}

void E2eLinkClient::init()
{
    // The cases about a converter that is not there start none.
    const QByteArray name = QTest::currentTestFunction();
    // Goes by the start of the test function's name, so a new case that needs no converter must
    // begin with one of these or have its own added, and renaming one of these cases can change
    // what it runs against.
    if (name.startsWith("notRunning") || name.startsWith("noSessionBus") ||
        name.startsWith("usageErrors") || name.startsWith("help"))
        return;
    // The converter of the case before may still be leaving the bus; starting the next one only
    // when the link has no owner keeps the two from being mixed up.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    m_run = std::make_unique<RunningConverter>();
    QString why;
    QVERIFY2(m_run->start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
}

// Ends the converter and demands exit status 0, so each case that started one also checks that it
// closes properly afterwards. Nothing is done when init() started none or the case has already
// ended it.
void E2eLinkClient::cleanup()
{
    if (!m_run)
        return;
    const Exit exit = m_run->converter().terminate();
    // Before the check, because a failing QVERIFY2 returns at once and would leave the ended
    // converter in m_run for the next case.
    m_run.reset();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

// resultAfter is what ToAmt holds in the window afterwards, read over the link and not from the
// client. The fixture starts at 1 kilometre in metres, hence 1000 after a plain request; a poke of
// 2 makes it 2000, and a convert leaves its own values standing, as 90 minutes leave 1.5 hours.
void E2eLinkClient::printsWhatItDid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("resultAfter");

    QTest::newRow("request ToAmt")
        << QStringList{"request", "ToAmt"} << QByteArray("1000\n") << "1000";
    QTest::newRow("request tolabel, any case")
        << QStringList{"request", "tolabel"} << QByteArray("Metres\n") << "1000";
    QTest::newRow("poke SetAmt 2 prints nothing")
        << QStringList{"poke", "SetAmt", "2"} << QByteArray() << "2000";
    // The euro sign takes several bytes in UTF-8; the 3 before it must still count as the amount,
    // giving 3000.
    QTest::newRow("poke FromAmt in UTF-8")
        << QStringList{"poke", "FromAmt", "3 \u20ac"} << QByteArray() << "3000";
    QTest::newRow("convert 3 2 1 90: minutes to hours")
        << QStringList{"convert", "3", "2", "1", "90"} << QByteArray("1.5\n") << "1.5";
    QTest::newRow("convert 1 3 1 100000: centimetres to kilometres")
        << QStringList{"convert", "1", "3", "1", "100000"} << QByteArray("1\n") << "1";
    QTest::newRow("convert 4 1 2 2.5: a category outside ASCII")
        << QStringList{"convert", "4", "1", "2", "2.5"} << QByteArray("250\n") << "250";
}

void E2eLinkClient::printsWhatItDid()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(QString, resultAfter);

    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    QCOMPARE(result.out, output);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("ToAmt")), resultAfter);
}

// advise is among them because it must refuse the item and end, not wait for changes that can
// never come.
void E2eLinkClient::unknownItemEndsWithStatus3_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("request Nothing") << QStringList{"request", "Nothing"};
    QTest::newRow("poke Nothing 3") << QStringList{"poke", "Nothing", "3"};
    QTest::newRow("advise Nothing") << QStringList{"advise", "Nothing"};
}

// finished is checked before the exit code, which says nothing about a client that never ended.
// The message has to name the item that was asked for.
void E2eLinkClient::unknownItemEndsWithStatus3()
{
    QFETCH(QStringList, arguments);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == UnknownItem, qPrintable(result.describe()));
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains("Nothing"), result.err.constData());
}

// No converter runs during these rows, so status 1 instead of 2 also shows that the arguments are
// judged before the converter is looked for.
void E2eLinkClient::usageErrorsEndWithStatus1_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"execute", "x"};
    QTest::newRow("request without an item") << QStringList{"request"};
    QTest::newRow("convert with three values") << QStringList{"convert", "1", "1", "2"};
    QTest::newRow("poke with three values") << QStringList{"poke", "SetAmt", "1", "2"};
}

void E2eLinkClient::usageErrorsEndWithStatus1()
{
    QFETCH(QStringList, arguments);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == UsageError, qPrintable(result.describe()));
    QVERIFY2(result.err.contains("mnsx-link"), result.err.constData());
}

// Asking for help is a success and prints to standard output, and it works with no converter
// running.
void E2eLinkClient::helpIsAManual()
{
    const ToolResult result = linkClient(*m_stage, {QStringLiteral("--help")});
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    for (const char* part : {"request ITEM", "poke ITEM TEXT", "advise ITEM",
                             "convert CATEGORY FROM TO AMOUNT", "EXIT STATUS"})
        QVERIFY2(result.out.contains(part), part);
}

void E2eLinkClient::adviseFollowsTheResultUntilInterrupted()
{
    AdviseRun advise;
    QString why;
    QVERIFY2(advise.start(*m_stage, QStringLiteral("toamt"), &why), qPrintable(why));
    QVERIFY2(waitUntilAdvising(*m_stage, advise), "mnsx-link advise printed nothing");

    // waitUntilAdvising() has left lines of its own in the file; counting them first lets the
    // comparison below look only at what the three pokes add, 2 kilometres giving 2000 and so on.
    const qsizetype before = advise.lines().size();
    for (const char* amount : {"2", "3", "2.5"})
        callLink(m_stage->bus(), QStringLiteral("Poke"),
                 {QStringLiteral("SetAmt"), QLatin1String(amount)});
    QTRY_COMPARE_WITH_TIMEOUT(
        advise.lines().mid(before),
        (QStringList{QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("2500")}),
        5000);
    // Being ended from outside is the normal way out of an advise, so the status is 0.
    const Exit exit = advise.process().terminate(5000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eLinkClient::adviseEndsWithStatus2WhenTheConverterCloses()
{
    AdviseRun advise;
    QString why;
    QVERIFY2(advise.start(*m_stage, QStringLiteral("ToAmt"), &why), qPrintable(why));
    QVERIFY2(waitUntilAdvising(*m_stage, advise), "mnsx-link advise printed nothing");

    // Ended here and not in cleanup(), since the closing is what is tested. The reset below then
    // tells cleanup() that there is nothing left to end.
    const Exit closed = m_run->converter().terminate();
    QVERIFY2(closed.cleanWith(0), qPrintable(closed.describe()));
    m_run.reset();
    const Exit exit = advise.process().waitForExit(5000);
    QVERIFY2(exit.cleanWith(NotRunning), qPrintable(exit.describe()));
}

void E2eLinkClient::convertPrintsOnlyItsOwnResult()
{
    // Fifty calls at once, each with its own amount, all setting up the same window.
    constexpr int Calls = 50;
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> calls;
    // All are started before any is waited for; waiting inside this loop would run them one after
    // another, and they would never meet in the window.
    for (int i = 1; i <= Calls; ++i) {
        auto call = std::make_unique<QProcess>();
        call->setProcessEnvironment(m_stage->environment(true));
        call->start(linkClientPath(),
                    {QStringLiteral("convert"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("2"), QString::number(i)});
        calls.push_back(std::move(call));
    }
    QStringList faults;
    int printed = 0;
    for (int i = 1; i <= Calls; ++i) {
        // The call at index i - 1 was given amount i, so amount 1 belongs to index 0 and must
        // print 1000.
        QProcess& call = *calls[static_cast<std::size_t>(i - 1)];
        QVERIFY2(call.waitForFinished(60000), qPrintable(QString::number(i)));
        const QByteArray out = call.readAllStandardOutput();
        printed += call.exitCode() == 0 ? 1 : 0;
        if (const QString fault =
                convertFault(call.exitCode(), out, call.readAllStandardError(), i);
            !fault.isEmpty())
            faults << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    qInfo("%d of %d calls printed their result, the others gave up with status 4", printed, Calls);
    // Giving up is no fault for a single call, so without this the case would pass even if all
    // fifty gave up.
    QVERIFY(printed > 0);
}

void E2eLinkClient::convertNeverPrintsAnotherClientsResult()
{
    // Another client pokes amounts into the window all the while, from a thread of the
    // test's own, a poke every millisecond or so.
    std::atomic<bool> stop = false;
    std::atomic<int> pokes = 0;
    const QDBusConnection bus = m_stage->bus();
    // The thread uses this function's locals by reference and must be joined before they go. Until
    // then no QVERIFY may stand here: it returns on failure, and destroying a thread that is still
    // joinable ends the whole program. That is why faults are collected and checked after the
    // join.
    std::thread poker([&] {
        // A fixed seed gives the same row of amounts, 0 to 999999, in every run; only the timing
        // differs.
        std::minstd_rand random(7);
        while (!stop) {
            callLink(bus, QStringLiteral("Poke"),
                     {QStringLiteral("SetAmt"), QString::number(random() % 1000000)});
            ++pokes;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    QStringList faults;
    int printed = 0;
    constexpr int Calls = 40;
    for (int i = 1; i <= Calls; ++i) {
        const ToolResult result =
            linkClient(*m_stage, {QStringLiteral("convert"), QStringLiteral("1"),
                                  QStringLiteral("1"), QStringLiteral("2"), QString::number(i)});
        printed += result.ok() ? 1 : 0;
        // A call that did not finish is a fault whatever its exit code and output look like.
        if (const QString fault = convertFault(result.exitCode, result.out, result.err, i);
            !fault.isEmpty() || !result.finished)
            faults << fault + result.describe();
    }
    stop = true;
    poker.join();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    qInfo("%d of %d calls printed their result, the others gave up with status 4; %d pokes "
          "meanwhile",
          printed, Calls, pokes.load());
    // More pokes than calls, or there was too little interference for the case to prove anything.
    // The number printed is not checked, as every call may rightly give up under steady pokes.
    QVERIFY(pokes > Calls);
}

// Each message must quote the refused value as it was typed. 40000 is above 32767, the largest
// signed 16-bit number, and would turn into -25536 if it were cut down to that size. Positions
// count from 1, so 0 lies just below the list, and 1e999 overflows a double.
void E2eLinkClient::convertEndsWithStatus4ForWhatTheWindowDoesNotTake_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("a category beyond the catalogue")
        << QStringList{"9", "1", "2", "5"} << QByteArray("no category \"9\"");
    QTest::newRow("a category outside 16 bits")
        << QStringList{"40000", "1", "2", "5"} << QByteArray("no category \"40000\"");
    QTest::newRow("a source position beyond the list")
        << QStringList{"1", "4", "2", "5"} << QByteArray("no unit \"4\" to convert from");
    QTest::newRow("a target position of 0")
        << QStringList{"2", "1", "0", "5"} << QByteArray("no unit \"0\" to convert to");
    QTest::newRow("an amount beyond a double")
        << QStringList{"1", "1", "2", "1e999"} << QByteArray("amount \"1e999\"");
}

void E2eLinkClient::convertEndsWithStatus4ForWhatTheWindowDoesNotTake()
{
    QFETCH(QStringList, values);
    QFETCH(QByteArray, said);
    // The window's state before: category 1, units 1 and 2, amount 1; the result 1000.
    const ToolResult result = linkClient(*m_stage, QStringList{QStringLiteral("convert")} + values);
    QVERIFY2(result.finished && result.exitCode == BusError, qPrintable(result.describe()));
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains(said), qPrintable(result.describe()));
}

// The redirection is written as in a shell: writes to /dev/full fail with "No space left on
// device", and >&- starts the client with no standard output at all.
void E2eLinkClient::aFailedWriteEndsWithStatus5_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");
    const QByteArray full = "No space left on device";
    QTest::newRow("request to a full disk")
        << ">/dev/full" << QStringList{"request", "ToAmt"} << full;
    QTest::newRow("convert to a full disk")
        << ">/dev/full" << QStringList{"convert", "1", "1", "2", "3"} << full;
    QTest::newRow("--help to a full disk") << ">/dev/full" << QStringList{"--help"} << full;
    // The bus connection must not take the closed descriptor's place and get the result.
    QTest::newRow("request with standard output closed")
        << ">&-" << QStringList{"request", "ToAmt"} << QByteArray("Bad file descriptor");
}

// Only the printing fails, not the work: a convert of 3 kilometres has already set up the window,
// which then shows 3000, while the other rows leave the starting 1000.
void E2eLinkClient::aFailedWriteEndsWithStatus5()
{
    QFETCH(QString, redirection);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    const ToolResult result =
        runToolWithOutput(linkClientPath(), arguments, redirection, m_stage->environment(true));
    QVERIFY2(result.finished && result.exitCode == OutputError, qPrintable(result.describe()));
    QVERIFY2(result.err.contains("cannot write standard output: " + reason),
             qPrintable(result.describe()));
    // The window goes on answering, as it was.
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("ToAmt")),
             arguments.first() == QLatin1String("convert") ? QStringLiteral("3000")
                                                           : QStringLiteral("1000"));
}

// Starts the process directly, because AdviseRun would collect the output in a file that can be
// written. The client must notice the failure at the line concerned and end by itself; nobody
// terminates it here.
void E2eLinkClient::adviseStopsWhenItsOutputFails()
{
    ChildProcess advise;
    ChildProcess::Launch launch;
    launch.program = linkClientPath();
    launch.arguments = {QStringLiteral("advise"), QStringLiteral("ToAmt")};
    launch.environment = m_stage->environment(true);
    launch.outputFile = QStringLiteral("/dev/full");
    QString why;
    QVERIFY2(advise.start(launch, &why), qPrintable(why));
    // It stops at the first change it cannot print; changes before it listened go unseen.
    for (int attempt = 0; attempt < 100 && advise.isRunning(); ++attempt) {
        // 5 and 6 in turn, so that each poke brings a change to print.
        callLink(m_stage->bus(), QStringLiteral("Poke"),
                 {QStringLiteral("SetAmt"), QString::number(5 + attempt % 2)});
        QTest::qWait(30);
    }
    const Exit exit = advise.waitForExit(5000);
    QVERIFY2(exit.cleanWith(OutputError), qPrintable(exit.describe()));
}

// The same kinds of command that succeed in other cases, so the status can only come from the
// absent converter.
void E2eLinkClient::notRunningEndsWithStatus2_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("request ToAmt") << QStringList{"request", "ToAmt"};
    QTest::newRow("poke SetAmt 1") << QStringList{"poke", "SetAmt", "1"};
    QTest::newRow("convert 1 1 2 1") << QStringList{"convert", "1", "1", "2", "1"};
    QTest::newRow("advise ToAmt") << QStringList{"advise", "ToAmt"};
}

void E2eLinkClient::notRunningEndsWithStatus2()
{
    QFETCH(QStringList, arguments);
    // init() returns early for this case and skips its own wait, so a converter from an earlier
    // case could still answer without this one.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == NotRunning, qPrintable(result.describe()));
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains("not running"), result.err.constData());
}

// Status 4 and not 2: without a bus the client cannot tell whether a converter is running. The
// wording of the reason is left open, but there must be one.
void E2eLinkClient::noSessionBusEndsWithStatus4()
{
    const ToolResult result =
        linkClient(*m_stage, {QStringLiteral("request"), QStringLiteral("ToAmt")}, false);
    QVERIFY2(result.finished && result.exitCode == BusError, qPrintable(result.describe()));
    QVERIFY2(!result.err.isEmpty(), "no reason given");
}

QTEST_GUILESS_MAIN(E2eLinkClient)
#include "tst_e2e_linkclient.moc"
