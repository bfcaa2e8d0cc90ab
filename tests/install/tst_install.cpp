// The installed program: one real `cmake --install` into a prefix whose name holds a
// blank, a quote and a dollar sign, then the tree it made, the validators of the
// desktop's own tools on its files, the program run through its link in bin/, the
// command line, bash completion, and the bus starting the program for a link client.

#include "childprocess.h"
#include "closedrun.h"
#include "converter.h"
#include "installedtree.h"
#include "stage.h"
#include "tool.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <filesystem>

using namespace mnsx::e2e;
using namespace mnsx::installtest;

namespace {

const QString IconName = QStringLiteral("org.mensurix.MNSX50");
// This path and the two below are relative to the install prefix, which installed() puts in front.
const QString DesktopEntry = QStringLiteral("share/applications/org.mensurix.MNSX50.desktop");
const QString ServiceFile = QStringLiteral("share/dbus-1/services/org.mensurix.MNSX50.service");
const QString Metainfo = QStringLiteral("share/metainfo/org.mensurix.MNSX50.metainfo.xml");

// A key file's value with its string escapes undone (desktop entries and D-Bus service
// files share them).
QString keyFileUnescaped(const QString& value)
{
    QString unescaped;
    // One pass from left to right, so the second half of a pair is not read again as the start of
    // another: two backslashes and an s give one backslash and an s, not a backslash and a blank.
    // A backslash that ends the value is kept as it is.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            // A character with no meaning of its own here stands for itself, which covers the
            // escaped backslash.
            unescaped += next == QLatin1Char('s')   ? QChar(u' ')
                         : next == QLatin1Char('n') ? QChar(u'\n')
                         : next == QLatin1Char('t') ? QChar(u'\t')
                         : next == QLatin1Char('r') ? QChar(u'\r')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    return unescaped;
}

// A desktop entry's Exec value as the launcher reads it: the string escapes first,
// then one argument in double quotes whose backslash escapes ", `, $ and \, and %%
// for a percent sign. Empty when the value is not one quoted argument.
QString desktopExecArgument(const QString& value)
{
    // Two layers of escapes lie over each other. A dollar sign in the path stands in the file as
    // \\$; undoing the string escapes leaves \$, and the loop below makes $ of that.
    const QString unescaped = keyFileUnescaped(value);
    // The length is looked at first because a value of one lone quote both starts and ends with a
    // quote.
    if (unescaped.size() < 2 || !unescaped.startsWith(QLatin1Char('"')) ||
        !unescaped.endsWith(QLatin1Char('"')))
        return {};
    QString argument;
    // Runs between the two outer quotes. The tests for i + 2 keep the character after a backslash
    // or percent sign inside them too, so the closing quote is not taken for an escaped one.
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == QLatin1Char('\\') && i + 2 < unescaped.size() &&
            QStringLiteral("\"`$\\").contains(unescaped[i + 1])) {
            argument += unescaped[++i];
        } else if (c == QLatin1Char('%') && i + 2 < unescaped.size() &&
                   unescaped[i + 1] == QLatin1Char('%')) {
            argument += c;
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('%')) {
            return {}; // an unescaped quote or a field code inside the one argument
        } else {
            argument += c;
        }
    }
    return argument;
}

// For the bus's configuration file.
QString xmlEscaped(const QString& text)
{
    // Turns &, <, > and the double quote into entities. The single quote and the dollar sign of
    // the prefix pass unchanged, as the text of an XML element needs no escape for them.
    return text.toHtmlEscaped();
}

// How far apart two images of one size are: the share of pixels where some channel
// differs by more than a quarter of its range.
double differingShare(const QImage& a, const QImage& b)
{
    // The loops run over the size of a, so the caller compares the sizes first. Two empty images
    // give 0/0, which is not a number and so fails the caller's "less than" check instead of
    // counting as equal.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qsizetype differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // A difference of exactly 64 in a channel still passes, 65 counts. One such channel is
            // enough, and a pixel is counted once however many of its channels differ.
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                std::abs(qBlue(p) - qBlue(q)) > 64)
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

