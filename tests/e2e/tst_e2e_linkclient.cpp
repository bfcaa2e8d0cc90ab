// mnsx-link, the command-line client, against the real program on a private bus: what
// it prints and the exit status a script tells the cases apart by.

#include "appfolder.h"
#include "childprocess.h"
#include "converter.h"
#include "running.h"
#include "stage.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryFile>
#include <QTest>

using namespace mnsx::e2e;

namespace {
// The statuses mnsx-link documents in its manual.
constexpr int UsageError = 1;
// The bus answers, but no converter owns the link name on it. An advise also ends with this when
// its converter closes.
constexpr int NotRunning = 2;
constexpr int UnknownItem = 3;
// There is no bus to ask, so nothing can be said about the converter. This is kept apart from
// NotRunning.
constexpr int BusError = 4;

// Runs one command to its end and returns its output and exit status. With withBus false the
// address of the bus is taken out of this call's copy of the environment; the stage and later
// calls are not affected.
ToolResult linkClient(const Stage& stage, const QStringList& arguments, bool withBus = true)
{
    QProcessEnvironment environment = stage.environment(true);
    if (!withBus)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return runTool(linkClientPath(), arguments, environment);
}

// `mnsx-link advise ITEM` running in the background, its lines collected in a file.
class AdviseRun {
public:
    bool start(const Stage& stage, const QString& item, QString* error)
    {
        // The temporary file has no name until it is opened, and the child needs that name for its
        // output. The object stays open as long as the run lives, and the file is deleted with it.
        m_out.open();
        ChildProcess::Launch launch;
        launch.program = linkClientPath();
        launch.arguments = {QStringLiteral("advise"), item};
        launch.environment = stage.environment(true);
        launch.outputFile = m_out.fileName();
        return m_process.start(launch, error);
    }
    // Reads the file again from the start at every call, so it can be used while the client is
    // still writing. For "2000\n3000\n" the split gives three parts and the last, empty one is
    // removed. A line that is only half written is the last part too, and so is not reported
    // before its line end arrives. An empty file gives an empty list.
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
    // A hundred tries with 30 ms between them, so a client that never prints fails the case after
    // a little over three seconds instead of hanging it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Alternates between 5 and 6, so that every poke changes the amount and with it the
        // result. Repeating one amount might bring no new line.
        const QString amount = QString::number(5 + attempt % 2);
        callLink(stage.bus(), QStringLiteral("Poke"), {QStringLiteral("SetAmt"), amount});
        QTest::qWait(30);
        if (!advise.lines().isEmpty())
            return true;
    }
    return false;
}
} // namespace

// Runs the client as a script would and judges it by output, error text and exit status. The stage
// is shared by all cases; a converter is started only for the cases that need one.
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
    void notRunningEndsWithStatus2_data();
    void notRunningEndsWithStatus2();
    void noSessionBusEndsWithStatus4();

private:
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<RunningConverter> m_run;
};

void E2eLinkClient::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Checked before anything is started, so that a client that was not built is reported by its
    // path and not as a row of failed runs.
    QVERIFY2(QFile::exists(linkClientPath()), qPrintable(linkClientPath()));
    m_stage = std::make_unique<Stage>();
    QString why;
    QVERIFY2(m_stage->start(&why), qPrintable(why));
}

void E2eLinkClient::init()
{
    // The cases about a converter that is not there start none.
    const QByteArray name = QTest::currentTestFunction();
    // Decided by the name of the test function, not the data row. A new case that must find no
    // converter has to begin with one of these words, and a case that needs one must not, or it
    // will run without it.
    if (name.startsWith("notRunning") || name.startsWith("noSessionBus") ||
        name.startsWith("usageErrors") || name.startsWith("help"))
        return;
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    m_run = std::make_unique<RunningConverter>();
    QString why;
    QVERIFY2(m_run->start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
}

void E2eLinkClient::cleanup()
{
    // Empty for the cases that started no converter, and for the advise case that closes it
    // itself.
    if (!m_run)
        return;
    const Exit exit = m_run->converter().terminate();
    // Done before the check, which would otherwise return on a failure and leave the old object in
    // place.
    m_run.reset();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eLinkClient::printsWhatItDid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    // ToAmt after the command, read over the bus and not through the client. It proves that a
    // silent poke did arrive, and that convert works by setting the converter's own items.
    QTest::addColumn<QString>("resultAfter");

    QTest::newRow("request ToAmt")
        << QStringList{"request", "ToAmt"} << QByteArray("1000\n") << "1000";
    QTest::newRow("request tolabel, any case")
        << QStringList{"request", "tolabel"} << QByteArray("Metres\n") << "1000";
    QTest::newRow("poke SetAmt 2 prints nothing")
        << QStringList{"poke", "SetAmt", "2"} << QByteArray() << "2000";
    QTest::newRow("poke FromAmt in UTF-8")
        << QStringList{"poke", "FromAmt", "3 \u20ac"} << QByteArray() << "3000";
    // The values are category, from, to and amount: in Time, 90 of unit 2, Minutes, are 1.5 of
    // unit 1, Hours. The row below works the same way in Distance, where 100000 Centimetres are 1
    // Kilometres.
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

void E2eLinkClient::unknownItemEndsWithStatus3_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("request Nothing") << QStringList{"request", "Nothing"};
    QTest::newRow("poke Nothing 3") << QStringList{"poke", "Nothing", "3"};
    QTest::newRow("advise Nothing") << QStringList{"advise", "Nothing"};
}

// The error output must name the item, and the normal output must stay empty so that a script
// cannot take the message for a value. For advise this also means ending by itself rather than
// waiting for changes that never come.
void E2eLinkClient::unknownItemEndsWithStatus3()
{
    QFETCH(QStringList, arguments);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == UnknownItem, qPrintable(result.describe()));
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains("Nothing"), result.err.constData());
}

