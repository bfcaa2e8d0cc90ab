// The running program as a screen reader sees it: an AT-SPI client (atspi_reader.py, on
// pyatspi) reads the accessibility bus that the private session bus starts, while the
// program runs on the virtual display with its accessibility bridge always on.

#include "appfolder.h"
#include "catalogues.h"
#include "converter.h"
#include "programwindows.h"
#include "stage.h"
#include "xwindows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

using namespace mnsx::e2e;

namespace {

// MNSX_E2E_SOURCE_DIR must expand to a quoted string, because it is joined to the file name as
// adjacent literals at compile time.
const QString Reader = QStringLiteral(MNSX_E2E_SOURCE_DIR "/atspi_reader.py");
// An absolute path, so PATH has no say in which interpreter runs the reader.
const QString Python = QStringLiteral("/usr/bin/python3");
const QString AppName = QStringLiteral("MNSX50");

// The fixture catalogue's four categories, then the design captions of buttons 5 to 16.
const QStringList ButtonNames{QStringLiteral("Distance"),
                              QStringLiteral("Weight"),
                              QStringLiteral("Time"),
                              QString::fromUtf8("W\u00e4hrung"),
                              QStringLiteral("Power"),
                              QStringLiteral("Pressure"),
                              QStringLiteral("Temp"),
                              QStringLiteral("Time"),
                              QStringLiteral("Energy"),
                              QStringLiteral("Accelleration"),
                              QStringLiteral("Illumination"),
                              QStringLiteral("Force"),
                              QStringLiteral("1 Concentration"),
                              QStringLiteral("2 Electrical Current"),
                              QStringLiteral("3 Hydraulics"),
                              QStringLiteral("4 Density")};

// A missing or non-array "children" gives an empty array, so a leaf simply ends the loops and the
// recursion that use this.
QJsonArray childrenOf(const QJsonObject& node)
{
    return node.value(QLatin1String("children")).toArray();
}

// A node that is no object, or has no role, gives an empty string, so the tests' comparisons fail
// with a readable mismatch.
QString roleOf(const QJsonValue& node)
{
    return node.toObject().value(QLatin1String("role")).toString();
}

QString nameOf(const QJsonValue& node)
{
    return node.toObject().value(QLatin1String("name")).toString();
}

// Matches the whole state name, case included; a node without a "states" array has no state at
// all.
bool hasState(const QJsonValue& node, const char* state)
{
    return node.toObject()
        .value(QLatin1String("states"))
        .toArray()
        .contains(QJsonValue(QLatin1String(state)));
}

// Every name anywhere below node.
void collectNames(const QJsonObject& node, QStringList& names)
{
    // The node's own name goes in first, then those of its subtree, depth first. Names are
    // appended to what the list already holds, and empty ones are kept.
    names << node.value(QLatin1String("name")).toString();
    for (const QJsonValue& child : childrenOf(node))
        collectNames(child.toObject(), names);
}

// The converter running from its own installed folder with its window up, as each test needs it.
// Members are destroyed in reverse order, so m_converter goes before the folder that holds its
// executable. Tests declare their Stage first for the same reason: it outlives this object.
class ReadableConverter {
public:
    // The stage has to start first, since the environment, scratch folder and bus used below come
    // from it. The first step that fails ends the start and returns false; error is written
    // through unchecked here, so it must not be null.
    bool start(Stage& stage, QString* error)
    {
        if (!stage.start(error) || !m_folder.installProgram(fixtureCatalogue(), error))
            return false;
        QProcessEnvironment environment = stage.environment();
        // Without this variable Qt switches its AT-SPI bridge on only when the desktop reports
        // accessibility as enabled. It is set on a copy, so the stage's own environment stays as
        // it was.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (!m_converter.start(m_folder.executable(), environment, stage.scratch(), error) ||
            !m_converter.waitUntilLinked(stage.bus(), error))
            return false;
        QList<XWindow> windows;
        // Waiting for the main window to be alone keeps a later tree reading from catching the
        // splash window as a second child of the application.
        if (!waitForWindows(stage, ProgramTitle, mainWindowAlone, windows)) {
            *error = QStringLiteral("the main window did not come up alone");
            return false;
        }
        m_main = windows.front();
        return true;
    }
    Converter& converter() { return m_converter; }
    const XWindow& mainWindow() const { return m_main; }

private:
    AppFolder m_folder;
    Converter m_converter;
    XWindow m_main;
};