// Until the link answers a Request, or the program has ended.
bool waitForLink(const QDBusConnection& bus, const ChildProcess& program, QString* error)
{
    QElapsedTimer waited;
    // The limit is looked at between calls, so the call under way when the 20 s run out is still
    // finished, and its answer still counts.
    waited.start();
    while (waited.elapsed() < 20000) {
        // Asked before each call, so a program that refuses its arguments ends the wait at once,
        // with a message that says so, rather than after the full 20 s.
        if (!program.isRunning()) {
            *error = QStringLiteral("mnsx50 ended before its link answered");
            return false;
        }
        const QDBusMessage reply =
            callLink(bus, QStringLiteral("Request"), {QStringLiteral("ToAmt")}, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        // While the name has no owner the bus can answer with an error at once; the pause keeps
        // the loop from spinning until the program is up.
        QThread::msleep(20);
    }
    *error = QStringLiteral("the link did not answer within 20 s");
    return false;
}

// The test's connection to a bus it started itself, and whatever converter that bus
// started: it must not outlive the test, whether the test passed or not (the bus
// daemon, not the test, is its parent).
class OwnBus {
public:
    // Qt keeps its bus connections by name for the whole process. A new UUID as the name gives
    // this object a connection that shares nothing with others the process has open, and that the
    // destructor can close without cutting them off.
    explicit OwnBus(const QString& address)
        : m_name(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          m_bus(QDBusConnection::connectToBus(address, m_name))
    {
    }
    ~OwnBus()
    {
        // Before the disconnect, because converterPid() asks over this connection. The test for
        // pid > 0 matters: kill() with 0 signals the caller's process group, and with -1, the
        // value for no converter, whatever processes the user may signal.
        if (const qint64 pid = converterPid(); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        QDBusConnection::disconnectFromBus(m_name);
    }
    const QDBusConnection& bus() const { return m_bus; }
    qint64 converterPid() const
    {
        // The bus answers with an error when the name has no owner; that makes the reply invalid
        // and the result -1.
        const QDBusReply<uint> pid = m_bus.interface()->servicePid(QLatin1String(LinkService));
        return pid.isValid() ? qint64(pid.value()) : -1;
    }

private:
    // Declared before m_bus: members are initialised in the order of their declaration, and m_bus
    // is opened under this name.
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace

// QTest runs the private slots in the order declared here, and one with a _data partner once for
// each row. initTestCase() installs the tree once, and when it fails none of the tests run. The
// tests share that one tree, so one that changes it has to put it back before it returns.
class Install : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void installedTree_data();
    void installedTree();
    void programLinkIsRelative();
    void iconSizes_data();
    void iconSizes();
    void scalableIconIsTheSameDrawing();

    void validators_data();
    void validators();
    void launchersNameTheInstalledProgram();

    void runsThroughItsLinkWithItsCatalogue();
    void keepsTheOptionsPerUser_data();
    void keepsTheOptionsPerUser();
    void commandLineWithoutADisplay_data();
    void commandLineWithoutADisplay();
    void helpThatCannotBeWrittenEndsWithStatus3_data();
    void helpThatCannotBeWrittenEndsWithStatus3();
    void qtOptionsReachQt_data();
    void qtOptionsReachQt();
    void completion_data();
    void completion();

    void startedByTheBusForALinkClient();

private:
    // Needs the prefix that initTestCase() sets: with m_prefix still empty, the result would start
    // at the root of the file system, as /bin/mnsx50 does.
    QString installed(const QString& relative) const { return m_prefix + u'/' + relative; }
    QString program() const { return installed(QStringLiteral("bin/mnsx50")); }

    // Holds the prefix and the rendered icon, and removes both when the test object is destroyed.
    QTemporaryDir m_root;
    QString m_prefix;
};

void Install::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Looked for before the install, so that a machine without one of them fails at once with the
    // tool's name, not later in the middle of a test.
    const QString missing = missingTool(
        {"desktop-file-validate", "appstreamcli", "man", "rsvg-convert", "dbus-daemon", "bash"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_root.isValid());
    // Each odd character catches a launcher that escapes too little: the blank would split the
    // path into two words, the single quote would open a string in the shell, and $x would be
    // expanded as a variable.
    m_prefix = m_root.filePath(QStringLiteral("pre fix 'q' $x"));
    const ToolResult install = installBuild(m_prefix);
    QVERIFY2(install.ok(), qPrintable(install.describe()));
}

void Install::installedTree_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    // A new installed file needs a row here, since installedTree() looks at the named paths and
    // does not list the folders. Only lib/mensurix is listed in full, by keepsTheOptionsPerUser().
    QTest::newRow("the program") << "lib/mensurix/mnsx50" << true;
    QTest::newRow("its catalogue beside it") << "lib/mensurix/MNSX.DAT" << false;
    QTest::newRow("the program on PATH") << "bin/mnsx50" << true;
    QTest::newRow("link client") << "bin/mnsx-link" << true;
    QTest::newRow("catalogue tool") << "bin/mnsx-dat" << true;
    QTest::newRow("command-line converter") << "bin/mnsx-convert" << true;
    QTest::newRow("desktop entry") << DesktopEntry << false;
    QTest::newRow("metainfo") << Metainfo << false;
    QTest::newRow("service file") << ServiceFile << false;
    QTest::newRow("mnsx50(1)") << "share/man/man1/mnsx50.1.gz" << false;
    QTest::newRow("mnsx-link(1)") << "share/man/man1/mnsx-link.1.gz" << false;
    QTest::newRow("mnsx-dat(1)") << "share/man/man1/mnsx-dat.1.gz" << false;
    QTest::newRow("mnsx-convert(1)") << "share/man/man1/mnsx-convert.1.gz" << false;
    QTest::newRow("desktop search service") << "libexec/mnsx-search-provider" << true;
    QTest::newRow("its GNOME Shell entry")
        << "share/gnome-shell/search-providers/org.mensurix.MNSX50.search-provider.ini" << false;
    QTest::newRow("its KRunner entry")
        << "share/krunner/dbusplugins/org.mensurix.MNSX50.desktop" << false;
    QTest::newRow("its service file")
        << "share/dbus-1/services/org.mensurix.MNSX50.SearchProvider.service" << false;
    QTest::newRow("mnsx-search-provider(1)") << "share/man/man1/mnsx-search-provider.1.gz" << false;
    QTest::newRow("mnsx-link completion") << "share/bash-completion/completions/mnsx-link" << false;
    QTest::newRow("mnsx-dat completion") << "share/bash-completion/completions/mnsx-dat" << false;
    QTest::newRow("mnsx-convert completion")
        << "share/bash-completion/completions/mnsx-convert" << false;
    QTest::newRow("scalable icon")
        << "share/icons/hicolor/scalable/apps/" + IconName + ".svg" << false;
}

void Install::installedTree()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    // QFileInfo follows links, so the row for bin/mnsx50 tests the program the link leads to, and
    // a link that leads nowhere fails as a missing file does.
    QVERIFY2(file.exists() && file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    // Compared both ways: a data file with an executable bit fails just as a program without one
    // does.
    QCOMPARE(file.isExecutable(), executable);
}

void Install::programLinkIsRelative()
{
    // Relative, so that the tree works wherever it is copied or mounted.
    const std::filesystem::path link(program().toStdString());
    // is_symlink() and read_symlink() look at the link itself and the text stored in it. That text
    // counts from the link's own folder, so it leads from bin/ up to the prefix and down to
    // lib/mensurix.
    QVERIFY(std::filesystem::is_symlink(link));
    QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(link).string()),
             QStringLiteral("../lib/mensurix/mnsx50"));
}

