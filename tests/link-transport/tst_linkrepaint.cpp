// A window repainted by a poke's handler, served over a private bus: the repaint waits
// until the poke has been answered, then follows at once; with no poke being served it
// is made at once.

#include "linkcall.h"
#include "privatebus.h"

#include "platform/form.h"
#include "platform/label.h"
#include "platform/linksource.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QEvent>
#include <QTest>

#include <memory>
#include <string>

using mnsx::platform::Form;
using mnsx::platform::Label;
using mnsx::platform::LinkSource;

namespace {

// Counts the paints a widget receives.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestLinkRepaint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pokeRepaintsOnceAnswered();
    void repaintOutsideAPokeIsAtOnce();

private:
    PrivateBus m_bus;
    QDBusConnection m_connection{QString()};
    std::unique_ptr<Form> m_form;
    std::unique_ptr<Label> m_result;
    PaintCount m_count;
    std::unique_ptr<LinkSource> m_source;
    // What the poke's handler saw of the result label's paints, just after asking for
    // the repaint.
    int m_paintsInHandler = -1;
};

void TestLinkRepaint::initTestCase()
{
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    m_connection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("repaint-test"));
    QVERIFY2(m_connection.isConnected(), qPrintable(m_connection.lastError().message()));
}

void TestLinkRepaint::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("repaint-test"));
    m_bus.stop();
}

void TestLinkRepaint::init()
{
    Form::Design design;
    design.caption = "Repaint";
    design.clientWidth = 3000;
    design.clientHeight = 1500;
    m_form = std::make_unique<Form>(design);
    m_result = std::make_unique<Label>(m_form->client(), "1");
    m_result->widget()->setGeometry(10, 10, 150, 20);
    m_result->widget()->installEventFilter(&m_count);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form->window()));
    QTRY_VERIFY(m_count.paints > 0);
    m_count.paints = 0;

    m_source = std::make_unique<LinkSource>();
    m_source->addItem({"SetAmt", [] { return std::string(); },
                       [this](const std::string& text) {
                           // As a change handler does: a new result, and the window
                           // repainted at its end.
                           m_result->setCaption(text);
                           m_form->repaintNow();
                           m_paintsInHandler = m_count.paints;
                       }});
    QVERIFY2(m_source->start(m_connection), qPrintable(m_source->errorString()));
}

void TestLinkRepaint::cleanup()
{
    m_source.reset();
    m_result.reset();
    m_form.reset();
    m_paintsInHandler = -1;
}

void TestLinkRepaint::pokeRepaintsOnceAnswered()
{
    BusClient client(m_bus, QStringLiteral("client"));
    QVERIFY(client->isConnected());
    for (const char* amount : {"9", "10", "11"}) {
        const int before = m_count.paints;
        const QDBusPendingCall poke = client->asyncCall(
            linkCall(QStringLiteral("Poke"), {"SetAmt", QString::fromLatin1(amount)}));
        QTRY_VERIFY(poke.isFinished());
        QVERIFY2(!poke.isError(), qPrintable(poke.error().message()));
        QCOMPARE(m_paintsInHandler, before);
        QTRY_COMPARE(m_count.paints, before + 1);
        QCOMPARE(m_result->caption(), std::string(amount));
    }
}

void TestLinkRepaint::repaintOutsideAPokeIsAtOnce()
{
    const int before = m_count.paints;
    m_result->setCaption("12");
    m_form->repaintNow();
    QCOMPARE(m_count.paints, before + 1);
}

QTEST_MAIN(TestLinkRepaint)
#include "tst_linkrepaint.moc"