// The application's tree as the reader prints it.
bool readTree(const Stage& stage, QJsonObject& application, QString* error)
{
    const ToolResult read =
        stage.tool(Python, {Reader, QStringLiteral("tree"), AppName}, {}, 60000);
    if (!read.ok()) {
        *error = read.describe();
        return false;
    }
    QJsonParseError parsed;
    // A parse failure leaves application empty. Valid JSON that is not an object also gives an
    // empty one but no error, and then shows up in the callers' checks as missing windows or
    // controls.
    application = QJsonDocument::fromJson(read.out, &parsed).object();
    if (parsed.error != QJsonParseError::NoError) {
        *error = parsed.errorString();
        return false;
    }
    return true;
}

// The one top-level child of the application with that role and name.
QJsonObject windowOf(const QJsonObject& application, const QString& role, const QString& name)
{
    // The first match wins. No match gives an empty object, which callers detect with isEmpty() or
    // by the control count, as controlsOf() of an empty object is empty.
    for (const QJsonValue& child : childrenOf(application)) {
        if (roleOf(child) == role && nameOf(child) == name)
            return child.toObject();
    }
    return {};
}

// The client area of a window: its child with the role "filler".
QJsonArray controlsOf(const QJsonObject& window)
{
    for (const QJsonValue& child : childrenOf(window)) {
        if (roleOf(child) == QLatin1String("filler"))
            return childrenOf(child.toObject());
    }
    return {};
}

} // namespace

// Each test builds its own Stage and ReadableConverter, so no selection or amount carries over
// from one test to the next.
class E2eAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Sets the default for this test process only; the converter is a separate process.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void mainWindowIsReadInTabOrderWithNamesAndStates();
    void selectionAndResultUnitStayCurrent();
    void resultChangeIsAnnounced();
    void whatsNewIsADialogReadColumnByColumn();
};

void E2eAccessibility::mainWindowIsReadInTabOrderWithNamesAndStates()
{
    Stage stage;
    ReadableConverter run;
    QString why;
    QVERIFY2(run.start(stage, &why), qPrintable(why));
    QJsonObject application;
    QVERIFY2(readTree(stage, application, &why), qPrintable(why));

    // The splash window has closed: the main window is the application's only window.
    QCOMPARE(childrenOf(application).size(), 1);
    const QJsonObject main =
        windowOf(application, QStringLiteral("frame"), QStringLiteral("Mensurix 5.02"));
    QVERIFY(!main.isEmpty());
    QStringList everything;
    collectNames(application, everything);
    // The names come from the whole tree, so a splash text nested at any depth would be found, not
    // just a second top-level window.
    QVERIFY2(!everything.contains(QStringLiteral("Loading...Please Wait")), "the splash window");
    for (const QString& hidden : everything)
        QVERIFY2(!hidden.startsWith(QLatin1String("DDE")), qPrintable(hidden));

    const QJsonArray controls = controlsOf(main);
    // Eight fixed controls and 16 buttons make 24. QCOMPARE leaves the test on a mismatch, so the
    // indexing below runs only on a list of the expected length.
    QCOMPARE(controls.size(), 8 + ButtonNames.size());
    const QStringList expected{QStringLiteral("label:Kilometres"), QStringLiteral("text:Amount"),
                               QStringLiteral("label:Metres"),     QStringLiteral("label:1000"),
                               QStringLiteral("label:From"),       QStringLiteral("list:From"),
                               QStringLiteral("label:To"),         QStringLiteral("list:To")};
    // Role and name are compared as one string, such as "label:1000" at index 3, so a failure
    // shows both, and the order of the list is checked with them.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(roleOf(controls[i]) + u':' + nameOf(controls[i]), expected[i]);
    // The name stays "Amount"; the description is what tells the listener the unit.
    QCOMPARE(controls[1].toObject().value(QLatin1String("description")).toString(),
             QStringLiteral("Amount in Kilometres"));
    QCOMPARE(controls[3].toObject().value(QLatin1String("description")).toString(),
             QStringLiteral("Result in Metres"));
    for (int i = 0; i < ButtonNames.size(); ++i) {
        // Buttons follow the eight fixed controls: i = 0 is controls[8], Distance, and i = 15 is
        // controls[23], "4 Density". Only Distance, the category at start-up, may be checked.
        const QJsonValue button = controls[expected.size() + i];
        QCOMPARE(roleOf(button), QStringLiteral("push button"));
        QCOMPARE(nameOf(button), ButtonNames[i]);
        QCOMPARE(hasState(button, "checked"), i == 0);
    }
}

