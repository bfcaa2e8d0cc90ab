// The desktop search service as a desktop meets it: a real `cmake --install` into a
// scratch prefix, and a private session bus whose only service folder is that prefix's.
// gdbus calls it as GNOME Shell does and dbus-send as KRunner does; the bus starts it
// from nothing, it opens the installed window (offscreen) at a result through the link,
// it keeps answering whatever the terms, and it ends when idle and starts again.

#include "childprocess.h"
#include "converter.h"
#include "installedtree.h"
#include "stage.h"
#include "support/datafile.h"
#include "tool.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

using namespace mnsx::e2e;
using namespace mnsx::installtest;

namespace {

// These names are used twice: to address the calls, and in installedFiles_data as the values the
// installed files must hold. A rename on one side alone therefore shows up as a failure.
const QString BusName = QStringLiteral("org.mensurix.MNSX50.SearchProvider");
const QString ShellPath = QStringLiteral("/org/mensurix/MNSX50/SearchProvider");
const QString ShellInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString RunnerPath = QStringLiteral("/org/mensurix/MNSX50/Runner");
const QString RunnerInterface = QStringLiteral("org.kde.krunner1");
// Short, so that a test sees the service end; the variable is the documented way.
constexpr int IdleSeconds = 3;

// A GVariant text's string list: ['a', 'b'] as {a, b}.
QStringList quotedStrings(const QByteArray& text)
{
    QStringList strings;
    // Between the quotes come either characters other than a quote or backslash, or a backslash
    // with the character after it, so an escaped quote does not end the string. The backslashes
    // stay in the capture. "(['4:1:3:70'],)" gives {"4:1:3:70"}, and an empty array gives an empty
    // list.
    static const QRegularExpression Quoted(QStringLiteral("'((?:[^'\\\\]|\\\\.)*)'"));
    for (const QRegularExpressionMatch& match : Quoted.globalMatch(QString::fromUtf8(text)))
        strings << match.captured(1);
    return strings;
}

// gdbus's words for a call of the method of the interface at path.
QStringList gdbusCall(const QString& path, const QString& method, const QStringList& arguments)
{
    // The object path decides the interface: a path other than ShellPath is called through
    // KRunner's.
    const QString interface = path == ShellPath ? ShellInterface : RunnerInterface;
    return QStringList{QStringLiteral("call"),          QStringLiteral("--session"),
                       QStringLiteral("--dest"),        BusName,
                       QStringLiteral("--object-path"), path,
                       QStringLiteral("--method"),      interface + u'.' + method} +
           arguments;
}

// Finds the value of a key in the printed metas, where a variant stands in angle brackets: from
// 'name': <'180.34 Centimetre [cm]'> it returns the text inside the inner quotes. The first meta
// holding the key wins, and a missing key gives an empty string. The key goes into the pattern
// unescaped, so it must be plain letters.
QString metaValue(const QByteArray& metas, const QString& key)
{
    const QRegularExpression value(QStringLiteral("'%1': <'((?:[^'\\\\]|\\\\.)*)'>").arg(key));
    return value.match(QString::fromUtf8(metas)).captured(1);
}

} // namespace

// Installs the build once into a scratch prefix, then gives each test, and each data row, a fresh
// session bus that can start the installed service. The tests speak to the service through gdbus,
// dbus-send or QtDBus, and ask the bus who owns a name to learn whether the service or the window
// is running. The installation and the home folder are shared by the tests, so a test that changes
// a file there has to put it back. cleanup kills whatever still owns the two names before it drops
// the bus.
class SearchProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installedFiles_data();
    void installedFiles();
    void metainfoProvidesTheService();
    void startedFromNothing();
    void shellResults_data();
    void shellResults();
    void runnerMatches();
    void activateResultOpensTheWindow_data();
    void activateResultOpensTheWindow();
    void launchSearchStartsTheWindow();
    void hostileTermsLeaveOtherCallersTheirAnswers();
    void fiftyCallersAtOnce();
    void readsItsFilesAgainWhenTheyChange();
    void endsWhenIdleAndStartsAgain();

