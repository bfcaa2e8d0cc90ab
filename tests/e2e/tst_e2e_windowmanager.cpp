// The program under a real window manager (openbox) on screens of two sizes: every
// window is centred with its frame, the title bar on the screen; no window offers a
// maximise action; What's New and the message boxes belong to the main window.

#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace mnsx::e2e;

namespace {

// Carries the version number, so it has to change together with the title the program gives that
// window.
const QString WhatsNewTitle = QStringLiteral("What's New for Mensurix 5.01");

// Motif hint functions, as a window asks the window manager for them.
constexpr unsigned MwmFuncMinimize = 1U << 3;
// Together the two bits make the mask 0x18 that the dialog checks apply to the hints.
constexpr unsigned MwmFuncMaximize = 1U << 4;

// A window with its frame as the window manager put it round the client.
struct Framed {
    // In root-window coordinates and without the frame, as xwininfo reports it.
    QRect client;
    QMargins frame; // left, top, right, bottom
    // A client at 100,120 of 400x300 with margins 1, 20, 1, 5 gives an outer rectangle at 99,100
    // of 402x325.
    QRect outer() const { return client.marginsAdded(frame); }
};

// Reads the number after "label:" in xwininfo's output. The minus sign is allowed because a window
// may start left of or above the screen. A label that isn't found gives 0, the same as a real
// zero.
int field(const QString& text, const QString& label)
{
    const QRegularExpression line(QRegularExpression::escape(label) +
                                  QStringLiteral(":\\s+(-?\\d+)"));
    return line.match(text).captured(1).toInt();
}

// Joins two sources: xwininfo for the client rectangle and the window manager's property for the
// frame widths. If either can't be read, window stays as it was and error holds both outputs.
bool framed(const Stage& stage, const QString& id, Framed& window, QString* error)
{
    const ToolResult info = stage.tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents = windowProperty(stage, id, QStringLiteral("_NET_FRAME_EXTENTS"));
    const QRegularExpressionMatch e =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!info.ok() || !e.hasMatch()) {
        *error = info.describe() + u' ' + extents;
        return false;
    }
    const QString text = QString::fromUtf8(info.out);
    window.client =
        QRect(field(text, QStringLiteral("Absolute upper-left X")),
              field(text, QStringLiteral("Absolute upper-left Y")),
              field(text, QStringLiteral("Width")), field(text, QStringLiteral("Height")));
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
    // hence captures 3 and 2 change places: "= 1, 1, 20, 5" becomes QMargins(1, 20, 1, 5).
    window.frame = QMargins(e.captured(1).toInt(), e.captured(3).toInt(), e.captured(2).toInt(),
                            e.captured(4).toInt());
    return true;
}

// Centred by the outer size, halves rounded either way; the title bar on the screen
// whenever the screen holds the whole window.
QString centringFault(const Framed& window, const QSize& screen)
{
    const QRect outer = window.outer();
    // Kept in doubles so that an odd difference keeps its half: an outer width of 401 on a 640
    // screen gives 119.5, and both 119 and 120 pass the one-pixel tolerance below.
    const double left = screen.width() / 2.0 - outer.width() / 2.0;
    const double top = screen.height() / 2.0 - outer.height() / 2.0;
    if (std::abs(outer.left() - left) > 1 || std::abs(outer.top() - top) > 1)
        return QStringLiteral("outer frame at %1,%2 (%3x%4), centred would be %5,%6")
            .arg(outer.left())
            .arg(outer.top())
            .arg(outer.width())
            .arg(outer.height())
            .arg(left)
            .arg(top);
    // Needed beside the tolerance: a window exactly as high as the screen should start at 0, and a
    // top of -1 would still pass the test above.
    if (outer.height() <= screen.height() && outer.top() < 0)
        return QStringLiteral("title bar above the screen: %1").arg(outer.top());
    return {};
}

