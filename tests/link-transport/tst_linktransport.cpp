// The link transport on a private session bus: a LinkSource in this process serves a
// fake window, and real clients (dbus-send, gdbus, mnsx-link) drive it from outside.

#include "fakewindow.h"
#include "linkcall.h"
#include "privatebus.h"
#include "support/bytes.h"

#include "platform/linkadaptor.h"
#include "platform/linksource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

using mnsx::platform::LinkAdaptor;
using mnsx::platform::LinkSource;
using mnsx::test::bytes;

namespace {

// These names are compared with what call() cuts out of a client's error output or with
// QDBusError::name(), so they must match the names on the bus letter for letter.
const QString Service = QString::fromLatin1(LinkSource::ServiceName);
const QString UnknownItem = QStringLiteral("org.mensurix.Link.Error.UnknownItem");
const QString NotSupported = QStringLiteral("org.mensurix.Link.Error.NotSupported");
const QString ServiceUnknown = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
const QString TooLong = QStringLiteral("org.mensurix.Link.Error.TooLong");
const QString UnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// Past the 63 MiB that libdbus lets a connection hold in received messages before it
// stops reading.
constexpr qint64 Large = qint64{65} << 20;

// MNSX_BIN_DIR has to be a string literal set by the build: it is joined to the file name at
// compile time, inside QStringLiteral.
QString linkTool()
{
    return QStringLiteral(MNSX_BIN_DIR "/mnsx-link");
}

// dbus-send comes with the bus itself; gdbus only where GLib's tools are installed.
QList<const char*> clients()
{
    // Every data function that loops over this list makes one set of rows per client, so the
    // number of rows depends on the machine. The pointers are to string literals and stay valid
    // after the list is gone.
    QList<const char*> found{"dbus-send"};
    if (!QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) {
        found << "gdbus";
    }
    return found;
}

// What a client made of a call: the text of the reply or the name of the error.
struct Reply {
    // Exit code 0 fills text, any other code fills error, and the other one stays empty. Comparing
    // error with an empty string before looking at text therefore shows a refusal by its name and
    // not as a puzzling difference of texts.
    bool finished = false;
    QString text;
    QString error;
};

// Collects the Changed signals a second connection receives.
class ChangeLog : public QObject {
    Q_OBJECT
public:
    QStringList seen;
public slots:
    void changed(const QString& item, const QString& text)
    {
        // Item and text go into one entry, such as "ToAmt=7", so that a single list comparison
        // checks the spelling of the item, its text, the order and the absence of extra signals.
        seen << item + QLatin1Char('=') + text;
    }
};

} // namespace

// QtTest calls init() and cleanup() around each data row, so a row starts with a fresh source and
// window, while the bus and m_connection last for the whole run. The link is served by the thread
// that runs the tests: whatever waits for an answer from it must let the event loop run, or the
// answer cannot be produced.
class TestLinkTransport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void requestAnswersWithItemText_data();
    void requestAnswersWithItemText();
    void pokeFinishesHandlerBeforeReply_data();
    void pokeFinishesHandlerBeforeReply();
    void requestRightBehindPokeSeesItsEffect();
    void refusals_data();
    void refusals();
    void texts_data();
    void texts();
    void changedReachesMatchingClients();
    void introspectionNamesEverything();
    void secondSourceLeavesNameWithFirst();
    void stopRemovesService();
    void largeCalls_data();
    void largeCalls();
    void stopDoesNotWaitForTheBus();

    void tool_data();
    void tool();
    void toolHelpIsAManual();
    void toolNotRunning_data();
    void toolNotRunning();
    void toolAdvisePrintsChangesUntilStopped_data();
    void toolAdvisePrintsChangesUntilStopped();
    void toolAdviseEndsWhenConverterCloses();

private:
    Reply call(const QString& client, const QString& method, const QStringList& strings);
    void startAdvise(QProcess& advise, const QString& item);

    PrivateBus m_bus;
    // QDBusConnection has no default constructor. The empty name gives a handle that is not
    // connected, until initTestCase() assigns the real connection.
    QDBusConnection m_connection{QString()};
    std::unique_ptr<LinkSource> m_source;
    std::unique_ptr<FakeWindow> m_window;
};

void TestLinkTransport::initTestCase()
{
    // Fixes the default locale, so that nothing that reads or formats through QLocale depends on
    // the settings of the user who runs the test.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    // Anything in this process that reaches for "the session bus" finds the private one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toLocal8Bit());
    // The connection is kept by QtDBus under this name, and cleanupTestCase() gives it up by the
    // same string; the two must be changed together.
    m_connection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("link-test"));
    QVERIFY2(m_connection.isConnected(), qPrintable(m_connection.lastError().message()));
}

void TestLinkTransport::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("link-test"));
    m_bus.stop();
}

void TestLinkTransport::init()
{
    // The order matters: the window's constructor adds its items to the source, so the source must
    // exist first, and start() comes last so that the items are there before the first call can
    // arrive.
    m_source = std::make_unique<LinkSource>();
    m_window = std::make_unique<FakeWindow>(*m_source);
    QVERIFY2(m_source->start(m_connection), qPrintable(m_source->errorString()));
}