private:
    QString installed(const QString& relative) const { return m_prefix + u'/' + relative; }
    ToolResult gdbus(const QString& path, const QString& method, const QStringList& arguments,
                     int timeoutMs = 20000) const;
    // KRunner's client: dbus-send, each argument with its type ("string:...").
    ToolResult dbusSend(const QString& method, const QStringList& arguments = {}) const;
    // The process that owns the name on the test's bus, or -1 when there is none.
    qint64 ownerPid(const QString& name) const;
    QString request(const QString& item) const;
    bool waitForToAmt(const QString& expected, QString* seen) const;

    // The name of the first result for the terms, or a text saying why there was none.
    QString firstName(const QString& terms) const;

    QTemporaryDir m_root;
    // Set in initTestCase to a folder within m_root, with which it is removed.
    QString m_prefix;
    QTemporaryDir m_home; // the session's home, where an installed program keeps its options
    // Made anew by init and dropped by cleanup, so it is null outside a test.
    std::unique_ptr<Stage> m_stage;
};

void SearchProvider::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    const QString missing = missingTool({"gdbus", "dbus-send", "dbus-daemon", "man"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_root.isValid());
    // The space, the apostrophes and the dollar sign are deliberate: a path written into a service
    // file without proper quoting would break at one of them, and the bus could not start the
    // program.
    m_prefix = m_root.filePath(QStringLiteral("pre fix 'q' $x"));
    const ToolResult install = installBuild(m_prefix);
    QVERIFY2(install.ok(), qPrintable(install.describe()));
}

void SearchProvider::init()
{
    // Each test its own bus: nothing runs on it until a client asks.
    m_stage = std::make_unique<Stage>();
    Stage::Parts parts;
    // No display is started; the window runs on Qt's offscreen platform, set below for the
    // programs the bus starts.
    parts.display = false;
    parts.serviceFolder = installed(QStringLiteral("share/dbus-1/services"));
    parts.serviceEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // C.UTF-8 keeps the point as decimal separator and still carries text such as the degree sign.
    parts.serviceEnvironment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    parts.serviceEnvironment.insert(QStringLiteral("MNSX_SEARCH_PROVIDER_IDLE_SECONDS"),
                                    QString::number(IdleSeconds));
    // Both variables point into m_home, so the user's own options are neither read nor changed.
    // The options file is then config/mensurix/MNSX.INI below it, the path
    // readsItsFilesAgainWhenTheyChange writes.
    parts.serviceEnvironment.insert(QStringLiteral("HOME"), m_home.path());
    parts.serviceEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                    m_home.filePath(QStringLiteral("config")));
    QString error;
    QVERIFY2(m_stage->start(parts, &error), qPrintable(error));
}

void SearchProvider::cleanup()
{
    // What the bus started must not outlive the test, passed or not.
    for (const QString& name : {BusName, QString::fromLatin1(LinkService)}) {
        // The test for pid > 0 matters: ownerPid gives -1 for a name without an owner, and
        // kill(-1) would signal every process the user is allowed to signal.
        if (const qint64 pid = ownerPid(name); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // The bus goes last, because finding the processes above needs it.
    m_stage.reset();
}

ToolResult SearchProvider::gdbus(const QString& path, const QString& method,
                                 const QStringList& arguments, int timeoutMs) const
{
    // The stage's environment leads gdbus to the private bus and not to the user's own session.
    return runTool(QStringLiteral("gdbus"), gdbusCall(path, method, arguments),
                   m_stage->environment(), {}, timeoutMs);
}

ToolResult SearchProvider::dbusSend(const QString& method, const QStringList& arguments) const
{
    // With --print-reply dbus-send waits for the answer and prints it, and an error reply makes it
    // fail; without it the call would be sent and forgotten.
    return runTool(QStringLiteral("dbus-send"),
                   QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=") + BusName, RunnerPath,
                               RunnerInterface + u'.' + method} +
                       arguments,
                   m_stage->environment(), {}, 20000);
}

qint64 SearchProvider::ownerPid(const QString& name) const
{
    if (!m_stage)
        return -1;
    // The question goes to the bus itself and not to the service, so asking does not start it.
    // That is what lets the tests check that something is not running. A name without an owner
    // brings an error reply, turned into -1.
    const QDBusReply<uint> pid = m_stage->bus().interface()->servicePid(name);
    return pid.isValid() ? qint64(pid.value()) : -1;
}

QString SearchProvider::request(const QString& item) const
{
    return requestItem(m_stage->bus(), item);
}

bool SearchProvider::waitForToAmt(const QString& expected, QString* seen) const
{
    // Asks about every 50 ms for up to 20 seconds, as the window needs time to start and take its
    // values. The last answer stays in *seen, so a caller can name it when the wait fails.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        *seen = request(QStringLiteral("ToAmt"));
        if (*seen == expected)
            return true;
        QThread::msleep(50);
    }
    return false;
}