void Install::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void Install::iconSizes()
{
    QFETCH(int, size);
    // The first arg() fills both places of %1, so size 48 gives 48x48/apps/ and the icon's name
    // goes into %2.
    const QString path =
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(IconName));
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    // Settled first, because the pixel looked at below is worked out from size and not from the
    // image: (1, 8) at size 16, (24, 128) at size 256.
    QCOMPARE(icon.size(), QSize(size, size));
    // Drawn from the same shapes as the window's icon: the tile's light grey face shows
    // at its centre line, left of the triangle, at every size.
    QCOMPARE(icon.pixelColor(size * 3 / 32, size / 2), QColor(192, 192, 192));
}

void Install::scalableIconIsTheSameDrawing()
{
    // Rendered at 256 x 256, the size of the largest PNG installed, so the two can be compared
    // pixel by pixel without scaling either.
    const QString rendered = m_root.filePath(QStringLiteral("scalable-256.png"));
    const ToolResult render = runTool(
        QStringLiteral("rsvg-convert"),
        {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-h"), QStringLiteral("256"),
         QStringLiteral("-o"), rendered,
         installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(IconName))},
        QProcessEnvironment::systemEnvironment());
    QVERIFY2(render.ok(), qPrintable(render.describe()));
    const QImage fromSvg(rendered);
    const QImage png(
        installed(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(IconName)));
    // differingShare() walks both images by the size of the first, so they have to agree before it
    // is called.
    QCOMPARE(fromSvg.size(), png.size());
    // Two renderers smooth the disc edges differently; the shapes themselves agree.
    const double share = differingShare(fromSvg, png);
    // Of the 65536 pixels, 327 may differ and 328 are too many.
    QVERIFY2(share < 0.005, qPrintable(QStringLiteral("%1 of the pixels differ").arg(share)));
}

void Install::validators_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // With -l man formats the file it is given instead of searching the manual path, and
    // --warnings sends the formatter's complaints to standard error, where validators() accepts
    // nothing.
    const QStringList man{QStringLiteral("--warnings"), QStringLiteral("-E"),
                          QStringLiteral("UTF-8"), QStringLiteral("-l")};
    QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{} << DesktopEntry;
    // With --no-net the result does not depend on a network or on whether the addresses in the
    // file can be reached.
    QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"} << Metainfo;
    QTest::newRow("mnsx50(1)") << "man" << man << "share/man/man1/mnsx50.1.gz";
    QTest::newRow("mnsx-link(1)") << "man" << man << "share/man/man1/mnsx-link.1.gz";
    QTest::newRow("mnsx-dat(1)") << "man" << man << "share/man/man1/mnsx-dat.1.gz";
    QTest::newRow("mnsx-convert(1)") << "man" << man << "share/man/man1/mnsx-convert.1.gz";
    QTest::newRow("mnsx-search-provider(1)")
        << "man" << man << "share/man/man1/mnsx-search-provider.1.gz";
}