void TestLinkTransport::cleanup()
{
    // The source goes first because its items hold lambdas that capture the window's address. With
    // the window gone first, a call still served by the source would reach a destroyed object.
    m_source.reset();
    m_window.reset();
}

// Runs one external client to its end and brings the output of either program into the same form,
// so that a test can use the same expectations for both. PrivateBus::run() keeps the event loop
// going meanwhile, which is what lets this process answer the client.
Reply TestLinkTransport::call(const QString& client, const QString& method,
                              const QStringList& strings)
{
    Reply reply;
    const QString member = QStringLiteral("org.mensurix.Link.") + method;
    if (client == QLatin1String("dbus-send")) {
        QStringList args{QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                         QStringLiteral("--dest=") + Service, QStringLiteral("/Convert"), member};
        for (const QString& s : strings) {
            // dbus-send wants the type in front of each value. An empty value is still sent as an
            // argument, "string:", which the row "Execute empty" depends on.
            args << QStringLiteral("string:") + s;
        }
        const PrivateBus::Run run = m_bus.run(QStringLiteral("dbus-send"), args);
        reply.finished = run.finished;
        if (run.exitCode == 0) {
            // A string comes back indented by three blanks, with no line end; a reply
            // without values is empty.
            reply.text = QString::fromUtf8(run.out).mid(3);
        } else {
            // The line reads "Error org.mensurix.Link.Error.UnknownItem: ...", and the capture
            // stops at the first colon, since a D-Bus error name contains none. Without a match
            // captured(1) is empty.
            reply.error = QRegularExpression(QStringLiteral("^Error ([^:]+):"))
                              .match(QString::fromUtf8(run.err))
                              .captured(1);
        }
        return reply;
    }

    QStringList args{QStringLiteral("call"),          QStringLiteral("--session"),
                     QStringLiteral("--dest"),        Service,
                     QStringLiteral("--object-path"), QStringLiteral("/Convert"),
                     QStringLiteral("--method"),      member};
    // Unlike dbus-send, gdbus gets the strings bare, without a type in front.
    args << strings;
    const PrivateBus::Run run = m_bus.run(QStringLiteral("gdbus"), args);
    reply.finished = run.finished;
    // The line end must go before the closing characters are counted off below, or the cut would
    // be one character short.
    const QString out = QString::fromUtf8(run.out).trimmed();
    // For "('To',)", mid(2) leaves "To',)" and chopped(3) leaves "To". The empty tuple needs its
    // own case: after mid(2) nothing is left of it, and chopped() may not be asked to remove more
    // than there is.
    if (run.exitCode == 0) {
        // ('text',) for a string, () for no values.
        reply.text = out == QLatin1String("()") ? QString() : out.mid(2).chopped(3);
    } else {
        // Not anchored to the start as the pattern for dbus-send is, because gdbus puts its own
        // words in front of "GDBus.Error:" and the name.
        reply.error = QRegularExpression(QStringLiteral("GDBus\\.Error:([^:]+):"))
                          .match(QString::fromUtf8(run.err))
                          .captured(1);
    }
    return reply;
}

// ---------------------------------------------------------------------------------------
// The interface seen by ordinary D-Bus clients

void TestLinkTransport::requestAnswersWithItemText_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    for (const char* client : clients()) {
        const QString c = QString::fromLatin1(client);
        // The expected text is the fake window's starting ToAmt: category 1, from unit 1, to unit
        // 2, amount 1. The other rows ask in a different case and must reach the same items.
        QTest::addRow("%s ToAmt", client) << c << "ToAmt"
                                          << "1|1|2|1";
        QTest::addRow("%s toamt in lower case", client) << c << "toamt"
                                                        << "1|1|2|1";
        QTest::addRow("%s LABEL1 in upper case", client) << c << "LABEL1"
                                                         << "To";
        QTest::addRow("%s sEtAmT in mixed case", client) << c << "sEtAmT"
                                                         << "1";
    }
}

void TestLinkTransport::requestAnswersWithItemText()
{
    QFETCH(QString, client);
    QFETCH(QString, item);
    QFETCH(QString, expected);

    const Reply reply = call(client, QStringLiteral("Request"), {item});
    QVERIFY(reply.finished);
    QCOMPARE(reply.error, QString());
    QCOMPARE(reply.text, expected);
    // A Request must not go through the item's setter, which would have left an entry here.
    QVERIFY(m_window->pokes.empty());
}

void TestLinkTransport::pokeFinishesHandlerBeforeReply_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("poked"); // the item as the window knows it
    QTest::addColumn<QString>("toAmt"); // what the change handler left in ToAmt
    QTest::addColumn<QString>("held");  // what it left in the item

    for (const char* client : clients()) {
        const QString c = QString::fromLatin1(client);
        // The window records the poke as sent, "12.50", then its handler replaces the text by the
        // number in its own form, "12.5", and builds ToAmt from that. So the text poked and the
        // text held differ on purpose.
        QTest::addRow("%s SetAmt 12.50", client) << c << "SetAmt"
                                                 << "12.50"
                                                 << "SetAmt"
                                                 << "1|1|2|12.5"
                                                 << "12.5";
        // The client writes "category", yet the poke is recorded under "Category": the setter uses
        // the name it was registered with, not the one in the call.
        QTest::addRow("%s category 3 in lower case", client) << c << "category"
                                                             << "3"
                                                             << "Category"
                                                             << "3|1|2|1"
                                                             << "3";
        // A label without a change handler: only its own text changes.
        QTest::addRow("%s Label1 Nach", client) << c << "Label1"
                                                << "Nach"
                                                << "Label1"
                                                << "1|1|2|1"
                                                << "Nach";
    }
}