void SearchProvider::installedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString shell = QStringLiteral(
        "share/gnome-shell/search-providers/org.mensurix.MNSX50.search-provider.ini");
    const QString runner = QStringLiteral("share/krunner/dbusplugins/org.mensurix.MNSX50.desktop");
    const QString service =
        QStringLiteral("share/dbus-1/services/org.mensurix.MNSX50.SearchProvider.service");
    QTest::newRow("shell: desktop id") << shell << "DesktopId"
                                       << "org.mensurix.MNSX50.desktop";
    QTest::newRow("shell: bus name") << shell << "BusName" << BusName;
    QTest::newRow("shell: object") << shell << "ObjectPath" << ShellPath;
    QTest::newRow("shell: version") << shell << "Version"
                                    << "2";
    QTest::newRow("runner: D-Bus plugin") << runner << "X-Plasma-API"
                                          << "DBus";
    QTest::newRow("runner: service") << runner << "X-Plasma-DBusRunner-Service" << BusName;
    QTest::newRow("runner: object") << runner << "X-Plasma-DBusRunner-Path" << RunnerPath;
    QTest::newRow("runner: name") << runner << "Name"
                                  << "Mensurix";
    QTest::newRow("runner: icon") << runner << "Icon"
                                  << "org.mensurix.MNSX50";
    // The bus looks up a service by this name, so it has to be the one the clients call or nothing
    // would be started.
    QTest::newRow("service: name") << service << "Name" << BusName;
}

void SearchProvider::installedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray text = contents(installed(file));
    // An absent or empty file is reported by its path here, and not as a wrong value of some key
    // below.
    QVERIFY2(!text.isEmpty(), qPrintable(file));
    QCOMPARE(keyValue(text, key), value);
}

void SearchProvider::metainfoProvidesTheService()
{
    const QByteArray metainfo =
        contents(installed(QStringLiteral("share/metainfo/org.mensurix.MNSX50.metainfo.xml")));
    QVERIFY(metainfo.contains("<dbus type=\"user\">org.mensurix.MNSX50.SearchProvider</dbus>"));
}

void SearchProvider::startedFromNothing()
{
    // Nobody owns the name yet, so an answer to the next call proves that the bus started the
    // service for it.
    QCOMPARE(ownerPid(BusName), -1);
    const ToolResult first = gdbus(ShellPath, QStringLiteral("GetInitialResultSet"),
                                   {QStringLiteral("['70', 'kg', 'in', 'lb']")});
    QVERIFY2(first.ok(), qPrintable(first.describe() + m_stage->logs()));
    // An identifier is category, unit from, unit to and amount, joined by colons: category 4, unit
    // 1 (kilogram), unit 3 (pound), 70.
    QCOMPARE(quotedStrings(first.out), QStringList{QStringLiteral("4:1:3:70")});
    // The service the bus started is the installed one, under libexec, as its service
    // file's Exec names it through the quotes a shell would need.
    const qint64 pid = ownerPid(BusName);
    QVERIFY(pid > 0);
    // /proc/PID/exe is a link to the running binary. Both sides are made canonical, so a link
    // somewhere in the path of the temporary folder makes no difference.
    QCOMPARE(
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
        QFileInfo(installed(QStringLiteral("libexec/mnsx-search-provider"))).canonicalFilePath());
    // The window is left alone until a result is opened.
    QCOMPARE(ownerPid(QString::fromLatin1(LinkService)), -1);
}