void Install::validators()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives man a fixed line width, so neither the page nor the warnings about its lines depend on
    // the terminal the suite is started from.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // The file goes last, behind the options or the subcommand of the row.
    const ToolResult result = runTool(tool, arguments << installed(file), environment);
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    if (tool == QLatin1String("man")) {
        // man can end with status 0 and still have warned, so the status alone is not enough; the
        // section title looked for next shows that a page was really formatted.
        QVERIFY2(result.err.isEmpty(), qPrintable(result.describe()));
        QVERIFY(result.out.contains("EXIT STATUS"));
    } else if (tool == QLatin1String("appstreamcli")) {
        // Pedantic notes (the id's capitals, which the bus name fixes) are allowed;
        // information, warnings and errors are not.
        const QString said = QString::fromUtf8(result.out + result.err);
        // The multiline option lets ^ match at the start of each line; without it a complaint
        // would be seen on the first line alone.
        QVERIFY2(!said.contains(QRegularExpression(QStringLiteral("^[IWE]: "),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(result.describe()));
    } else {
        // desktop-file-validate prints hints with status 0.
        QVERIFY2(result.out.isEmpty() && result.err.isEmpty(), qPrintable(result.describe()));
    }
}

void Install::launchersNameTheInstalledProgram()
{
    const QByteArray desktop = contents(installed(DesktopEntry));
    // The entry has to name the link in bin/, not the program in lib/mensurix, and the undone
    // quoting must give back the prefix with its blank, quote and dollar sign unharmed.
    QCOMPARE(desktopExecArgument(keyValue(desktop, QStringLiteral("Exec"))), program());
    QCOMPARE(keyValue(desktop, QStringLiteral("Icon")), IconName);

    // The bus daemon splits its Exec as a shell does.
    const QString exec = keyValue(contents(installed(ServiceFile)), QStringLiteral("Exec"));
    // printf writes each word it gets on a line of its own, so the single line expected below
    // proves that Exec is one word. Unquoted, a path such as /a b/x would come out as the two
    // lines /a and b/x.
    const ToolResult words =
        runTool(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + keyFileUnescaped(exec)},
                QProcessEnvironment::systemEnvironment());
    QVERIFY2(words.ok(), qPrintable(words.describe()));
    QCOMPARE(QString::fromUtf8(words.out), program() + u'\n');
    // The bus daemon finds a service file by this name when a client calls it, so it must be the
    // name the link is called by.
    QCOMPARE(keyValue(contents(installed(ServiceFile)), QStringLiteral("Name")),
             QStringLiteral("org.mensurix.MNSX50"));
}