void E2eLinkClient::usageErrorsEndWithStatus1_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"execute", "x"};
    QTest::newRow("request without an item") << QStringList{"request"};
    QTest::newRow("convert with three values") << QStringList{"convert", "1", "1", "2"};
    QTest::newRow("poke with three values") << QStringList{"poke", "SetAmt", "1", "2"};
}

// No converter runs during these cases, so status 1 rather than 2 shows that the arguments are
// judged before the converter is looked for.
void E2eLinkClient::usageErrorsEndWithStatus1()
{
    QFETCH(QStringList, arguments);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == UsageError, qPrintable(result.describe()));
    QVERIFY2(result.err.contains("mnsx-link"), result.err.constData());
}

void E2eLinkClient::helpIsAManual()
{
    const ToolResult result = linkClient(*m_stage, {QStringLiteral("--help")});
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    // Only the forms of the commands and one heading are looked for, so the wording around them
    // may change freely. On a failure the missing part itself is the message.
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

    // The lines printed while waiting for the client are left out of the comparison below, as
    // their number depends on how soon it was ready.
    const qsizetype before = advise.lines().size();
    // The amounts are poked without a pause, yet each must give its own line in the right order.
    // The list is compared as a whole, so a missing, doubled or extra line fails: 2, 3 and 2.5
    // give 2000, 3000 and 2500.
    for (const char* amount : {"2", "3", "2.5"})
        callLink(m_stage->bus(), QStringLiteral("Poke"),
                 {QStringLiteral("SetAmt"), QLatin1String(amount)});
    QTRY_COMPARE_WITH_TIMEOUT(
        advise.lines().mid(before),
        (QStringList{QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("2500")}),
        5000);
    // Being interrupted is the normal way to end an advise, so the status must be 0 and not that
    // of an error.
    const Exit exit = advise.process().terminate(5000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void E2eLinkClient::adviseEndsWithStatus2WhenTheConverterCloses()
{
    AdviseRun advise;
    QString why;
    QVERIFY2(advise.start(*m_stage, QStringLiteral("ToAmt"), &why), qPrintable(why));
    // The client must be listening before the converter closes. Otherwise it could end with the
    // same status just because it found no converter when it started.
    QVERIFY2(waitUntilAdvising(*m_stage, advise), "mnsx-link advise printed nothing");

    const Exit closed = m_run->converter().terminate();
    QVERIFY2(closed.cleanWith(0), qPrintable(closed.describe()));
    // The converter is already closed, so cleanup() must find nothing left to end.
    m_run.reset();
    // Waits without sending the client anything: it has to notice by itself that the name has lost
    // its owner.
    const Exit exit = advise.process().waitForExit(5000);
    QVERIFY2(exit.cleanWith(NotRunning), qPrintable(exit.describe()));
}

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
    // init() skips its own wait for these cases, so the name of an earlier converter may still be
    // on the bus for a moment. A request sent then could fail in another way.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    const ToolResult result = linkClient(*m_stage, arguments);
    QVERIFY2(result.finished && result.exitCode == NotRunning, qPrintable(result.describe()));
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains("not running"), result.err.constData());
}

void E2eLinkClient::noSessionBusEndsWithStatus4()
{
    // The stage's bus is still running; only its address is withheld from the client. The text of
    // the error is left open, but there must be one.
    const ToolResult result =
        linkClient(*m_stage, {QStringLiteral("request"), QStringLiteral("ToAmt")}, false);
    QVERIFY2(result.finished && result.exitCode == BusError, qPrintable(result.describe()));
    QVERIFY2(!result.err.isEmpty(), "no reason given");
}

QTEST_GUILESS_MAIN(E2eLinkClient)
#include "tst_e2e_linkclient.moc"