void SearchProvider::shellResults_data()
{
    QTest::addColumn<QString>("terms"); // as gdbus reads a string list
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("clipboard");
    // (350 - 32) * 5 / 9 is 176.6667 at four decimals. The name carries the result, the
    // description the question, and the clipboard the bare number.
    QTest::newRow("350F in C") << "['350F', 'in', 'C']"
                               << "7:2:1:350"
                               << "176.6667 Celsius [\u00B0C]"
                               << "350 Fahrenheit [\u00B0F] \u2014 Temp"
                               << "176.6667";
    QTest::newRow("70 kg in lb") << "['70', 'kg', 'in', 'lb']"
                                 << "4:1:3:70"
                                 << "154.3236 Pound [lb]"
                                 << "70 Kilogram [kg] \u2014 Weight"
                                 << "154.3236";
    // 5 * 12 + 11 is 71 inches, and 71 * 2.54 is 180.34. The identifier therefore starts from unit
    // 5, the inch, and keeps a single amount.
    QTest::newRow("5 ft 11 in to cm: the sum in inches") << "['5', 'ft', '11', 'in', 'to', 'cm']"
                                                         << "1:5:3:71"
                                                         << "180.34 Centimetre [cm]"
                                                         << "71 Inch [in] \u2014 Distance"
                                                         << "180.34";
    // No target is named, so the first result must choose one itself: the mile, with 5 / 1.609344
    // = 3.1069.
    QTest::newRow("5 km: what users convert it to") << "['5', 'km']"
                                                    << "1:2:8:5"
                                                    << "3.1069 Mile [mi]"
                                                    << "5 Kilometre [km] \u2014 Distance"
                                                    << "3.1069";
    // The amount is cut to 15 significant digits, 1.23456789012346, and the identifier carries
    // that shortened form, while the result is still rounded to four decimals.
    QTest::newRow("an amount the window reads in full precision")
        << "['1.23456789012345678', 'm', 'to', 'ft']"
        << "1:1:6:1.23456789012346"
        << "4.0504 Foot [ft]"
        << "1.23456789012346 Metre [m] \u2014 Distance"
        << "4.0504";
}

void SearchProvider::shellResults()
{
    QFETCH(QString, terms);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, clipboard);
    const ToolResult results = gdbus(ShellPath, QStringLiteral("GetInitialResultSet"), {terms});
    QVERIFY2(results.ok(), qPrintable(results.describe()));
    const QStringList ids = quotedStrings(results.out);
    // Between one and five results are accepted, but the best reading has to come first.
    QVERIFY2(!ids.isEmpty() && ids.size() <= 5, results.out.constData());
    QCOMPARE(ids.front(), id);
    // A subsearch narrows nothing that the terms do not: the same answer.
    const ToolResult sub = gdbus(ShellPath, QStringLiteral("GetSubsearchResultSet"),
                                 {QStringLiteral("['1:1:2:1']"), terms});
    // The earlier result passed in, 1:1:2:1, has nothing to do with the terms; an equal answer
    // shows that the terms alone decide.
    QVERIFY2(sub.ok(), qPrintable(sub.describe()));
    QCOMPARE(quotedStrings(sub.out), ids);

    // The metas are asked for with the identifier alone, without the terms, so it has to hold
    // everything needed to rebuild the texts.
    const ToolResult metas =
        gdbus(ShellPath, QStringLiteral("GetResultMetas"), {QStringLiteral("['%1']").arg(id)});
    QVERIFY2(metas.ok(), qPrintable(metas.describe()));
    QCOMPARE(metaValue(metas.out, QStringLiteral("id")), id);
    QCOMPARE(metaValue(metas.out, QStringLiteral("name")), name);
    QCOMPARE(metaValue(metas.out, QStringLiteral("description")), description);
    QCOMPARE(metaValue(metas.out, QStringLiteral("clipboardText")), clipboard);
}

