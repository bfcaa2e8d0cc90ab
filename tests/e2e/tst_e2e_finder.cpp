// Edit > Find Unit on the real program: keys typed with xdotool into its window, the
// unit taken read back over the link, and the Changed signals a client saw meanwhile.

#include "converter.h"
#include "monitor.h"
#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include "support/datafile.h"

#include <QLocale>
#include <QTest>

using namespace mnsx::e2e;

namespace {

const QString FinderTitle = QStringLiteral("Find Unit");

QString item(const Stage& stage, const char* name)
{
    return requestItem(stage.bus(), QLatin1String(name));
}

bool oneWindow(const QList<XWindow>& windows)
{
    return windows.size() == 1;
}

// Ctrl+F in the focused main window, and the keyboard in the finder once it is up.
bool openFinder(const Stage& stage, const QString& mainWindow, QString* error)
{
    if (!focusWindow(stage, mainWindow) || !pressKeys(stage, {QStringLiteral("ctrl+f")})) {
        *error = QStringLiteral("cannot press Ctrl+F in the main window");
        return false;
    }
    QList<XWindow> finders;
    if (!waitForWindows(stage, FinderTitle, oneWindow, finders)) {
        *error = QStringLiteral("the finder did not come up");
        return false;
    }
    if (!focusWindow(stage, finders.front().id)) {
        *error = QStringLiteral("cannot focus the finder");
        return false;
    }
    return true;
}

bool finderClosed(const Stage& stage)
{
    QList<XWindow> finders;
    return waitForWindows(
        stage, FinderTitle, [](const QList<XWindow>& w) { return w.empty(); }, finders);
}

// Opens the finder, types text into it and presses keys there, after which it must
// have closed.
bool takeInFinder(const Stage& stage, const QString& mainWindow, const QString& text,
                  const QStringList& keys, QString* error)
{
    if (!openFinder(stage, mainWindow, error))
        return false;
    if (!typeText(stage, text) || !pressKeys(stage, keys)) {
        *error = QStringLiteral("cannot type \"%1\" and press %2 in the finder")
                     .arg(text, keys.join(u' '));
        return false;
    }
    if (!finderClosed(stage)) {
        *error =
            QStringLiteral("the finder stayed open after \"%1\" and %2").arg(text, keys.join(u' '));
        return false;
    }
    return true;
}

} // namespace

class E2eFinder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void typedNamesSelectUnitsAsClicksWould();
    void secondUnitOfTheCategoryKeepsTheFirst_data();
    void secondUnitOfTheCategoryKeepsTheFirst();
};

void E2eFinder::typedNamesSelectUnitsAsClicksWould()
{
    Stage stage;
    RunningConverter run;
    QString why;
    QVERIFY2(stage.start(&why), qPrintable(why));
    QVERIFY2(run.start(stage, RunningConverter::fixture(), &why), qPrintable(why));
    QList<XWindow> windows;
    QVERIFY(waitForWindows(stage, ProgramTitle, mainWindowMapped, windows));
    const QString mainWindow = windows.front().id;
    ChangedMonitor advise;
    QVERIFY2(advise.start(stage, QString(), &why), qPrintable(why));

    // "min": Minutes, in Time; Enter puts it in the From list.
    QVERIFY2(
        takeInFinder(stage, mainWindow, QStringLiteral("min"), {QStringLiteral("Return")}, &why),
        qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "Category"), QStringLiteral("3"), 5000);
    QCOMPARE(item(stage, "CatLabel"), QStringLiteral("Time"));
    QCOMPARE(item(stage, "FromUnit"), QStringLiteral("2"));
    QCOMPARE(item(stage, "FromLabel"), QStringLiteral("Minutes"));
    QCOMPARE(item(stage, "ToAmt"), QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(advise.changes().contains(ChangedMonitor::Change("FromUnit", "2")),
                             5000);
    // As a click on the button and then on the entry: the category first, then the units.
    const QList<ChangedMonitor::Change> changes = advise.changes();
    const qsizetype category = changes.indexOf(ChangedMonitor::Change("Category", "3"));
    const qsizetype catLabel = changes.indexOf(ChangedMonitor::Change("CatLabel", "Time"));
    const qsizetype fromUnit = changes.indexOf(ChangedMonitor::Change("FromUnit", "2"));
    QVERIFY2(category >= 0 && category < catLabel && catLabel < fromUnit,
             qPrintable(QStringLiteral("%1 %2 %3").arg(category).arg(catLabel).arg(fromUnit)));

    // "cent" then Shift+Enter: Cent in the To list, in a category named outside ASCII.
    QVERIFY2(takeInFinder(stage, mainWindow, QStringLiteral("cent"),
                          {QStringLiteral("shift+Return")}, &why),
             qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "CatLabel"), QStringLiteral("W\u00e4hrung"), 5000);
    QCOMPARE(item(stage, "ToLabel"), QStringLiteral("Cent"));
    QCOMPARE(item(stage, "ToAmt"), QStringLiteral("100"));

    // Down to the second match, then Esc: nothing changes.
    QVERIFY2(takeInFinder(stage, mainWindow, QStringLiteral("gram"),
                          {QStringLiteral("Down"), QStringLiteral("Escape")}, &why),
             qPrintable(why));
    QCOMPARE(item(stage, "Category"), QStringLiteral("4"));
    QCOMPARE(item(stage, "ToAmt"), QStringLiteral("100"));

    // The window takes typing again.
    QVERIFY(focusWindow(stage, mainWindow));
    QVERIFY(pressKeys(stage, {QStringLiteral("alt+f"), QStringLiteral("shift+Tab")}));
    QVERIFY(typeText(stage, QStringLiteral("3")));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "ToAmt"), QStringLiteral("300"), 5000);
}