void TestLinkTransport::pokeFinishesHandlerBeforeReply()
{
    QFETCH(QString, client);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, poked);
    QFETCH(QString, toAmt);
    QFETCH(QString, held);

    const Reply reply = call(client, QStringLiteral("Poke"), {item, text});
    QVERIFY(reply.finished);
    QCOMPARE(reply.error, QString());
    QCOMPARE(reply.text, QString());

    // The size is checked first because front() on an empty vector is undefined; a failed QCOMPARE
    // returns from the test before it is reached.
    QCOMPARE(m_window->pokes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(m_window->pokes.front().first), poked);
    QCOMPARE(QString::fromStdString(m_window->pokes.front().second), text);

    // The very next call, from another process, sees the handler's work.
    const Reply after = call(client, QStringLiteral("Request"), {QStringLiteral("ToAmt")});
    QCOMPARE(after.text, toAmt);
    // Asks under the spelling that was poked, so that reading is shown to find the same item as
    // writing did.
    QCOMPARE(call(client, QStringLiteral("Request"), {item}).text, held);
}

void TestLinkTransport::requestRightBehindPokeSeesItsEffect()
{
    // Both calls go out before either reply is back, so only a handler that has run to
    // its end inside the Poke can be seen by the Request.
    BusClient client(m_bus, QStringLiteral("pipe"));
    // One connection is used for all the calls, since D-Bus keeps the order of messages from one
    // sender to one receiver. Two connections would give no such promise, and the Request could
    // overtake the Poke.
    QVERIFY(client->isConnected());
    for (const char* amount : {"9", "10", "11"}) {
        const QString text = QString::fromLatin1(amount);
        const QDBusPendingCall poke =
            client->asyncCall(linkCall(QStringLiteral("Poke"), {"setamt", text}));
        const QDBusPendingCall request =
            client->asyncCall(linkCall(QStringLiteral("Request"), {"TOAMT"}));
        // Spins the event loop, which both serves the two calls and takes in their replies. A
        // blocking wait would stop the very thread that has to answer.
        QTRY_VERIFY(poke.isFinished() && request.isFinished());
        QVERIFY2(!poke.isError(), qPrintable(poke.error().message()));
        // For the amount "9" the handler leaves "1|1|2|9". A Request answered before the handler's
        // end would return the text of the round before, which is why the amounts differ from each
        // other and from the starting 1.
        QCOMPARE(request.reply().arguments().value(0).toString(), "1|1|2|" + text);
    }
}

void TestLinkTransport::refusals_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    for (const char* client : clients()) {
        const QString c = QString::fromLatin1(client);
        QTest::addRow("%s Request Nope", client)
            << c << "Request" << QStringList{"Nope"} << UnknownItem;
        // "ToAm" and "ToAmtX" differ from an item by one letter at the end, so a lookup that
        // compares just the shorter length would accept one of them.
        QTest::addRow("%s Request ToAm, a prefix", client)
            << c << "Request" << QStringList{"ToAm"} << UnknownItem;
        QTest::addRow("%s Request ToAmtX, a longer name", client)
            << c << "Request" << QStringList{"ToAmtX"} << UnknownItem;
        // Only ASCII letters fold: U+017F would fold to "s" under Unicode rules.
        QTest::addRow("%s Request \u017FetAmt with a long s", client)
            << c << "Request" << QStringList{QStringLiteral("\u017FetAmt")} << UnknownItem;
        QTest::addRow("%s Poke Nope", client)
            << c << "Poke" << QStringList{"Nope", "1"} << UnknownItem;
        QTest::addRow("%s Execute Quit", client)
            << c << "Execute" << QStringList{"[Quit]"} << NotSupported;
        // The command's content makes no difference: an empty one is refused with the same error
        // as "[Quit]".
        QTest::addRow("%s Execute empty", client)
            << c << "Execute" << QStringList{""} << NotSupported;
    }
}

void TestLinkTransport::refusals()
{
    QFETCH(QString, client);
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // The whole map is copied, not one text, because the window's write() would create an entry
    // for a name it does not have. Comparing the maps afterwards catches such an added entry as
    // well as a changed text.
    const auto before = m_window->texts;
    const Reply reply = call(client, method, arguments);
    QVERIFY(reply.finished);
    QCOMPARE(reply.error, error);
    QVERIFY(m_window->pokes.empty());
    QVERIFY(m_window->texts == before);
}