void SearchProvider::runnerMatches()
{
    // KRunner's client: dbus-send, the whole line as one string.
    const ToolResult match = dbusSend(QStringLiteral("Match"), {QStringLiteral("string:100 C F")});
    QVERIFY2(match.ok(), qPrintable(match.describe()));
    const QString said = QString::fromUtf8(match.out);
    // The temperature reading first, the coulomb's after it.
    const qsizetype temperature = said.indexOf(QStringLiteral("\"7:1:2:100\""));
    // "100 C F" can be read in two categories, 7 and 26, and both readings must be offered.
    const qsizetype charge = said.indexOf(QStringLiteral("\"26:1:14:100\""));
    // indexOf gives -1 for a text that is absent. Requiring temperature > 0 first means that the
    // second comparison also fails when the charge is missing.
    QVERIFY2(temperature > 0 && charge > temperature, qPrintable(said));
    // 100 * 9 / 5 + 32 is 212.
    QVERIFY2(said.contains(QStringLiteral("\"212 Fahrenheit [\u00B0F]\"")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("\"subtext\"")) &&
                 said.contains(QStringLiteral("\"100 Celsius [\u00B0C] \u2014 Temp\"")),
             qPrintable(said));
    const ToolResult actions = dbusSend(QStringLiteral("Actions"));
    QVERIFY2(actions.ok(), qPrintable(actions.describe()));
    // This is how dbus-send prints an empty array, so the line break and the three spaces are part
    // of what is compared.
    QVERIFY2(actions.out.contains("array [\n   ]"), actions.out.constData());
}

void SearchProvider::activateResultOpensTheWindow_data()
{
    QTest::addColumn<bool>("runner");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("items"); // Category, FromUnit, ToUnit, SetAmt
    QTest::addColumn<QString>("toAmt");
    // The identifier split at its colons gives the four items the window must show: 7:2:1:350 is
    // Category 7, FromUnit 2, ToUnit 1 and SetAmt 350.
    QTest::newRow("ActivateResult")
        << false << "7:2:1:350" << QStringList{"7", "2", "1", "350"} << "176.6667";
    QTest::newRow("Run, an amount in parts")
        << true << "1:5:3:71" << QStringList{"1", "5", "3", "71"} << "180.34";
}

void SearchProvider::activateResultOpensTheWindow()
{
    QFETCH(bool, runner);
    QFETCH(QString, id);
    QFETCH(QStringList, items);
    QFETCH(QString, toAmt);
    QCOMPARE(ownerPid(QString::fromLatin1(LinkService)), -1);
    // Run takes the identifier and an action, empty here; ActivateResult takes the identifier, the
    // terms and a timestamp. The term 'x' matches nothing in the row, so the window has to be
    // filled from the identifier.
    const ToolResult open =
        runner ? dbusSend(QStringLiteral("Run"),
                          {QStringLiteral("string:") + id, QStringLiteral("string:")})
               : gdbus(ShellPath, QStringLiteral("ActivateResult"),
                       {id, QStringLiteral("['x']"), QStringLiteral("0")});
    QVERIFY2(open.ok(), qPrintable(open.describe()));
    QString seen;
    // The result is waited for first because the window starts in its own time; the four items
    // after it are read once, with no further wait.
    QVERIFY2(waitForToAmt(toAmt, &seen),
             qPrintable(QStringLiteral("ToAmt %1; %2").arg(seen, m_stage->logs())));
    const QStringList names{"Category", "FromUnit", "ToUnit", "SetAmt"};
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(request(names[i]), items[i]);
    // The window started is the installed one.
    const qint64 window = ownerPid(QString::fromLatin1(LinkService));
    // The running binary is compared with the file under lib/mensurix, so a copy from the build
    // folder or the system would not pass.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(window)).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("lib/mensurix/mnsx50"))).canonicalFilePath());
}