void Install::runsThroughItsLinkWithItsCatalogue()
{
    // Declared before the converter, so the converter object is destroyed first, while the stage
    // and its bus still exist. The other tests that use a stage keep the same order.
    Stage stage;
    QString error;
    QVERIFY2(stage.start(Stage::Parts{.display = false, .bus = true}, &error), qPrintable(error));
    Converter converter;
    // Started from elsewhere: the catalogue is found beside the program the link leads
    // to, not in the current folder or bin/.
    QVERIFY2(converter.start(program(), stage.environment(true), stage.scratch(), &error),
             qPrintable(error));
    QVERIFY2(converter.waitUntilLinked(stage.bus(), &error), qPrintable(error));
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("CatLabel")), QStringLiteral("&Distance"));
    // The same four values in the same order as the arguments 1 8 6 1 of "mnsx-link convert" in
    // startedByTheBusForALinkClient(); both ways have to give 5280.
    for (const auto& [item, text] : {std::pair{"Category", "1"}, std::pair{"FromUnit", "8"},
                                     std::pair{"ToUnit", "6"}, std::pair{"SetAmt", "1"}}) {
        const QDBusMessage reply = callLink(stage.bus(), QStringLiteral("Poke"),
                                            {QLatin1String(item), QLatin1String(text)});
        // Each Poke is answered before the next is sent, so ToAmt is asked for after the amount
        // has been set.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("ToAmt")), QStringLiteral("5280"));
    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

// Installed, the program keeps the options per user, also for a user who may write its
// folder, as root may /usr/lib/mensurix and this test the tree it installed: closing it
// writes the user's file and never an MNSX.INI beside the program. An MNSX.INI that an
// administrator put there is every user's default until they have a file of their own.
void Install::keepsTheOptionsPerUser_data()
{
    QTest::addColumn<QByteArray>("perUserBefore"); // empty: none
    QTest::addColumn<QByteArray>("administrators");
    QTest::addColumn<QByteArray>("perUserAfter");
    const QByteArray defaults = "[Options]\nAutoRounding=0\nNeverRound=0\n";
    // Differs from the defaults in NeverRound alone. If the program passed over the file that
    // holds it, closing would write the defaults, with 0, and the comparison would fail.
    const QByteArray neverRound = "[Options]\nAutoRounding=0\nNeverRound=-1\n";
    QTest::newRow("a user with no options yet") << QByteArray() << QByteArray() << defaults;
    QTest::newRow("the user's own options, read back")
        << "; mine\n" + neverRound << QByteArray() << "; mine\n" + neverRound;
    // The user's new file takes over the administrator's values but not the comment line, whereas
    // in the row above the comment in the user's own file has to stay.
    QTest::newRow("an administrator's default beside the program")
        << QByteArray() << "; for everyone\n" + neverRound << neverRound;
}

void Install::keepsTheOptionsPerUser()
{
    QFETCH(QByteArray, perUserBefore);
    QFETCH(QByteArray, administrators);
    QFETCH(QByteArray, perUserAfter);
    const QString folder = installed(QStringLiteral("lib/mensurix"));
    // If the folder could not be written, the program could leave no MNSX.INI there in any case,
    // and finding none would prove nothing.
    QVERIFY2(QFileInfo(folder).isWritable(), "the test cannot write the tree it installed");
    const QString beside = folder + QStringLiteral("/MNSX.INI");
    // Also shows that no file is left over from the row before, which would act as a default for
    // this one.
    QVERIFY(!QFile::exists(beside));
    if (!administrators.isEmpty()) {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(administrators) > 0);
    }
    // The tree is shared by the whole test: the administrator's file goes again.
    const auto removeBeside = qScopeGuard([&] {
        // A failing QVERIFY or QCOMPARE returns from the function at once, so the removal hangs on
        // leaving the scope and not on reaching the last line.
        if (!administrators.isEmpty())
            QFile::remove(beside);
    });
    QTemporaryDir home;
    const QString perUser = home.filePath(QStringLiteral(".config/mensurix/MNSX.INI"));
    if (!perUserBefore.isEmpty()) {
        // QFile does not create missing folders, so .config/mensurix has to be there before the
        // file is opened.
        QVERIFY(QDir().mkpath(QFileInfo(perUser).path()));
        QFile file(perUser);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(perUserBefore) > 0);
    }

    // An empty result means that the program has ended with status 0, so what it saves on closing
    // is written before the files are compared.
    const QString failed = runAndClose(program(), home.path());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(contents(perUser), perUserAfter);
    // contents() gives no bytes for a missing file as well as for an empty one; the listing below
    // tells the two apart.
    QCOMPARE(contents(beside), administrators);
    QStringList expected{QStringLiteral("MNSX.DAT"), QStringLiteral("mnsx50")};
    // The listing is sorted by name, so the administrator's file stands between MNSX.DAT and
    // mnsx50, at index 1.
    if (!administrators.isEmpty())
        expected.insert(1, QStringLiteral("MNSX.INI"));
    // Hidden entries and folders are listed too, so a lock file or a temporary file left beside
    // the program also fails the test.
    QCOMPARE(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

void Install::commandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("inOutput"); // each must appear on standard output
    QTest::addColumn<QString>("inError");      // must appear on standard error

    // Having more than one text marks a row as help: with status 0, commandLineWithoutADisplay()
    // then looks for the program's folder in the output as well. A help row cut down to one text
    // would lose that check.
    const QStringList help{"MNSX.DAT", "MNSX.INI", "$XDG_CONFIG_HOME/mensurix/MNSX.INI",
                           "org.mensurix.MNSX50", "--version"};
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringList{"mnsx50 5.02\n"}
                               << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
    // Here -style takes the next word as its value, so Windows must not be refused as an
    // unexpected argument.
    QTest::newRow("after a Qt option") << QStringList{"-style", "Windows", "--version"} << 0
                                       << QStringList{"mnsx50 5.02\n"} << QString();
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2 << QStringList{} << "unknown option '--frobnicate'";
    QTest::newRow("unknown single-dash option")
        << QStringList{"-q"} << 2 << QStringList{} << "unknown option '-q'";
    // -platform takes --help as its value, so no help is printed and the complaint is about
    // --bogus, the first word left over.
    QTest::newRow("a Qt option's value is not read as an option")
        << QStringList{"-platform", "--help", "--bogus"} << 2 << QStringList{}
        << "unknown option '--bogus'";
    QTest::newRow("an argument") << QStringList{"MNSX.DAT"} << 2 << QStringList{}
                                 << "unexpected argument 'MNSX.DAT'";
}