void TestLinkTransport::texts_data()
{
    QTest::addColumn<QString>("sent");      // UTF-8 on the bus
    QTest::addColumn<QByteArray>("stored"); // the window's Windows-1252 bytes
    QTest::addColumn<QString>("back");      // what a Request then returns

    // The character takes two bytes in UTF-8 and one in Windows-1252, so a text passed on without
    // conversion would fail here.
    QTest::newRow("e acute") << QStringLiteral("\u00e9") << QByteArray("\xE9")
                             << QStringLiteral("\u00e9");
    // Byte 0x80 tells Windows-1252 from Latin-1, which has a control character there and no euro
    // sign. The next row does the same for 0x8C, 0x89 and 0x9E.
    QTest::newRow("euro sign") << QStringLiteral("\u20ac") << QByteArray("\x80")
                               << QStringLiteral("\u20ac");
    QTest::newRow("OE, per mille, z caron")
        << QStringLiteral("\u0152\u2030\u017e") << QByteArray("\x8C\x89\x9E")
        << QStringLiteral("\u0152\u2030\u017e");
    QTest::newRow("CJK 日 has no form")
        << QStringLiteral("12 \u65e5") << QByteArray("12 ?") << QStringLiteral("12 ?");
    QTest::newRow("emoji outside the BMP is one ?")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b") << QStringLiteral("a?b");
    QTest::newRow("plain ASCII") << QStringLiteral("3.5E+02") << QByteArray("3.5E+02")
                                 << QStringLiteral("3.5E+02");
}

void TestLinkTransport::texts()
{
    QFETCH(QString, sent);
    QFETCH(QByteArray, stored);
    QFETCH(QString, back);

    // FromLabel is used because it has no change handler in the fake window: what is stored is
    // exactly what the link handed over, not a number read and written back.
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Poke"), {"FromLabel", sent}).error,
             QString());
    QCOMPARE(m_window->pokes.size(), std::size_t{1});
    QCOMPARE(bytes(m_window->pokes.front().second), stored);
    QCOMPARE(bytes(m_window->texts.at("FromLabel")), stored);
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"FromLabel"}).text,
             back);
}

void TestLinkTransport::changedReachesMatchingClients()
{
    BusClient client(m_bus, QStringLiteral("watcher"));
    QDBusConnection& watcher = client.connection();
    QVERIFY(watcher.isConnected());
    // The two logs differ in their match: the first takes every Changed signal, the second asks
    // the bus for those whose first argument is "ToAmt". That match is exact in case, so it works
    // only if the signal carries the item's own spelling.
    ChangeLog all;
    ChangeLog toAmt;
    const QString path = QStringLiteral("/Convert");
    const QString interface = QStringLiteral("org.mensurix.Link");
    const QString changed = QStringLiteral("Changed");
    QVERIFY(
        watcher.connect(Service, path, interface, changed, &all, SLOT(changed(QString, QString))));
    QVERIFY(watcher.connect(Service, path, interface, changed, {QStringLiteral("ToAmt")}, QString(),
                            &toAmt, SLOT(changed(QString, QString))));

    // A client's poke: the poked item changes, then the handler's result.
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Poke"), {"setamt", "7"}).error,
             QString());
    // The program's own writes, named in any case, in Windows-1252.
    m_window->texts["ToAmt"] = "Caf\xE9";
    // The text was put into the map under "ToAmt" by hand, because write("toamt", ...) would have
    // added a second entry under the wrong spelling.
    m_source->notifyChanged("toamt", "Caf\xE9");
    // Written again unchanged: no change, so nothing goes out.
    m_source->notifyChanged("ToAmt", "Caf\xE9");
    // Not an item: nothing goes out.
    m_source->notifyChanged("Nope", "x");
    // Stopped: nothing goes out either, and a restart serves advises again. A client
    // that matches on the bus name takes a signal only from the owner it knows of, so
    // the restart's change waits until the watcher has heard that the name is owned again.
    QDBusServiceWatcher owned(Service, watcher, QDBusServiceWatcher::WatchForRegistration);
    // The watcher is made while the name is already owned and looks at registrations alone, so
    // neither the first start nor the release in stop() counts, and the restart brings the number
    // to exactly 1.
    int registrations = 0;
    connect(&owned, &QDBusServiceWatcher::serviceRegistered, this, [&] { ++registrations; });
    m_source->stop();
    m_source->notifyChanged("ToAmt", "while stopped");
    QVERIFY(m_source->start(m_connection));
    QTRY_COMPARE(registrations, 1);
    // The blank after \x80 ends the hex escape; a 5 directly behind it would be read as part of
    // the escape.
    m_source->notifyChanged("ToAmt", "\x80 5");

    const QStringList expected{"ToAmt=1|1|2|7", QStringLiteral("ToAmt=Caf\u00e9"),
                               QStringLiteral("ToAmt=\u20ac 5")};
    // Signals from one sender arrive in order, so once this last change is in, the repeated text,
    // the unknown item and the write while stopped would have shown up before it. The signals
    // travel through the daemon, hence the retrying comparison.
    QTRY_COMPARE(toAmt.seen, expected);
    // The window writes SetAmt twice during the poke, first as sent and then in its own form. Both
    // are "7" here, so the second is no change and a single "SetAmt=7" is expected.
    QTRY_COMPARE(all.seen, QStringList{"SetAmt=7"} + expected);
}

