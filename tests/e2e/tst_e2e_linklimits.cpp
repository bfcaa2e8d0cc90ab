// The link under calls far larger than any text the window holds, and the close while the
// bus answers nothing: the real program on a private session bus, with the bus limits of
// a desktop session, driven by this test's own connection and by dbus-send.

#include "converter.h"
#include "linkclients.h"
#include "running.h"
#include "stage.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <memory>

using namespace mnsx::e2e;

namespace {

// Past the 63 MiB of received messages at which libdbus stops reading a connection.
constexpr qsizetype Large = qsizetype{65} << 20;

// Every close must end well within this; a close that waits on the bus takes the bus's
// reply timeout of 25 s.
constexpr int CloseTimeoutMs = 5000;

} // namespace

class E2eLinkLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void largeCallLeavesTheLinkAnswering_data();
    void largeCallLeavesTheLinkAnswering();
    void closeDoesNotWaitForAStoppedBus();

private:
    // Closes the converter with SIGTERM: it must end cleanly within CloseTimeoutMs.
    void closeAndMeasure(const char* what);

    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<RunningConverter> m_run;
};

void E2eLinkLimits::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_stage = std::make_unique<Stage>();
    QString why;
    QVERIFY2(m_stage->start(&why), qPrintable(why));
}

void E2eLinkLimits::init()
{
    QVERIFY(m_stage);
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    m_run = std::make_unique<RunningConverter>();
    QString why;
    QVERIFY2(m_run->start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
}

void E2eLinkLimits::cleanup()
{
    m_run.reset();
}

void E2eLinkLimits::closeAndMeasure(const char* what)
{
    QElapsedTimer timer;
    timer.start();
    const Exit exit = m_run->converter().terminate(CloseTimeoutMs);
    const qint64 elapsed = timer.elapsed();
    qInfo("%s: SIGTERM to exit in %lld ms", what, elapsed);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe() + u' ' +
                                           QString::fromUtf8(m_run->converter().standardError())));
}

void E2eLinkLimits::largeCallLeavesTheLinkAnswering_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments"); // "*" stands for 65 MiB of digits
    QTest::addColumn<QString>("error");

    const QString tooLong = QStringLiteral("org.mensurix.Link.Error.TooLong");
    QTest::newRow("Poke FromAmt") << "Poke" << QStringList{"FromAmt", "*"} << tooLong;
    QTest::newRow("Poke SetAmt") << "Poke" << QStringList{"SetAmt", "*"} << tooLong;
    QTest::newRow("Request, as the item's name") << "Request" << QStringList{"*"} << tooLong;
    QTest::newRow("Execute") << "Execute" << QStringList{"*"}
                             << "org.mensurix.Link.Error.NotSupported";
    QTest::newRow("a method the link has not")
        << "Fetch" << QStringList{"*"} << "org.freedesktop.DBus.Error.UnknownMethod";
}

void E2eLinkLimits::largeCallLeavesTheLinkAnswering()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    QDBusMessage reply;
    {
        const QString digits(Large, QLatin1Char('7'));
        QVariantList values;
        for (const QString& argument : arguments)
            values << (argument == QLatin1String("*") ? digits : argument);
        reply = callLink(m_stage->bus(), method, values, 60000);
    }
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);

    // Another client is answered, and the window goes on taking pokes.
    QCOMPARE(dbusSend(*m_stage, QStringLiteral("Request"), {"FromAmt"}).text, QStringLiteral("1"));
    const ClientReply poke = dbusSend(*m_stage, QStringLiteral("Poke"), {"SetAmt", "2"});
    QVERIFY2(poke.ok, qPrintable(poke.describe));
    QCOMPARE(dbusSend(*m_stage, QStringLiteral("Request"), {"ToAmt"}).text, QStringLiteral("2000"));
    QCOMPARE(requestItem(m_stage->bus(), QStringLiteral("FromAmt")), QStringLiteral("2"));

    closeAndMeasure(qPrintable(method));
}

void E2eLinkLimits::closeDoesNotWaitForAStoppedBus()
{
    // The daemon answers for its own name with its process.
    const QDBusReply<uint> daemon =
        m_stage->bus().interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
    QVERIFY2(daemon.isValid(), qPrintable(daemon.error().message()));
    const auto pid = static_cast<pid_t>(daemon.value());

    QVERIFY(::kill(pid, SIGSTOP) == 0);
    const auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    closeAndMeasure("daemon stopped");
}

QTEST_GUILESS_MAIN(E2eLinkLimits)
#include "tst_e2e_linklimits.moc"