void Install::commandLineWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, inOutput);
    QFETCH(QString, inError);

    Stage stage; // no display, no bus: DISPLAY and QT_QPA_PLATFORM are not set
    QString error;
    QVERIFY2(stage.start(Stage::Parts{.display = false, .bus = false}, &error), qPrintable(error));
    const QProcessEnvironment environment = stage.environment(false);
    // Checked rather than taken for granted: with one of the three set, a program that starts Qt
    // before reading its arguments could find a display, and the test would pass all the same.
    QVERIFY(!environment.contains(QStringLiteral("DISPLAY")));
    QVERIFY(!environment.contains(QStringLiteral("QT_QPA_PLATFORM")));
    QVERIFY(!environment.contains(QStringLiteral("WAYLAND_DISPLAY")));

    // Had it started Qt, it would have aborted for want of a display.
    const ToolResult result = runTool(program(), arguments, environment);
    QVERIFY2(result.finished && result.exitCode == status, qPrintable(result.describe()));
    const QString out = QString::fromUtf8(result.out);
    for (const QString& text : inOutput)
        QVERIFY2(out.contains(text), qPrintable(text + QStringLiteral(" not in: ") + out));
    // For the version the whole output is fixed, so a further line before or after it fails, which
    // the search above would let through.
    if (inOutput == QStringList{QStringLiteral("mnsx50 5.02\n")})
        QCOMPARE(out, inOutput.front());
    if (status == 0 && inOutput.size() > 1) {
        // --help names the folder it really reads, found through the link in bin/.
        QVERIFY2(out.contains(installed(QStringLiteral("lib/mensurix/"))), qPrintable(out));
    }
    if (inError.isEmpty()) {
        QVERIFY2(result.err.isEmpty(), result.err.constData());
    } else {
        // Complaints go to standard error alone, so a script that reads the program's output gets
        // nothing it could take for a result.
        QVERIFY(out.isEmpty());
        QVERIFY2(result.err.contains(inError.toUtf8()), result.err.constData());
        QVERIFY2(result.err.count('\n') <= 2, result.err.constData()); // short
    }
}

void Install::helpThatCannotBeWrittenEndsWithStatus3_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QByteArray>("reason");
    // /dev/full opens like any file and refuses each write with ENOSPC. As output may sit in a
    // buffer first, the program notices the failure only if it also checks the flush.
    QTest::newRow("--help to a full disk") << "--help"
                                           << ">/dev/full" << QByteArray("No space left on device");
    QTest::newRow("--version to a full disk")
        << "--version"
        << ">/dev/full" << QByteArray("No space left on device");
    // The shell starts the program with descriptor 1 closed, so a write to it fails with EBADF.
    QTest::newRow("--version, standard output closed")
        << "--version"
        << ">&-" << QByteArray("Bad file descriptor");
}

void Install::helpThatCannotBeWrittenEndsWithStatus3()
{
    QFETCH(QString, option);
    QFETCH(QString, redirection);
    QFETCH(QByteArray, reason);
    const ToolResult result = runToolWithOutput(program(), {option}, redirection,
                                                QProcessEnvironment::systemEnvironment());
    QVERIFY2(result.finished && result.exitCode == 3, qPrintable(result.describe()));
    QCOMPARE(result.err, "mnsx50: cannot write standard output: " + reason + "\n");
}

void Install::qtOptionsReachQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform") << QStringList{"--platform", "offscreen"};
    // A value after '=' belongs to its own word. If -style=Windows also took the next word,
    // -platform would be lost and offscreen left over as a stray argument.
    QTest::newRow("with -reverse and -style=")
        << QStringList{"-reverse", "-style=Windows", "-platform", "offscreen"};
}