void TestLinkTransport::introspectionNamesEverything()
{
    const PrivateBus::Run run =
        m_bus.run(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                   QStringLiteral("--dest=") + Service, QStringLiteral("/Convert"),
                   QStringLiteral("org.freedesktop.DBus.Introspectable.Introspect")});
    QCOMPARE(run.exitCode, 0);

    // Each member of org.mensurix.Link as one line: "method Poke(in s item, in s text)".
    QStringList members;
    QString current;
    QStringList args;
    bool inLink = false;
    // The literal reply starts with three blanks, as in call(), and these are taken off before
    // parsing.
    QXmlStreamReader xml(run.out.trimmed());
    while (!xml.atEnd()) {
        xml.readNext();
        const QString tag = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.isStartElement() && tag == QLatin1String("interface")) {
            // The object also describes standard interfaces, whose methods must not get into the
            // list; the flag lets through what stands inside org.mensurix.Link.
            inLink = a.value(QLatin1String("name")) == QLatin1String("org.mensurix.Link");
        } else if (inLink && xml.isStartElement() &&
                   (tag == QLatin1String("method") || tag == QLatin1String("signal"))) {
            current = tag + QLatin1Char(' ') + a.value(QLatin1String("name")).toString();
            args.clear();
        } else if (inLink && xml.isStartElement() && tag == QLatin1String("arg")) {
            QString arg = a.value(QLatin1String("type")).toString() + QLatin1Char(' ') +
                          a.value(QLatin1String("name")).toString();
            // Arguments of methods have a direction and those of signals have none here, which
            // gives "in s item" for Poke and plain "s item" for Changed.
            if (a.hasAttribute(QLatin1String("direction"))) {
                arg.prepend(a.value(QLatin1String("direction")).toString() + QLatin1Char(' '));
            }
            args << arg;
        } else if (inLink && xml.isEndElement() &&
                   (tag == QLatin1String("method") || tag == QLatin1String("signal"))) {
            // The line is finished at the closing tag, when all arguments have been read. An
            // element without arguments would come out as "name()".
            members << current + QLatin1Char('(') + args.join(QLatin1String(", ")) +
                           QLatin1Char(')');
        } else if (xml.isEndElement() && tag == QLatin1String("interface")) {
            inLink = false;
        }
    }
    // The loop also ends at a parse error, so without this check a document cut short would look
    // like an interface with fewer members.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The list stands in parentheses because the preprocessor does not treat braces as grouping
    // and would take its commas for separators of macro arguments.
    QCOMPARE(
        members,
        (QStringList{"method Request(in s item, out s text)", "method Poke(in s item, in s text)",
                     "method Execute(in s command)", "signal Changed(s item, s text)"}));
    QVERIFY(run.out.contains("org.freedesktop.DBus.Introspectable"));
}

void TestLinkTransport::secondSourceLeavesNameWithFirst()
{
    // baseService() is the connection's unique name, which the daemon reports as the owner of a
    // well-known name. These queries may block, as the daemon that answers them is another
    // process.
    const QString firstOwner = m_connection.baseService();
    QCOMPARE(m_connection.interface()->serviceOwner(Service).value(), firstOwner);

    // The second source needs a connection of its own, since the bus gives a name to a connection
    // and not to an object in the program.
    BusClient otherClient(m_bus, QStringLiteral("second"));
    QDBusConnection& other = otherClient.connection();
    QVERIFY(other.isConnected());
    {
        LinkSource second;
        FakeWindow secondWindow(second);
        // A text of its own, so that a Request answered by the wrong source would be recognized.
        secondWindow.texts["ToAmt"] = "second";
        QVERIFY(!second.start(other));
        QVERIFY(!second.isRunning());
        QVERIFY2(second.errorString().contains(Service), qPrintable(second.errorString()));

        // Another program that asks for the name with "replace existing" and "do not
        // queue" (flags 2 | 4) is told it exists: the first never allowed replacement.
        const PrivateBus::Run grab = m_bus.run(
            QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.RequestName"),
             QStringLiteral("string:") + Service, QStringLiteral("uint32:6")});
        // Being refused the name is not an error on the bus but a result code in a normal reply,
        // so the exit code is 0 and the number printed has to be checked too.
        QCOMPARE(grab.exitCode, 0);
        QCOMPARE(grab.out.trimmed(), QByteArray("uint32 3")); // DBUS_REQUEST_NAME_REPLY_EXISTS

        QCOMPARE(m_connection.interface()->serviceOwner(Service).value(), firstOwner);
        QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"ToAmt"}).text,
                 QStringLiteral("1|1|2|1"));

        // The second did not queue either: once the first lets go, nobody owns the name.
        m_source->stop();
        QVERIFY(!m_connection.interface()->isServiceRegistered(Service).value());
    }
}

void TestLinkTransport::stopRemovesService()
{
    QVERIFY(m_source->isRunning());
    m_source->stop();
    QVERIFY(!m_source->isRunning());
    QVERIFY(!m_connection.interface()->isServiceRegistered(Service).value());
    // Here the error comes from the daemon, which finds no owner for the name, and not from the
    // link.
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"ToAmt"}).error,
             ServiceUnknown);
    // The object went with the name, or a fresh start could not register it again.
    QVERIFY2(m_source->start(m_connection), qPrintable(m_source->errorString()));
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"ToAmt"}).text,
             QStringLiteral("1|1|2|1"));
}