void E2eFinder::secondUnitOfTheCategoryKeepsTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<QStringList>("changes"); // item=text, every Changed of the second take
    QTest::newRow("km/h Enter, then mph Shift+Enter")
        << "km/h"
        << "Return"
        << "mph"
        << "shift+Return"
        << QStringList{"ToUnit=3", "ToLabel=Mile per hour [mph]", "ToAmt=.621371192237334"};
    QTest::newRow("mph Shift+Enter, then km/h Enter")
        << "mph"
        << "shift+Return"
        << "km/h"
        << "Return"
        << QStringList{"FromUnit=2", "FromLabel=Kilometre per hour [km/h]",
                       "ToAmt=.621371192237334"};
}

// The first unit chooses Velocity; the second, of Velocity too, goes into its list
// alone, and the unit the first one put in the other list stays.
void E2eFinder::secondUnitOfTheCategoryKeepsTheFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, firstKey);
    QFETCH(QString, second);
    QFETCH(QString, secondKey);
    QFETCH(QStringList, changes);

    Stage stage;
    RunningConverter run;
    QString why;
    QVERIFY2(stage.start(&why), qPrintable(why));
    RunningConverter::Setup setup;
    setup.dataFile = mnsx::test::writeCatalogue(mnsx::test::velocityCatalogue());
    QVERIFY2(run.start(stage, setup, &why), qPrintable(why));
    QList<XWindow> windows;
    QVERIFY(waitForWindows(stage, ProgramTitle, mainWindowMapped, windows));
    const QString mainWindow = windows.front().id;

    QVERIFY2(takeInFinder(stage, mainWindow, first, {firstKey}, &why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "Category"), QStringLiteral("2"), 5000);

    ChangedMonitor advise;
    QVERIFY2(advise.start(stage, QString(), &why), qPrintable(why));
    QVERIFY2(takeInFinder(stage, mainWindow, second, {secondKey}, &why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "ToAmt"), QStringLiteral(".621371192237334"), 5000);
    QCOMPARE(item(stage, "FromUnit"), QStringLiteral("2"));
    QCOMPARE(item(stage, "ToUnit"), QStringLiteral("3"));
    QCOMPARE(item(stage, "FromLabel"), QStringLiteral("Kilometre per hour [km/h]"));
    QCOMPARE(item(stage, "ToLabel"), QStringLiteral("Mile per hour [mph]"));
    QCOMPARE(item(stage, "Category"), QStringLiteral("2"));
    // The second take changed only its own unit and the result: the client saw no
    // category, no emptied result and no other unit go by.
    QTRY_VERIFY_WITH_TIMEOUT(
        advise.changes().contains(ChangedMonitor::Change("ToAmt", ".621371192237334")), 5000);
    QStringList seen;
    for (const ChangedMonitor::Change& change : advise.changes())
        seen << change.first + u'=' + change.second;
    QCOMPARE(seen, changes);
}

QTEST_GUILESS_MAIN(E2eFinder)
#include "tst_e2e_finder.moc"