void Install::qtOptionsReachQt()
{
    QFETCH(QStringList, arguments);
    Stage stage;
    QString error;
    QVERIFY2(stage.start(Stage::Parts{.display = false, .bus = true}, &error), qPrintable(error));
    // Neither a display nor QT_QPA_PLATFORM: only -platform can bring the window up.
    const QProcessEnvironment environment = stage.environment(false);
    QVERIFY(!environment.contains(QStringLiteral("QT_QPA_PLATFORM")));
    // Started as a plain ChildProcess, which takes the row's arguments; waitForLink() then does
    // the waiting that runsThroughItsLinkWithItsCatalogue() leaves to Converter.
    ChildProcess converter;
    QVERIFY2(converter.start({program(), arguments, environment, stage.scratch(), {}, {}}, &error),
             qPrintable(error));
    QVERIFY2(waitForLink(stage.bus(), converter, &error), qPrintable(error));
    const Exit exit = converter.terminate(10000);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

void Install::completion_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("words"); // the last one is being completed
    QTest::addColumn<QStringList>("expected");
    // An empty last word stands for the cursor after a blank, where everything possible in that
    // place is offered.
    QTest::newRow("link commands") << "mnsx-link" << QStringList{"mnsx-link", ""}
                                   << QStringList{"request", "poke", "advise", "convert", "--help"};
    QTest::newRow("link command prefix")
        << "mnsx-link" << QStringList{"mnsx-link", "p"} << QStringList{"poke"};
    QTest::newRow("items of request") << "mnsx-link" << QStringList{"mnsx-link", "request", "C"}
                                      << QStringList{"Category", "CatLabel"};
    QTest::newRow("items of poke") << "mnsx-link" << QStringList{"mnsx-link", "poke", "To"}
                                   << QStringList{"ToUnit", "ToAmt", "ToLabel"};
    QTest::newRow("no item for a poke's text")
        << "mnsx-link" << QStringList{"mnsx-link", "poke", "SetAmt", ""} << QStringList{};
    QTest::newRow("convert takes numbers")
        << "mnsx-link" << QStringList{"mnsx-link", "convert", ""} << QStringList{};
    QTest::newRow("dat commands") << "mnsx-dat" << QStringList{"mnsx-dat", ""}
                                  << QStringList{"compile", "dump", "check", "--help"};
    // The first file of check is a data file: the extension counts in either case, folders are
    // offered as the way to further files, and source.tsv is left out. The next row shows that the
    // second file may be of any kind.
    QTest::newRow("data files for check")
        << "mnsx-dat" << QStringList{"mnsx-dat", "check", "fixture/"}
        << QStringList{"fixture/folder", "fixture/a.DAT", "fixture/b.dat"};
    QTest::newRow("any file for check's exceptions")
        << "mnsx-dat" << QStringList{"mnsx-dat", "check", "a.DAT", "fixture/"}
        << QStringList{"fixture/a.DAT", "fixture/b.dat", "fixture/folder", "fixture/source.tsv"};
    QTest::newRow("any file for compile")
        << "mnsx-dat" << QStringList{"mnsx-dat", "compile", "fixture/"}
        << QStringList{"fixture/a.DAT", "fixture/b.dat", "fixture/folder", "fixture/source.tsv"};
    QTest::newRow("nothing after compile's output")
        << "mnsx-dat" << QStringList{"mnsx-dat", "compile", "a", "b", ""} << QStringList{};
    // Units from the installed standard catalogue, through the command's own search.
    const QString convert = QStringLiteral("mnsx-convert");
    QTest::newRow("a unit by its name")
        << convert << QStringList{convert, "1", "mile", "fath"} << QStringList{"Fathom"};
    QTest::newRow("a unit by its symbol, in any case")
        << convert << QStringList{convert, "1", "km", "PSI"} << QStringList{"psi"};
    // The blank is escaped, because the offer is put on the command line as it stands and has to
    // remain one word there.
    QTest::newRow("a name with blanks, escaped") << convert << QStringList{convert, "1", "naut"}
                                                 << QStringList{"nautical", "Nautical\\ mile"};
    // The word still carries its opening quote, as bash hands it over, and within the quote the
    // blank needs no backslash.
    QTest::newRow("a name begun inside a quote")
        << convert << QStringList{convert, "1", "\"nautical m"} << QStringList{"Nautical mile"};
    QTest::newRow("accents fold") << convert << QStringList{convert, "1", "angs"}
                                  << QStringList{QStringLiteral("\u00c5ngstr\u00f6m")};
    // bash counts ':' among the characters that separate words and replaces just what follows it,
    // so the offers are the positions that begin with 1, without the "1:" in front.
    QTest::newRow("CATEGORY:POSITION")
        << convert << QStringList{convert, "1", "1:1"}
        << QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    QTest::newRow("options") << convert << QStringList{convert, "--ne"}
                             << QStringList{"--never-round"};
    QTest::newRow("no unit for the amount")
        << convert << QStringList{convert, "fath"} << QStringList{};
    QTest::newRow("no unit in a batch")
        << convert << QStringList{convert, "-", "fath"} << QStringList{};
}