void TestLinkTransport::largeCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments"); // "*" stands for the long text
    QTest::addColumn<qint64>("length");         // of the long text, in characters
    QTest::addColumn<QString>("fill");          // the character it repeats
    QTest::addColumn<int>("copies");            // sent together, before any reply
    QTest::addColumn<QString>("error");         // empty: the poke is taken

    const qint64 max = LinkAdaptor::MaxText;
    const QStringList text{"FromLabel", "*"};
    // Execute is refused as not supported even at this size, and not as too long, so the expected
    // error differs from that of Request and Poke.
    QTest::newRow("Execute, 65 MiB")
        << "Execute" << QStringList{"*"} << Large << "x" << 1 << NotSupported;
    // Two such texts make 130 MiB in flight on one connection, twice what a single call brings.
    QTest::newRow("Execute, two of 65 MiB at once")
        << "Execute" << QStringList{"*"} << Large << "x" << 2 << NotSupported;
    QTest::newRow("Request, a name of 65 MiB")
        << "Request" << QStringList{"*"} << Large << "x" << 1 << TooLong;
    QTest::newRow("Poke, a name of 65 MiB")
        << "Poke" << QStringList{"*", "1"} << Large << "x" << 1 << TooLong;
    QTest::newRow("Poke, a text of 65 MiB") << "Poke" << text << Large << "x" << 1 << TooLong;
    QTest::newRow("a method the link has not, 65 MiB")
        << "Fetch" << QStringList{"*"} << Large << "x" << 1 << UnknownMethod;
    // With the rows at the limit below, this pins the boundary: a text of MaxText characters is
    // taken and one of MaxText + 1 is refused.
    QTest::newRow("Poke, a text one over the limit")
        << "Poke" << text << max + 1 << "x" << 1 << TooLong;
    QTest::newRow("Request, a name one over the limit")
        << "Request" << QStringList{"*"} << max + 1 << "x" << 1 << TooLong;
    QTest::newRow("Poke, a text at the limit") << "Poke" << text << max << "x" << 1 << QString();
    // Counted in characters: two bytes each on the bus, one in the window.
    QTest::newRow("Poke, a text at the limit in e acute")
        << "Poke" << text << max << QStringLiteral("\u00e9") << 1 << QString();
}

void TestLinkTransport::largeCalls()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(qint64, length);
    QFETCH(QString, fill);
    QFETCH(int, copies);
    QFETCH(QString, error);

    const QString longText(length, fill.front());
    QVariantList values;
    for (const QString& argument : arguments) {
        // The placeholder is replaced only now so that the table need not hold the long texts.
        // QString shares its data, so the list refers to longText and does not copy it.
        values << (argument == QLatin1String("*") ? longText : argument);
    }
    QDBusMessage message = linkCall(method, values);
    values.clear();

    BusClient large(m_bus, QStringLiteral("large"));
    QDBusConnection& client = large.connection();
    QVERIFY(client.isConnected());
    QList<QDBusPendingCall> calls;
    for (int i = 0; i < copies; ++i) {
        // The default reply timeout of 25 s could run out while so much data goes through the
        // daemon, and the error would then be a timeout and not the link's answer.
        calls << client.asyncCall(message, 120000);
    }
    message = QDBusMessage();
    // isFinished() just looks at the state. Waiting on a call with waitForFinished() would block
    // the thread that serves the link.
    const auto allFinished = [&calls] {
        return std::all_of(calls.cbegin(), calls.cend(),
                           [](const QDBusPendingCall& c) { return c.isFinished(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(), 120000);
    for (const QDBusPendingCall& c : calls) {
        // A call that succeeded has an error with an empty name, so this one comparison serves for
        // taken and refused calls alike.
        QCOMPARE(c.error().name(), error);
    }
    calls.clear();

    if (error.isEmpty()) {
        QCOMPARE(m_window->pokes.size(), std::size_t{1});
        // One byte per character is expected: a text of e acute arrives with half the bytes it had
        // on the bus and has the same length in the window as one of "x".
        const char stored = fill == QLatin1String("x") ? 'x' : '\xE9';
        QVERIFY(m_window->pokes.front().second == std::string(length, stored));
    } else {
        QVERIFY(m_window->pokes.empty());
    }

    // Every other client is answered as before, and so is this one.
    const Reply other = call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"ToAmt"});
    QVERIFY(other.finished);
    QCOMPARE(other.text, QStringLiteral("1|1|2|1"));
    // Asynchronous: the link it calls is served by this very thread.
    const QDBusPendingCall again =
        client.asyncCall(linkCall(QStringLiteral("Request"), {QStringLiteral("Label1")}));
    QTRY_VERIFY_WITH_TIMEOUT(again.isFinished(), 10000);
    // The answer on the connection that sent the large message shows that the link still reads
    // from it and has not dropped it.
    QCOMPARE(again.reply().arguments().value(0).toString(), QStringLiteral("To"));
}