void SearchProvider::launchSearchStartsTheWindow()
{
    QCOMPARE(ownerPid(QString::fromLatin1(LinkService)), -1);
    // The terms 70 kg are passed along, but the checks below expect the window in its starting
    // state, with neither the weight category nor the amount 70.
    const ToolResult launch = gdbus(ShellPath, QStringLiteral("LaunchSearch"),
                                    {QStringLiteral("['70', 'kg']"), QStringLiteral("0")});
    QVERIFY2(launch.ok(), qPrintable(launch.describe()));
    // The window as it starts: category 1, metres to kilometres, the amount 1.
    QString seen;
    // 1 metre is .001 kilometres; the window writes it without a leading zero.
    QVERIFY2(waitForToAmt(QStringLiteral(".001"), &seen),
             qPrintable(QStringLiteral("ToAmt %1; %2").arg(seen, m_stage->logs())));
    QCOMPARE(request(QStringLiteral("Category")), QStringLiteral("1"));
    QCOMPARE(request(QStringLiteral("SetAmt")), QStringLiteral("1"));
}

void SearchProvider::hostileTermsLeaveOtherCallersTheirAnswers()
{
    // Calls a desktop could make, however odd; each gets results or none, and the
    // service answers an ordinary query right after each.
    QDBusConnection bus = m_stage->bus();
    // These calls go through QtDBus and not gdbus, because Linux limits the length of a single
    // command line argument to far less than a megabyte. A failed call does not throw but comes
    // back as an error message, hence the checks of the reply's type.
    auto call = [&](const QStringList& terms) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            BusName, ShellPath, ShellInterface, QStringLiteral("GetInitialResultSet"));
        message << terms;
        return bus.call(message, QDBus::Block, 20000);
    };
    // A 1 followed by 1,048,576 letters m: an amount with an absurd unit in one term. The second
    // row takes the digit off with mid(1) and sends the letters as a unit of their own.
    const QString megabyte = QStringLiteral("1") + QString(1 << 20, u'm');
    const QStringList manyTerms(10000, QStringLiteral("5"));
    const std::vector<std::pair<const char*, QStringList>> hostile = {
        {"a 1 MB term", {megabyte}},
        {"a 1 MB unit",
         {QStringLiteral("1"), megabyte.mid(1), QStringLiteral("to"), QStringLiteral("m")}},
        {"10,000 terms", manyTerms},
        {"outside Windows-1252",
         {QStringLiteral("5"), QStringLiteral("\u4e00\u4e8c"), QStringLiteral("to"),
          QStringLiteral("km")}},
        {"emoji and controls", {QStringLiteral("5 \U0001F600\u0007 to km")}},
        {"an empty list", {}},
        {"empty terms", QStringList(50, QString())},
    };
    for (const auto& [what, terms] : hostile) {
        const QDBusMessage reply = call(terms);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, what);
        // Odd terms must bring a normal reply with an empty list; an error reply would already
        // have failed the check above.
        QCOMPARE(reply.arguments().value(0).toStringList(), QStringList());
        const QDBusMessage ordinary = call(
            {QStringLiteral("2"), QStringLiteral("km"), QStringLiteral("to"), QStringLiteral("m")});
        QVERIFY2(ordinary.type() == QDBusMessage::ReplyMessage, what);
        QCOMPARE(ordinary.arguments().value(0).toStringList(),
                 QStringList{QStringLiteral("1:2:1:2")});
    }
    // Identifiers it never gave: no meta, and no window opened.
    QDBusMessage metas = QDBusMessage::createMethodCall(BusName, ShellPath, ShellInterface,
                                                        QStringLiteral("GetResultMetas"));
    // Category 99 does not exist, 1e999 is too large for a double, 01 is not how the service
    // writes the amount 1, and the megabyte has no colons at all. The last one is well formed and
    // must survive the others.
    metas << QStringList{QStringLiteral("99:1:1:1"), QStringLiteral("1:1:2:1e999"),
                         QStringLiteral("1:1:2:01"), megabyte, QStringLiteral("1:1:2:5")};
    const QDBusMessage reply = bus.call(metas, QDBus::Block, 20000);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // This checks the shape of the reply, a list of dictionaries; how many metas come back is
    // counted through gdbus next.
    const QString said = reply.arguments().value(0).value<QDBusArgument>().currentSignature();
    QCOMPARE(said, QStringLiteral("aa{sv}"));
    const ToolResult one = gdbus(ShellPath, QStringLiteral("GetResultMetas"),
                                 {QStringLiteral("['99:1:1:1', '1:1:2:01', '1:1:2:5']")});
    QVERIFY2(one.ok(), qPrintable(one.describe()));
    // Each meta has one 'id' key, so one occurrence means that two of the three identifiers were
    // left out.
    QCOMPARE(QString::fromUtf8(one.out).count(QStringLiteral("'id'")), 1);
    QCOMPARE(metaValue(one.out, QStringLiteral("id")), QStringLiteral("1:1:2:5"));
    // The unit 99 does not exist in category 1. The call must still succeed, since opening nothing
    // is not an error for the caller.
    const ToolResult bogus =
        gdbus(ShellPath, QStringLiteral("ActivateResult"),
              {QStringLiteral("1:1:99:5"), QStringLiteral("[]"), QStringLiteral("0")});
    QVERIFY2(bogus.ok(), qPrintable(bogus.describe()));
    // A window would appear on the bus some time after the reply, so half a second is allowed
    // before looking; checked at once, the test could pass too early.
    QTest::qWait(500);
    QCOMPARE(ownerPid(QString::fromLatin1(LinkService)), -1);
}