void E2eAccessibility::selectionAndResultUnitStayCurrent()
{
    Stage stage;
    ReadableConverter run;
    QString why;
    QVERIFY2(run.start(stage, &why), qPrintable(why));
    // Time restacks its column (its button comes to the front); Seconds as the target.
    callLink(stage.bus(), QStringLiteral("Poke"),
             {QStringLiteral("Category"), QStringLiteral("3")});
    // The category goes first, because a unit number counts within the current category's list.
    callLink(stage.bus(), QStringLiteral("Poke"), {QStringLiteral("ToUnit"), QStringLiteral("3")});
    // One hour is 3600 seconds. Reading this back also shows that both pokes took effect before
    // the tree is read.
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("ToAmt")), QStringLiteral("3600"));

    QJsonObject application;
    QVERIFY2(readTree(stage, application, &why), qPrintable(why));
    const QJsonArray controls =
        controlsOf(windowOf(application, QStringLiteral("frame"), QStringLiteral("Mensurix 5.02")));
    QCOMPARE(controls.size(), 8 + ButtonNames.size());
    QCOMPARE(nameOf(controls[3]), QStringLiteral("3600"));
    QCOMPARE(controls[3].toObject().value(QLatin1String("description")).toString(),
             QStringLiteral("Result in Seconds"));
    // Positions are collected, not names, because "Time" is the caption of both the third and the
    // eighth button. Comparing the whole list also fails if the old category stays checked.
    QStringList checked;
    for (int i = 0; i < ButtonNames.size(); ++i) {
        const QJsonValue button = controls[8 + i];
        // The reading order must still be that of the captions, although the chosen button was
        // moved in the stacking order.
        QCOMPARE(nameOf(button), ButtonNames[i]);
        if (hasState(button, "checked"))
            checked << QString::number(i + 1);
    }
    QCOMPARE(checked, QStringList{QStringLiteral("3")});
}

void E2eAccessibility::resultChangeIsAnnounced()
{
    Stage stage;
    ReadableConverter run;
    QString why;
    QVERIFY2(run.start(stage, &why), qPrintable(why));

    ChildProcess listener;
    ChildProcess::Launch launch;
    launch.program = Python;
    launch.arguments = {Reader, QStringLiteral("announce"), AppName, QStringLiteral("2500")};
    launch.environment = stage.environment();
    launch.errorFile = stage.scratch() + QStringLiteral("/reader.log");
    QVERIFY2(listener.start(launch, &why), qPrintable(why));
    QByteArray line;
    // The amount may change only after this line arrives; an announcement made before the reader
    // listens would be missed.
    QVERIFY2(listener.readLine(line, 60000), "the reader never started listening");
    QCOMPARE(line, QByteArray("listening"));

    callLink(stage.bus(), QStringLiteral("Poke"),
             {QStringLiteral("SetAmt"), QStringLiteral("2.5")});
    // 2.5 Kilometres are 2500 Metres. Checking the result first separates a wrong conversion from
    // a missing announcement.
    QCOMPARE(requestItem(stage.bus(), QStringLiteral("ToAmt")), QStringLiteral("2500"));
    QVERIFY2(listener.readLine(line, 30000), "the new result was never announced");
    QCOMPARE(line, QByteArray("announced label"));
    QVERIFY(listener.waitForExit(10000).cleanWith(0));
}