void TestLinkTransport::stopDoesNotWaitForTheBus()
{
    // The daemon answers for its own name with its process.
    const QDBusReply<uint> daemon =
        m_connection.interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
    // The checks before the signal matter: kill() must get the process the bus itself named, not a
    // default value.
    QVERIFY2(daemon.isValid(), qPrintable(daemon.error().message()));
    const auto pid = static_cast<pid_t>(daemon.value());

    // A bus that answers nothing, as a stopped or swamped daemon.
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    // If a check fails and returns early, the guard lets the daemon go on; left stopped, it would
    // hold up the tests that follow.
    auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    QElapsedTimer timer;
    timer.start();
    m_source->stop();
    const qint64 elapsed = timer.elapsed();
    // The time was taken while the daemon was still stopped. The guard is then put aside so that
    // the signal is sent once, with its result checked.
    resume.dismiss();
    QVERIFY(::kill(pid, SIGCONT) == 0);
    qInfo("stop() with the daemon stopped returned after %lld ms", elapsed);
    // A blocking call would wait for the bus's own reply timeout of 25 s.
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
    QVERIFY(!m_source->isRunning());

    // Once the daemon goes on, the name is free and nobody answers for it.
    QVERIFY(!m_connection.interface()->isServiceRegistered(Service).value());
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Request"), {"ToAmt"}).error,
             ServiceUnknown);
}

// ---------------------------------------------------------------------------------------
// mnsx-link against the same source

void TestLinkTransport::tool_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The tool's exit codes in these rows are 0 for success, 1 for a wrong command line and 3 for
    // an unknown item. Code 2, for a converter that is not running, has tests of its own below.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");          // a part of the message on standard error
    QTest::addColumn<QByteArrayList>("pokes"); // as the window stored them

    QTest::newRow("request ToAmt") << QStringList{"request", "ToAmt"} << 0
                                   << QByteArray("1|1|2|1\n") << QString() << QByteArrayList{};
    // The window holds the bytes E9 and 80; the tool prints them as UTF-8, C3 A9 and E2 82 AC.
    QTest::newRow("request fromlabel in Windows-1252")
        << QStringList{"request", "fromlabel"} << 0 << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\n")
        << QString() << QByteArrayList{};
    QTest::newRow("poke SetAmt 12.50")
        << QStringList{"poke", "SetAmt", "12.50"} << 0 << QByteArray() << QString()
        << QByteArrayList{"SetAmt=12.50"};
    QTest::newRow("poke FromLabel M\u00e8tre \u20ac")
        << QStringList{"poke", "FromLabel", QStringLiteral("M\u00e8tre \u20ac")} << 0
        << QByteArray() << QString() << QByteArrayList{"FromLabel=M\xE8tre \x80"};
    // Each value goes with a line end, which the window's reading of it drops: a value
    // the window took then reads back in the window's own form.
    QTest::newRow("convert 3 1 2 12.50")
        << QStringList{"convert", "3", "1", "2", "12.50"} << 0 << QByteArray("3|1|2|12.5\n")
        << QString()
        << QByteArrayList{"Category=3\n", "FromUnit=1\n", "ToUnit=2\n", "SetAmt=12.50\n"};
    QTest::newRow("request Nope") << QStringList{"request", "Nope"} << 3 << QByteArray()
                                  << "no item named \"Nope\"" << QByteArrayList{};
    QTest::newRow("poke Nope 1") << QStringList{"poke", "Nope", "1"} << 3 << QByteArray()
                                 << "no item named \"Nope\"" << QByteArrayList{};
    // Advise would otherwise run until stopped, so the row also shows that an unknown item ends it
    // by itself.
    QTest::newRow("advise Nope") << QStringList{"advise", "Nope"} << 3 << QByteArray()
                                 << "no item named \"Nope\"" << QByteArrayList{};
    // In this row and those after it the arguments alone are at fault: the tool must say so and
    // leave the window without a poke.
    QTest::newRow("no arguments") << QStringList{} << 1 << QByteArray() << "no command"
                                  << QByteArrayList{};
    QTest::newRow("unknown command fetch") << QStringList{"fetch", "ToAmt"} << 1 << QByteArray()
                                           << "unknown command \"fetch\"" << QByteArrayList{};
    QTest::newRow("request ToAmt SetAmt")
        << QStringList{"request", "ToAmt", "SetAmt"} << 1 << QByteArray() << "too many arguments"
        << QByteArrayList{};
    QTest::newRow("poke SetAmt without text") << QStringList{"poke", "SetAmt"} << 1 << QByteArray()
                                              << "too few arguments" << QByteArrayList{};
    QTest::newRow("convert with three values")
        << QStringList{"convert", "3", "1", "2"} << 1 << QByteArray() << "too few arguments"
        << QByteArrayList{};
}

void TestLinkTransport::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(QByteArrayList, pokes);

    const PrivateBus::Run run = m_bus.run(linkTool(), arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(run.out, out);
    // The empty case is separate because every text contains the empty string: contains() would
    // pass whatever the tool had printed.
    if (err.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
    } else {
        QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
    }
    if (status == 1) {
        QVERIFY2(run.err.contains("Usage:"), run.err.constData());
    }
    QByteArrayList seen;
    for (const auto& [item, text] : m_window->pokes) {
        seen << bytes(item + "=" + text);
    }
    // The order counts too. For convert it must be the category, the two units and the amount
    // last, as the printed result comes from the window's state after the last poke.
    QCOMPARE(seen, pokes);
}