void SearchProvider::fiftyCallersAtOnce()
{
    // Fifty gdbus processes at once, each with an amount of its own: every one gets the
    // answer for its own amount.
    std::vector<std::unique_ptr<QProcess>> callers;
    // The processes are started without waiting for one another, so that their calls overlap. They
    // are held by pointer because a QProcess can be neither copied nor moved into a vector.
    for (int i = 1; i <= 50; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_stage->environment());
        process->start(findProgram(QStringLiteral("gdbus")),
                       gdbusCall(ShellPath, QStringLiteral("GetInitialResultSet"),
                                 {QStringLiteral("['%1', 'km', 'to', 'm']").arg(i)}));
        callers.push_back(std::move(process));
    }
    // They are waited for in the order of their start; one that ended earlier keeps its output
    // until it is read here.
    for (int i = 1; i <= 50; ++i) {
        QProcess& process = *callers[std::size_t(i - 1)];
        QVERIFY2(process.waitForFinished(30000), qPrintable(QString::number(i)));
        QCOMPARE(process.exitCode(), 0);
        // The amount is the caller's own number, so caller 7 must get 1:2:1:7 and an answer sent
        // to the wrong caller would be noticed.
        QCOMPARE(quotedStrings(process.readAllStandardOutput()),
                 QStringList{QStringLiteral("1:2:1:%1").arg(i)});
    }
}

QString SearchProvider::firstName(const QString& terms) const
{
    const ToolResult results = gdbus(ShellPath, QStringLiteral("GetInitialResultSet"), {terms});
    const QStringList ids = quotedStrings(results.out);
    // The reason is returned as text in place of a name, so the caller's QCOMPARE fails and prints
    // it.
    if (!results.ok() || ids.isEmpty())
        return QStringLiteral("(no result: %1)").arg(results.describe());
    const ToolResult metas = gdbus(ShellPath, QStringLiteral("GetResultMetas"),
                                   {QStringLiteral("['%1']").arg(ids.front())});
    return metaValue(metas.out, QStringLiteral("name"));
}