void Install::completion()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    QTemporaryDir work;
    // The folder and the three empty files give the rows their cases: two spellings of the data
    // file's extension, and source.tsv, which compile offers and check leaves out as its first
    // file. The files stay empty, since the rows turn on their names.
    QDir(work.path()).mkpath(QStringLiteral("fixture/folder"));
    for (const char* name : {"a.DAT", "b.dat", "source.tsv"}) {
        QFile file(work.filePath(QStringLiteral("fixture/") + QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // bash as an interactive shell would call the function, with plain bash (no
    // bash-completion helpers loaded).
    const QString script = QStringLiteral(
        "cd \"$1\" && source \"$2\" && shift 2 && COMP_WORDS=(\"$@\") && "
        "COMP_CWORD=$(($# - 1)) && $(complete -p \"$1\" | sed 's/.*-F \\([^ ]*\\).*/\\1/') && "
        "printf '%s\\n' \"${COMPREPLY[@]}\"");
    // The installed commands come first on PATH: mnsx-convert's completion runs it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), installed(QStringLiteral("bin")) + u':' +
                                                   environment.value(QStringLiteral("PATH")));
    // After -c, bash takes the word behind the script as $0, so the work folder is $1 and the
    // completion file $2. Once these two are shifted away the words remain, and the last has index
    // $# - 1: for mnsx-link and an empty word, $# is 2 and COMP_CWORD 1. complete -p prints how
    // the command was registered, and sed takes the function's name from behind -F, so the script
    // needs no function name of its own.
    const ToolResult result = runTool(
        QStringLiteral("bash"),
        QStringList{QStringLiteral("--norc"), QStringLiteral("-c"), script, QStringLiteral("bash"),
                    work.path(),
                    installed(QStringLiteral("share/bash-completion/completions/") + tool)} +
            words,
        environment);
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    // With nothing offered printf still writes one empty line; skipping empty parts makes that an
    // empty list, as the rows without offers expect.
    QStringList offered = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the order of the offers is not tested, but one offered twice or
    // missing is.
    offered.sort();
    expected.sort();
    QCOMPARE(offered, expected);
}

void Install::startedByTheBusForALinkClient()
{
    // A bus of the test's own whose only service folder is the installed one.
    Stage stage;
    QString error;
    QVERIFY2(stage.start(Stage::Parts{.display = false, .bus = false}, &error), qPrintable(error));
    // In the scratch folder and not below the prefix, whose blank, quote and dollar sign would
    // have to be escaped in a D-Bus address.
    const QString socket = stage.scratch() + QStringLiteral("/bus");
    const QString address = QStringLiteral("unix:path=") + socket;
    const QString config = stage.scratch() + QStringLiteral("/bus.conf");
    {
        // The block ends the life of the file object, which flushes and closes the configuration
        // before the daemon reads it.
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The two paths go in with one call of arg(), which fills both places in a single pass, so
        // a percent sign and digit within a path would not be taken for a place to fill.
        file.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n  <type>session</type>\n  <listen>unix:path=%1</listen>\n"
                           "  <auth>EXTERNAL</auth>\n  <servicedir>%2</servicedir>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                           "  </policy>\n</busconfig>\n")
                .arg(xmlEscaped(socket),
                     xmlEscaped(installed(QStringLiteral("share/dbus-1/services"))))
                .toUtf8());
    }
    // What the daemon starts inherits its environment, as a session's activation
    // environment hands a started program its display; here the display is offscreen.
    QProcessEnvironment environment = stage.environment(true);
    // Set for the daemon and for mnsx-link alike, as both are started with this environment; the
    // client is given no other word of which bus to use.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    ChildProcess daemon;
    const QString daemonLog = stage.scratch() + QStringLiteral("/dbus-daemon.log");
    QVERIFY2(daemon.start({QStringLiteral("dbus-daemon"),
                           {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")},
                           environment,
                           QString(),
                           QString(),
                           daemonLog},
                          &error),
             qPrintable(error));
    QByteArray printed;
    // The daemon prints its address once it listens, so reading this line also waits until clients
    // can connect. On failure the message is the daemon's own log.
    QVERIFY2(daemon.readLine(printed, 20000), contents(daemonLog).constData());
    // Only the start is compared, because the daemon adds its guid behind the address.
    QVERIFY2(printed.startsWith(address.toUtf8()), printed.constData());

    // Declared after the daemon, so it is destroyed first: its destructor has to ask the bus for
    // the converter's process while the daemon still runs.
    const OwnBus own(address);
    const QDBusConnection& bus = own.bus();
    QVERIFY(bus.isConnected());
    // Without this check a converter that was already there could answer, and the test would not
    // show that the bus starts one.
    QVERIFY2(linkOwner(bus).isEmpty(), "a converter runs before anyone asked for it");

    // Category 1, from unit 8 to unit 6, amount 1. Nobody owns the name yet, so the client's call
    // makes the daemon start the program that the service file names, and the answer has to come
    // from that one.
    const ToolResult convert =
        runTool(installed(QStringLiteral("bin/mnsx-link")),
                {QStringLiteral("convert"), QStringLiteral("1"), QStringLiteral("8"),
                 QStringLiteral("6"), QStringLiteral("1")},
                environment, {}, 60000);
    QVERIFY2(convert.ok(), qPrintable(convert.describe() + QStringLiteral("; daemon: ") +
                                      QString::fromUtf8(contents(daemonLog))));
    QCOMPARE(convert.out, QByteArray("5280\n"));

    // The started converter is the installed one, and SIGTERM ends it.
    QVERIFY(!linkOwner(bus).isEmpty());
    const qint64 pid = own.converterPid();
    QVERIFY(pid > 0);
    // The exe entry leads to the program file itself, not to the link in bin/. Both sides are made
    // canonical, since the temporary folder may itself be reached through a link.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("lib/mensurix/mnsx50"))).canonicalFilePath());
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QElapsedTimer waited;
    waited.start();
    // The converter is a child of the daemon and not of the test, so it cannot be waited for and
    // is polled through /proc instead.
    while (!processGone(pid) && waited.elapsed() < 20000)
        QThread::msleep(20);
    // Asked once more, because the loop also ends when the 20 s are over.
    QVERIFY2(processGone(pid), "the started converter outlived SIGTERM");
    QVERIFY(linkOwner(bus).isEmpty());
}

// Gives the test a QCoreApplication and no window system, so the suite itself runs without a
// display; loading and comparing a QImage needs none.
QTEST_GUILESS_MAIN(Install)
#include "tst_install.moc"