void TestLinkTransport::toolHelpIsAManual()
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const PrivateBus::Run run = m_bus.run(linkTool(), {option});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Each search starts where the last heading was found, so the sections must be present and
        // also stand in this order.
        qsizetype at = 0;
        for (const char* section :
             {"NAME\n", "SYNOPSIS\n", "DESCRIPTION\n", "ITEMS\n", "EXIT STATUS\n", "EXAMPLES\n"}) {
            // The line end in front keeps a heading's word inside a sentence from matching. A
            // manual that begins with "NAME" has no line end there, so indexOf() gives -1 and
            // startsWith() accepts it; qMax() then keeps the position at 0.
            const qsizetype found = run.out.indexOf(QByteArray("\n") + section, at);
            QVERIFY2(found >= 0 || (at == 0 && run.out.startsWith(section)), section);
            at = qMax(found, at);
        }
        // This list is longer than the fake window's seven items: the manual is checked as a text,
        // without regard to what is being served.
        for (const char* item : {"Category", "FromUnit", "ToUnit", "SetAmt", "CatLabel", "ToAmt",
                                 "FromLabel", "ToLabel", "FromAmt", "Label1", "Label2"}) {
            QVERIFY2(run.out.contains(item), item);
        }
    }
}

void TestLinkTransport::toolNotRunning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("request ToAmt") << QStringList{"request", "ToAmt"};
    QTest::newRow("poke SetAmt 2") << QStringList{"poke", "SetAmt", "2"};
    QTest::newRow("convert 1 1 2 5") << QStringList{"convert", "1", "1", "2", "5"};
    QTest::newRow("advise ToAmt") << QStringList{"advise", "ToAmt"};
}

void TestLinkTransport::toolNotRunning()
{
    QFETCH(QStringList, arguments);

    // The bus itself stays up, so what the tool meets is a name without an owner and not a failed
    // connection.
    m_source->stop();
    const PrivateBus::Run run = m_bus.run(linkTool(), arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    // Nothing may reach standard output, where a script would take it for a result.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("not running"), run.err.constData());
}

// Starts "mnsx-link advise ITEM" for ToAmt, spelt as given.
void TestLinkTransport::startAdvise(QProcess& advise, const QString& item)
{
    // The environment has to be set before the start, as a running process does not see later
    // changes to it.
    m_bus.prepare(advise);
    advise.start(linkTool(), {QStringLiteral("advise"), item});
    // Blocking is harmless here, since starting a process needs no answer from the link. The wait
    // that follows looks for "ToAmt" whatever the spelling given, because the window counts
    // requests under its own names.
    QVERIFY(advise.waitForStarted(5000));
    // The client checks the item with a Request only after its match rule is in place,
    // so once the Request has arrived no change can slip by it.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->requests["ToAmt"] > 0, 10000);
}

void TestLinkTransport::toolAdvisePrintsChangesUntilStopped_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("ToAmt ended by SIGTERM") << "ToAmt" << SIGTERM;
    QTest::newRow("toamt ended by SIGINT") << "toamt" << SIGINT;
}

void TestLinkTransport::toolAdvisePrintsChangesUntilStopped()
{
    QFETCH(QString, item);
    QFETCH(int, signalNumber);

    // Should the test end early, QProcess's destructor kills the client, so none is left running.
    QProcess advise;
    startAdvise(advise, item);

    // A client's poke (SetAmt changes too, and must not be printed), then a write by the
    // program in Windows-1252.
    QCOMPARE(call(QStringLiteral("dbus-send"), QStringLiteral("Poke"), {"SetAmt", "5"}).error,
             QString());
    m_window->write("ToAmt", "Caf\xE9");
    // The macro evaluates its expression again at each try, and each time += adds what has arrived
    // since. The output may come in pieces, so a single read could miss its end.
    QByteArray out;
    QTRY_COMPARE_WITH_TIMEOUT(out += advise.readAllStandardOutput(),
                              QByteArray("1|1|2|5\nCaf\xC3\xA9\n"), 10000);

    QVERIFY(::kill(static_cast<pid_t>(advise.processId()), signalNumber) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(advise.state(), QProcess::NotRunning, 10000);
    // A process ended by a signal's default action is reported as CrashExit. NormalExit with code
    // 0 shows that the tool catches the signal and finishes by itself.
    QCOMPARE(advise.exitStatus(), QProcess::NormalExit);
    QCOMPARE(advise.exitCode(), 0);
    // Reads once more after the end, so that anything printed while stopping would show as a
    // difference.
    QCOMPARE(out + advise.readAllStandardOutput(), QByteArray("1|1|2|5\nCaf\xC3\xA9\n"));
    QCOMPARE(advise.readAllStandardError(), QByteArray());
}

void TestLinkTransport::toolAdviseEndsWhenConverterCloses()
{
    QProcess advise;
    startAdvise(advise, QStringLiteral("ToAmt"));
    // Only the name goes; the tool's connection to the bus stays up, and it has to notice the loss
    // of the owner.
    m_source->stop();
    QTRY_COMPARE_WITH_TIMEOUT(advise.state(), QProcess::NotRunning, 10000);
    QCOMPARE(advise.exitStatus(), QProcess::NormalExit);
    // The same code as when the converter was not running from the start; the message tells the
    // two cases apart.
    QCOMPARE(advise.exitCode(), 2);
    QVERIFY(advise.readAllStandardError().contains("closed"));
}

// Gives the tests a QCoreApplication, whose event loop QProcess and QtDBus need, and does without
// a display.
QTEST_GUILESS_MAIN(TestLinkTransport)
#include "tst_linktransport.moc"