// Takes the second number of the hints, the functions word; the first is the flags word.
unsigned motifFunctions(const Stage& stage, const QString& id)
{
    const QString hints = windowProperty(stage, id, QStringLiteral("_MOTIF_WM_HINTS"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(hints);
    // Without readable hints every bit is set, so a check that expects the minimise and maximise
    // bits to be clear fails instead of passing on a missing property.
    return m.hasMatch() ? m.captured(2).toUInt(nullptr, 16) : ~0U;
}

// Gives the owner's id in decimal, the form XWindow::id is compared in: 0x1400007 becomes
// "20971527". A window without an owner gives an empty string, which matches no window.
QString transientFor(const Stage& stage, const QString& id)
{
    const QString property = windowProperty(stage, id, QStringLiteral("WM_TRANSIENT_FOR"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(property);
    return m.hasMatch() ? QString::number(m.captured(1).toULongLong(nullptr, 16)) : QString();
}

// Waits until exactly one window with this title exists besides except. With except left empty,
// every window of that title counts.
bool waitForOne(const Stage& stage, const QString& title, XWindow& window,
                const QString& except = {})
{
    QList<XWindow> seen;
    const bool found = waitForWindows(
        stage, title,
        [&except](const QList<XWindow>& windows) {
            return std::count_if(windows.begin(), windows.end(),
                                 [&except](const XWindow& w) { return w.id != except; }) == 1;
        },
        seen);
    // After a successful wait only one entry differs from except, so the loop picks that one.
    // After a failed wait window may be unset or one of several, so callers must check the result
    // first.
    for (const XWindow& w : seen) {
        if (w.id != except)
            window = w;
    }
    return found;
}

} // namespace

class E2eWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();
    void cleanup();
    void windowsAreCentredWithTheirFrames_data();
    void windowsAreCentredWithTheirFrames();

private:
    bool startWindowManager(QString* error);

    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<ChildProcess> m_openbox;
};

void E2eWindowManager::init()
{
    // Qt Test calls init before each data row, so each screen size gets its own stage and window
    // manager.
    m_stage = std::make_unique<Stage>();
    m_openbox = std::make_unique<ChildProcess>();
}

void E2eWindowManager::cleanup()
{
    // openbox runs in the stage's environment, so it goes before the stage does.
    m_openbox.reset();
    m_stage.reset();
}

// The stage must have been started already, since its environment and scratch folder are used
// here.
bool E2eWindowManager::startWindowManager(QString* error)
{
    ChildProcess::Launch launch;
    launch.program = QStringLiteral("openbox");
    launch.arguments = {QStringLiteral("--sm-disable")};
    launch.environment = m_stage->environment();
    launch.errorFile = m_stage->scratch() + QStringLiteral("/openbox.log");
    if (!m_openbox->start(launch, error))
        return false;
    // Managing from the moment it names itself on the root window.
    for (int i = 0; i < 200; ++i) {
        // A started process isn't yet a working window manager, so the root window is polled up to
        // 200 times, 25 ms apart: at least five seconds before giving up.
        const ToolResult root =
            m_stage->tool(QStringLiteral("xprop"),
                          {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (root.out.contains("window id #"))
            return true;
        QTest::qWait(25);
    }
    *error = QStringLiteral("openbox never came up");
    return false;
}

void E2eWindowManager::windowsAreCentredWithTheirFrames_data()
{
    QTest::addColumn<QSize>("screen");
    // 640 x 480 holds the framed main window with a pixel to spare.
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
}

void E2eWindowManager::windowsAreCentredWithTheirFrames()
{
    QFETCH(QSize, screen);
    Stage::Parts parts;
    parts.screen = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    QString why;
    QVERIFY2(m_stage->start(parts, &why), qPrintable(why));
    // The window manager has to be up before the program starts, so that the program's first
    // window is already placed and framed by it.
    QVERIFY2(startWindowManager(&why), qPrintable(why));
    RunningConverter run;
    QVERIFY2(run.start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
    const Stage& stage = *m_stage;

    XWindow main;
    QVERIFY(waitForOne(stage, ProgramTitle, main));
    Framed window;
    QVERIFY2(framed(stage, main.id, window, &why), qPrintable(why));
    // Without this, a window that got no frame could pass the centring check with zero margins.
    QVERIFY2(window.frame.top() > 0, "openbox put no title bar on the main window");
    why = centringFault(window, screen);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const QString mainActions =
        windowProperty(stage, main.id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QVERIFY2(mainActions.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")),
             qPrintable(mainActions));
    // The bare word covers both the horizontal and the vertical maximise action.
    QVERIFY2(!mainActions.contains(QLatin1String("MAXIMIZE")), qPrintable(mainActions));

    // What's New: Alt opens the menu bar on Edit, Left wraps round to What's New?.
    QVERIFY(focusWindow(stage, main.id));
    QVERIFY(pressKeys(stage,
                      {QStringLiteral("alt"), QStringLiteral("Left"), QStringLiteral("Return")}));
    XWindow whatsNew;
    QVERIFY(waitForOne(stage, WhatsNewTitle, whatsNew));
    QCOMPARE(transientFor(stage, whatsNew.id), main.id);
    QVERIFY2(framed(stage, whatsNew.id, window, &why), qPrintable(why));
    why = centringFault(window, screen);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(motifFunctions(stage, whatsNew.id) & (MwmFuncMinimize | MwmFuncMaximize), 0U);
    const QString actions =
        windowProperty(stage, whatsNew.id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QVERIFY2(!actions.contains(QLatin1String("MAXIMIZE")), qPrintable(actions));
    // Minimised all the same (through the window manager's own menu, say), it takes its
    // owner with it: no blocked main window stays on the screen without it.
    QVERIFY(stage.tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), whatsNew.id})
                .ok());
    // The owner is minimised by a later, separate step, so its state is polled rather than read
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(stage, main.id, QStringLiteral("WM_STATE"))
                                 .contains(QLatin1String("Iconic")),
                             5000);
    QVERIFY(stage.tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), whatsNew.id})
                .ok());
    QTRY_VERIFY_WITH_TIMEOUT(windowProperty(stage, main.id, QStringLiteral("WM_STATE"))
                                 .contains(QLatin1String("Normal")),
                             5000);
    QVERIFY(focusWindow(stage, whatsNew.id));
    QVERIFY(pressKeys(stage, {QStringLiteral("Escape")}));
    // The dialog must be gone before the main window is given the focus and the next shortcut.
    QList<XWindow> seen;
    QVERIFY(waitForWindows(
        stage, WhatsNewTitle, [](const QList<XWindow>& w) { return w.isEmpty(); }, seen));

    // The About message: a message box of the main window's.
    QVERIFY(focusWindow(stage, main.id));
    QVERIFY(pressKeys(stage, {QStringLiteral("alt+a")}));
    XWindow box;
    // The box has the same title as the main window, so the main window's id is left out of the
    // count.
    QVERIFY(waitForOne(stage, ProgramTitle, box, main.id));
    QCOMPARE(transientFor(stage, box.id), main.id);
    QCOMPARE(motifFunctions(stage, box.id) & (MwmFuncMinimize | MwmFuncMaximize), 0U);
    const QString boxActions =
        windowProperty(stage, box.id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QVERIFY2(!boxActions.contains(QLatin1String("MAXIMIZE")), qPrintable(boxActions));
    QVERIFY(focusWindow(stage, box.id));
    QVERIFY(pressKeys(stage, {QStringLiteral("Return")}));

    const Exit exit = run.converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
}

QTEST_MAIN(E2eWindowManager)
#include "tst_e2e_windowmanager.moc"