void SearchProvider::readsItsFilesAgainWhenTheyChange()
{
    // The first answer is rounded, 3.2808, and also makes sure that the service is running before
    // its files change.
    QCOMPARE(firstName(QStringLiteral("['1', 'm', 'to', 'ft']")),
             QStringLiteral("3.2808 Foot [ft]"));

    // The options: the installed program keeps them per user; Never Round, set there by
    // the window, shows in the next answer of the running service.
    const QString options = m_home.filePath(QStringLiteral("config/mensurix/MNSX.INI"));
    QVERIFY(QDir().mkpath(QFileInfo(options).path()));
    {
        // The block closes the file and so writes it out before the next question is asked.
        QFile file(options);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // -1 stands for on. The lines end in \r\n here, so the service has to accept that ending.
        file.write("[Options]\r\nAutoRounding=0\r\nNeverRound=-1\r\n");
    }
    // Kept to show at the end that one process gave the answers before and after both changes,
    // with no restart in between.
    const qint64 running = ownerPid(BusName);
    // The same conversion, now with 15 significant digits where four decimals stood before.
    QCOMPARE(firstName(QStringLiteral("['1', 'm', 'to', 'ft']")),
             QStringLiteral("3.28083989501312 Foot [ft]"));

    // The catalogue: another one in its place is read before the next answer.
    const QString catalogue = installed(QStringLiteral("lib/mensurix/MNSX.DAT"));
    const QByteArray standard = contents(catalogue);
    QVERIFY(!standard.isEmpty());
    // A failing check returns from the test at once, and the later tests use the same
    // installation. The guard writes the standard catalogue back on either way out.
    const auto restore = qScopeGuard([&] {
        QFile file(catalogue);
        if (file.open(QIODevice::WriteOnly))
            file.write(standard);
    });
    {
        QFile file(catalogue);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One category with two units, the number being how many of the unit make one metre: 2 *
        // 1.0936132983377078 is 2.18722659667542 at 15 digits. That is the answer expected below,
        // still unrounded because Never Round is on.
        file.write(mnsx::test::writeCatalogue(
            {{"&Only", {{"Metre", "1"}, {"Yard", "1.0936132983377078"}}}}));
    }
    QCOMPARE(firstName(QStringLiteral("['2', 'metre', 'to', 'yard']")),
             QStringLiteral("2.18722659667542 Yard"));
    QCOMPARE(ownerPid(BusName), running); // the same service, not a new one
    // m_home serves the next test too, whose service would otherwise find Never Round still set.
    QFile::remove(options);
}

void SearchProvider::endsWhenIdleAndStartsAgain()
{
    const ToolResult first = gdbus(ShellPath, QStringLiteral("GetInitialResultSet"),
                                   {QStringLiteral("['1', 'mi', 'km']")});
    QVERIFY2(first.ok(), qPrintable(first.describe()));
    const qint64 pid = ownerPid(BusName);
    QVERIFY(pid > 0);
    // Still there within the idle time...
    QThread::msleep(IdleSeconds * 1000 / 2);
    // After 1500 ms, half of the three seconds, the process must still be there; a service that
    // ended right after its answer would fail here.
    QVERIFY(!processGone(pid));
    // ...and gone, name and process, soon after it.
    QElapsedTimer waited;
    waited.start();
    // Ten seconds beyond the idle time are allowed, 13 in all, so a busy machine does not fail the
    // test, while a service that stays for good does.
    while (!processGone(pid) && waited.elapsed() < (IdleSeconds + 10) * 1000)
        QThread::msleep(50);
    QVERIFY2(processGone(pid), "the service outlived its idle time");
    QCOMPARE(ownerPid(BusName), -1);
    const ToolResult again = gdbus(ShellPath, QStringLiteral("GetInitialResultSet"),
                                   {QStringLiteral("['1', 'mi', 'km']")});
    QVERIFY2(again.ok(), qPrintable(again.describe()));
    // The new process has to give the same results as the one before it, so nothing it needs may
    // have been lost with the first.
    QCOMPARE(quotedStrings(again.out), quotedStrings(first.out));
    const qint64 second = ownerPid(BusName);
    // A different process number proves that the bus started the service a second time.
    QVERIFY(second > 0 && second != pid);
}

// QtDBus and QProcess need no GUI application; the window being tested runs as a process of its
// own.
QTEST_GUILESS_MAIN(SearchProvider)
#include "tst_searchprovider.moc"