void E2eAccessibility::whatsNewIsADialogReadColumnByColumn()
{
    Stage stage;
    ReadableConverter run;
    QString why;
    QVERIFY2(run.start(stage, &why), qPrintable(why));
    // The keys go to the window that has the focus, so this must come before them.
    QVERIFY(focusWindow(stage, run.mainWindow().id));
    // Alt opens the menu bar on Edit, Left wraps round to What's New?, Return runs it.
    QVERIFY(pressKeys(stage,
                      {QStringLiteral("alt"), QStringLiteral("Left"), QStringLiteral("Return")}));
    const QString title = QStringLiteral("What's New for Mensurix 5.01");
    QList<XWindow> windows;
    QVERIFY(waitForWindows(
        stage, title, [](const QList<XWindow>& seen) { return seen.size() == 1; }, windows));

    QJsonObject application;
    QVERIFY2(readTree(stage, application, &why), qPrintable(why));
    const QJsonObject dialog = windowOf(application, QStringLiteral("dialog"), title);
    QVERIFY2(!dialog.isEmpty(), "What's New is not a dialog");
    QVERIFY(hasState(dialog, "modal"));
    const QJsonArray texts = controlsOf(dialog);
    // Seven headings, seven texts of changes and the OK button: heading i is at 2 * i, its changes
    // at 2 * i + 1, and the button at 14.
    QCOMPARE(texts.size(), 15);
    // The left column top to bottom, then the right one; each heading, then its changes.
    const QStringList versions{QStringLiteral("5.0"), QStringLiteral("4.32"), QStringLiteral("4.2"),
                               QStringLiteral("4.0"), QStringLiteral("4.3"),  QStringLiteral("4.1"),
                               QStringLiteral("3.1")};
    for (int i = 0; i < versions.size(); ++i) {
        QCOMPARE(roleOf(texts[2 * i]), QStringLiteral("label"));
        QCOMPARE(nameOf(texts[2 * i]), QStringLiteral("Updates from version ") + versions[i]);
        QCOMPARE(roleOf(texts[2 * i + 1]), QStringLiteral("label"));
        QVERIFY(nameOf(texts[2 * i + 1]).startsWith(QLatin1String("     Added")) ||
                nameOf(texts[2 * i + 1]).startsWith(QLatin1String("     Changed")) ||
                nameOf(texts[2 * i + 1]).startsWith(QLatin1String("     Reduced")));
    }
    QCOMPARE(roleOf(texts[14]) + u':' + nameOf(texts[14]), QStringLiteral("push button:OK"));
    // What the reader reads in that order is where the eye reads it: down each column,
    // and the right column wholly to the right of the left one.
    auto extents = [](const QJsonValue& node) {
        // The four numbers are taken as x, y, width and height, in the order QRect expects.
        const QJsonArray e = node.toObject().value(QLatin1String("extents")).toArray();
        return QRect(e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt());
    };
    for (int i = 1; i < 14; ++i) {
        const QRect before = extents(texts[i - 1]);
        const QRect now = extents(texts[i]);
        // texts[6], the heading for 4.0, starts the right column, so it is compared sideways and
        // not with the text before it. Its left edge must lie beyond the middle of the first
        // heading: with that heading at x = 10 and 100 wide, right() is 109 and the limit 59.
        // Every other text must start lower than the one before; the button is left out.
        if (i == 6)
            QVERIFY(now.left() > extents(texts[0]).right() - extents(texts[0]).width() / 2);
        else
            QVERIFY2(now.top() > before.top(), qPrintable(QString::number(i)));
    }

    QVERIFY(pressKeys(stage, {QStringLiteral("Escape")}));
    QVERIFY(waitForWindows(
        stage, title, [](const QList<XWindow>& seen) { return seen.isEmpty(); }, windows));
    // Escape must close the dialog alone and leave the program running.
    QVERIFY(run.converter().isRunning());
}

// Runs initTestCase first, then the test slots in the order they are declared. The .moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(E2eAccessibility)
#include "tst_e2e_accessibility.moc"
