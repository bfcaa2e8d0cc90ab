// Start-up through the splash window, the centring rule, the title rule, and the two
// data-file cases that decide whether the main window ever appears.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/centring.h"
#include "app/splashform.h"
#include "app/windowview.h"
#include "app/x11transport.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// Watches the start-up from inside: what the windows looked like while the catalogue
// was being read (the moment loading makes button 17, a child of the main window's
// client), and at the moment the main window was first shown.
class StartupRecorder : public QObject {
public:
    // Filters on qApp see an event before its receiver does, whichever object it is for, so one
    // recorder covers both windows. It must exist before Form_Load, which runs the whole start-up
    // before it returns.
    explicit StartupRecorder(MNSXStartup& splash) : m_splash(splash)
    {
        qApp->installEventFilter(this);
    }
    // The recorder holds a reference to the splash, so a test declares it after the splash: it is
    // then destroyed first and no event reaches it with m_splash gone.
    ~StartupRecorder() override { qApp->removeEventFilter(this); }

    // Filled once, in the middle of Form_Load. mainVisible starts as true so that a snapshot that
    // was not taken cannot pass for a hidden main window.
    struct WhileLoading {
        bool seen = false;
        bool splashVisible = false;
        bool labelVisible = false;
        bool labelPainted = false;
        bool mainVisible = true;
        QString setAmt;
        QRect splashFrame;
    } whileLoading;

    // Captions are copied as text, because selecting category 1 rewrites several of them soon
    // after the show and the test can look only once Form_Load has returned.
    struct AtFirstShow {
        bool seen = false;
        bool splashVisible = false;
        QString title;
        QString setAmt, category, catLabel, toAmt;
        bool autoRounding = false;
        QList<QRect> buttonPlaces; // 1 to the highest index
        QStringList buttonCaptions;
    } atFirstShow;

    bool splashShownEmpty = false; // the label was hidden when the splash came up
    bool splashShown = false;
    // Counts each Show event of the main window, while atFirstShow keeps the first alone; a second
    // show would thus be noticed.
    int mainShows = 0;

protected:
    // Only observes. The tests on pointers compare watched with windows that may not exist yet or
    // may be gone already, so each pointer is fetched anew for every event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* splashWindow = m_splash.form().window();
        if (event->type() == QEvent::Show && watched == splashWindow && !splashShown) {
            splashShown = true;
            // isVisibleTo looks at the label's own hidden state below the splash window, so the
            // answer does not hang on how far the window itself has come in being shown.
            splashShownEmpty = !m_splash.label1().widget()->isVisibleTo(splashWindow);
        }
        // Latched rather than checked on demand: the snapshot copies the flag, so true there means
        // that a paint event had reached the label before the catalogue made its extra button.
        if (event->type() == QEvent::Paint && watched == m_splash.label1().widget())
            m_labelPainted = true;

        // There is no main form in the first part of start-up, nor after a fatal data file;
        // nothing below applies then.
        MensurixForm* main = m_splash.mainForm();
        if (!main)
            return false;
        // ChildAdded is delivered at once, from inside the making of the button, so the snapshot
        // falls in the middle of loading. Sixteen buttons exist by design; a catalogue that needs
        // no more of them leaves seen false.
        if (event->type() == QEvent::ChildAdded && watched == main->view().form.client() &&
            !whileLoading.seen) {
            // A widget under construction is a plain QWidget as yet; the only widget
            // the client gains after the window's construction is a category button.
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
                whileLoading.seen = true;
                whileLoading.splashVisible = splashWindow && splashWindow->isVisible();
                whileLoading.labelVisible = m_splash.label1().widget()->isVisible();
                whileLoading.labelPainted = m_labelPainted;
                whileLoading.mainVisible = main->view().form.window()->isVisible();
                whileLoading.setAmt = qs(main->view().SetAmt.caption());
                whileLoading.splashFrame = splashWindow ? splashWindow->frameGeometry() : QRect();
            }
        }
        if (event->type() == QEvent::Show && watched == main->view().form.window()) {
            if (mainShows++ == 0)
                recordFirstShow(*main, splashWindow);
        }
        // False hands the event on to its receiver. Returning true would swallow it, and the
        // start-up being watched would change.
        return false;
    }

private:
    // Runs from the filter, before the window has handled its own Show event, so it records what
    // the user would see first.
    void recordFirstShow(MensurixForm& main, QWidget* splashWindow)
    {
        const auto c = main.view();
        atFirstShow.seen = true;
        atFirstShow.splashVisible = splashWindow && splashWindow->isVisible();
        atFirstShow.title = main.view().form.window()->windowTitle();
        atFirstShow.setAmt = qs(c.SetAmt.caption());
        atFirstShow.category = qs(c.Category.caption());
        atFirstShow.catLabel = qs(c.CatLabel.caption());
        atFirstShow.toAmt = qs(c.ToAmt.caption());
        atFirstShow.autoRounding = main.view().MAutoRounding.isChecked();
        // Button indices start at 1 and list positions at 0: button i lands at position i - 1,
        // which is how startUpOrder reads it back.
        for (int i = 1; i <= c.CVButton.highestIndex(); ++i) {
            atFirstShow.buttonPlaces << categoryButton(main, i)->geometry();
            atFirstShow.buttonCaptions << categoryButton(main, i)->text();
        }
    }

    MNSXStartup& m_splash;
    bool m_labelPainted = false;
};

QList<QWidget*> visibleTopLevels()
{
    // topLevelWidgets also returns hidden windows and gives no order to rely on. Callers therefore
    // compare the result with one window or with none.
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            visible << widget;
    }
    return visible;
}

// Centring, in pixels: half the screen less half the outer window; an exact half
// pixel may go either way.
void verifyCentred(const QRect& frame)
{
    // The whole screen counts, not the part left free by panels. A failed check returns from this
    // helper only: the test is marked as failed, but its caller runs on.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Dividing by 2.0 keeps the half pixel. With a screen 800 wide and a frame of 641 the result
    // is 79.5, and the tolerance accepts both 79 and 80.
    const double left = screen.width() / 2.0 - frame.width() / 2.0;
    const double top = screen.height() / 2.0 - frame.height() / 2.0;
    QVERIFY2(std::abs(frame.left() - left) <= 0.5,
             qPrintable(QStringLiteral("left %1, expected %2").arg(frame.left()).arg(left)));
    QVERIFY2(std::abs(frame.top() - top) <= 0.5,
             qPrintable(QStringLiteral("top %1, expected %2").arg(frame.top()).arg(top)));
}

} // namespace

// A slot whose name ends in _data fills a table, and the slot of the same name without the ending
// runs once for each row. Slots that load data make their own AppFolder, so no window or data file
// passes from one to the next.
class TestStartup : public WindowTestCase {
    Q_OBJECT

public:
    TestStartup() : WindowTestCase(Expectations::MustBeMet) {}

private slots:
    // Seventeen categories are needed, one more than the design's buttons: making button 17 is the
    // event that tells the recorder the catalogue is being read. Everything is recorded during the
    // one Form_Load call and compared afterwards.
    void startUpOrder()
    {
        AppFolder folder(seventeenCategories());
        // The value -1 must show up as a ticked menu item in the first-show snapshot, which proves
        // that the options were read before the window appeared.
        QVERIFY(folder.write("MNSX.INI", "[Options]\nAutoRounding=-1\nNeverRound=0\n"));
        MNSXStartup splash;
        StartupRecorder recorder(splash);
        QCOMPARE(splash.Form_Load(folder.path(), nullptr), 0);

        // The splash came up empty, then showed its text and was painted before the
        // catalogue was read; the main window stayed hidden while it filled.
        QVERIFY(recorder.splashShown);
        QVERIFY(recorder.splashShownEmpty);
        const auto& loading = recorder.whileLoading;
        // Comes before the other checks on the snapshot, which would otherwise judge its initial
        // values.
        QVERIFY(loading.seen);
        QVERIFY(loading.splashVisible);
        QVERIFY(loading.labelVisible);
        QVERIFY(loading.labelPainted);
        QVERIFY(!loading.mainVisible);
        QCOMPARE(loading.setAmt, QStringLiteral("DDESetAmt")); // before the SetAmt write

        // Shown once, after the buttons had their places and captions, the amount label
        // had "1" and the options were read, but before category 1 was selected.
        MensurixForm* main = splash.mainForm();
        QVERIFY(main);
        QCOMPARE(recorder.mainShows, 1);
        const auto& shown = recorder.atFirstShow;
        QVERIFY(shown.seen);
        QVERIFY(shown.splashVisible);
        QCOMPARE(shown.title, QStringLiteral("Mensurix 5.02"));
        QCOMPARE(shown.setAmt, QStringLiteral("1"));
        QVERIFY(shown.autoRounding);
        QCOMPARE(shown.category, QStringLiteral("DDECategory"));
        QCOMPARE(shown.catLabel, QStringLiteral("DDECatLabel"));
        QCOMPARE(shown.toAmt, QString());
        QCOMPARE(main->view().CVButton.highestIndex(), 17);
        QCOMPARE(shown.buttonPlaces.size(), 17);
        for (int i = 1; i <= 17; ++i) {
            // The places and captions at the first show are compared with those of now: if they
            // are equal, no button moved or changed its text in front of the user.
            QCOMPARE(shown.buttonPlaces.at(i - 1), categoryButton(*main, i)->geometry());
            QCOMPARE(shown.buttonCaptions.at(i - 1), categoryButton(*main, i)->text());
        }
        // Loading did move them: the first column is as wide as its names, not 975 twips.
        QCOMPARE(shown.buttonCaptions.at(0), QStringLiteral("Distance"));
        // There are 15 twips to a pixel, so the design width of 975 is 65 pixels.
        QVERIFY(shown.buttonPlaces.at(0).width() != 975 / 15);
        // Position 16 is button 17. With four buttons to a column it opens the fifth column, so it
        // sits in the top row, at 5520 / 15 = 368 pixels.
        QCOMPARE(shown.buttonPlaces.at(16).topLeft().y(), 5520 / 15);

        // The splash was centred too.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Taken from the recording, since the splash has been closed by the time Form_Load
        // returns.
        const QRect splashFrame = loading.splashFrame;
        QVERIFY(std::abs(splashFrame.left() - (screen.width() - splashFrame.width()) / 2.0) <= 0.5);
        QVERIFY(std::abs(splashFrame.top() - (screen.height() - splashFrame.height()) / 2.0) <=
                0.5);
    }

    void endOfStartUp()
    {
        AppFolder folder(smallCatalogue());
        MNSXStartup splash;
        QCOMPARE(splash.Form_Load(folder.path(), nullptr), 0);
        MensurixForm* main = splash.mainForm();
        QVERIFY(main);
        QWidget* window = main->view().form.window();

        // The splash is gone: closed, then destroyed.
        QVERIFY(!splash.form().isVisible());
        // Objects given to deleteLater go when control returns to the event loop, which does not
        // happen inside a test slot. Without this call the splash window would be closed but still
        // exist, and the next check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!splash.form().window());
        QCOMPARE(visibleTopLevels(), QList<QWidget*>{window});
        // QApplication::focusWidget answers for the active window, so the focus check further down
        // needs the window to be active first.
        QVERIFY(QTest::qWaitForWindowActive(window));

        const auto c = main->view();
        // These positions count from 1, while listIndex counts from 0: fromIndex 1 is row 0 and
        // toIndex 2 is row 1 in the checks below.
        QCOMPARE(main->view().category(), 1);
        QCOMPARE(main->view().fromIndex(), 1);
        QCOMPARE(main->view().toIndex(), 2);
        QCOMPARE(qs(c.Category.caption()), QStringLiteral("1"));
        QCOMPARE(qs(c.FromUnit.caption()), QStringLiteral("1"));
        QCOMPARE(qs(c.ToUnit.caption()), QStringLiteral("2"));
        QCOMPARE(qs(c.SetAmt.caption()), QStringLiteral("1"));
        QCOMPARE(qs(c.CatLabel.caption()), QStringLiteral("Distance"));
        const QStringList units{"Metre", "Foot", "Centimetre", "Inch"};
        QCOMPARE(listEntries(fromList(*main)), units);
        QCOMPARE(listEntries(tooList(*main)), units);
        QCOMPARE(c.From.listIndex(), 0);
        QCOMPARE(c.Too.listIndex(), 1);
        QCOMPARE(qs(c.FromLabel.caption()), QStringLiteral("Metre"));
        QCOMPARE(qs(c.ToLabel.caption()), QStringLiteral("Foot"));
        // A foot is 0.3048 metres, and 1 / 0.3048 = 3.28084, shown to four decimals.
        QCOMPARE(qs(c.ToAmt.caption()), QStringLiteral("3.2808")); // 1 metre in feet
        // Read from the widget as well, so that the wrapper's caption and the text on screen are
        // known to agree.
        QCOMPARE(qobject_cast<QLabel*>(c.ToAmt.widget())->text(), QStringLiteral("3.2808"));
        // Bold marks the selected category; the loop checks that button 1 has it and that the
        // other fifteen do not.
        for (int i = 1; i <= 16; ++i)
            QCOMPARE(c.CVButton[i].isBold(), i == 1);

        // The amount "1", wholly selected, with the focus.
        QCOMPARE(QApplication::focusWidget(), amountEdit(*main));
        QCOMPARE(qs(c.FromAmt.text()), QStringLiteral("1"));
        QCOMPARE(c.FromAmt.selStart(), 0);
        QCOMPARE(c.FromAmt.selLength(), 1);
        QCOMPARE(amountEdit(*main)->selectedText(), QStringLiteral("1"));
        // Line feed first and carriage return second, the reverse of the usual pair; the order is
        // part of what is checked.
        QCOMPARE(main->view().lineBreak(), std::string("\n\r"));
        verifyCentred(window->frameGeometry());
    }

    // Form_Load is not called, so the design has to be in place from construction alone, without a
    // data folder.
    void splashWindowAsDesigned()
    {
        MNSXStartup splash;
        QWidget* window = splash.form().window();
        // In pixels, 3990 / 15 = 266 by 1215 / 15 = 81.
        QCOMPARE(splash.form().client()->size(), QSize(3990 / 15, 1215 / 15));
        QCOMPARE(window->windowTitle(), QStringLiteral("Mensurix 5.02"));
        // QWidget::windowIcon falls back to the application's icon, so a null icon means that
        // neither has been set.
        QVERIFY(window->windowIcon().isNull());
        auto* label = qobject_cast<QLabel*>(splash.label1().widget());
        QCOMPARE(label->text(), QStringLiteral("Loading...Please Wait"));
        QCOMPARE(label->geometry(), QRect(360 / 15, 360 / 15, 3255 / 15, 360 / 15));
        QCOMPARE(label->font().family(), platform::classicFace());
        // A point is 20 twips, so 13.5 points are 270 twips, and 270 / 15 = 18 pixels.
        QCOMPARE(label->font().pixelSize(), 18); // 13.5 point
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 192, 192));
        // The mask drops the vertical alignment bits, which this check leaves open.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
        // The label starts hidden; startUpOrder relies on this when it expects the splash to come
        // up empty.
        QVERIFY(!splash.label1().isVisible());
    }

    // A window larger than the screen still centres: it overhangs opposite edges by
    // equal amounts, with a negative left or top.
    void centringRule_data()
    {
        // Sizes are in twips, as the form design takes them; centringRule divides by 15 wherever
        // it compares pixels.
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("clientHeight");
        QTest::newRow("smaller than the screen") << 3990 << 1215;
        // 267 by 82 pixels, one more each way than the 266 by 81 of the row above. With the same
        // frame margins, one of the two rows leaves an odd number of pixels to share out, whatever
        // the margins are.
        QTest::newRow("odd pixel sizes") << 4005 << 1230;
        // 15000 twips are 1000 pixels, which passes the edges of a screen narrower than that.
        QTest::newRow("wider than the screen") << 15000 << 3000;
        QTest::newRow("larger both ways") << 15000 << 15000;
    }
    void centringRule()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, clientHeight);
        platform::Form::Design design;
        design.caption = "Centred";
        design.clientWidth = clientWidth;
        design.clientHeight = clientHeight;
        design.font = platform::classicFont(8.25, true);
        platform::Form form(design);
        QWidget* window = form.window();
        // Called while the form is still hidden: the rule has to place it with its frame counted
        // before it is ever shown.
        centreOnScreen(form);
        // Where the rule put the hidden window, frame included.
        const QRect placed = window->frameGeometry();
        QVERIFY(placed.width() > clientWidth / 15); // the frame is counted
        verifyCentred(placed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // QRect::right() is left + width - 1. On a screen 800 wide, a frame of 1001 placed at -100
        // overhangs by 100 on the left and 101 on the right, so a difference of one pixel is
        // allowed.
        QVERIFY(std::abs((screen.left() - placed.left()) - (placed.right() - screen.right())) <= 1);
        QVERIFY(std::abs((screen.top() - placed.top()) - (placed.bottom() - screen.bottom())) <= 1);
        // The left edge is negative exactly when the frame is wider than the screen. The
        // expectation comes from the real screen size, so it does not depend on the row's name.
        QCOMPARE(placed.left() < 0, placed.width() > screen.width());
        QCOMPARE(placed.top() < 0, placed.height() > screen.height());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(form.client()->size(), QSize(clientWidth / 15, clientHeight / 15)); // not resized
        QCOMPARE(window->frameGeometry().size(), placed.size());
        // Only a window that fits the screen has to keep its exact position once shown; otherwise
        // the sign of left and top is all that is compared.
        if (screen.contains(placed)) {
            QCOMPARE(window->frameGeometry().topLeft(), placed.topLeft());
        } else {
            // The offscreen platform nudges a window whose client would start left of
            // or above the screen by its frame margin; the position stays negative.
            QCOMPARE(window->frameGeometry().left() < 0, placed.left() < 0);
            QCOMPARE(window->frameGeometry().top() < 0, placed.top() < 0);
        }
    }

    void titleRule_data()
    {
        // States travel as int, so the column needs no metatype for the enum. Each title is the
        // one expected after the state at the same position.
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("titles");
        const int normal = int(platform::WindowState::Normal);
        const int minimised = int(platform::WindowState::Minimized);
        const int maximised = int(platform::WindowState::Maximized);
        QTest::newRow("minimise, restore")
            << QList<int>{minimised, normal} << QStringList{"Mensurix", "Mensurix 5.02"};
        QTest::newRow("maximise, minimise, restore")
            << QList<int>{maximised, minimised, normal}
            << QStringList{"Mensurix 5.02", "Mensurix", "Mensurix 5.02"};
        // Leaving the minimised state by any route brings the full title back, not only a return
        // to normal.
        QTest::newRow("minimise, maximise")
            << QList<int>{minimised, maximised} << QStringList{"Mensurix", "Mensurix 5.02"};
    }
    void titleRule()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, titles);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QCOMPARE(form->view().form.window()->windowTitle(), QStringLiteral("Mensurix 5.02"));
        QStringList seen;
        // The states are applied in turn to one window, since each row is about a sequence. There
        // is no wait after setWindowState, so the state, the window title and the caption must all
        // have changed when it returns.
        for (int state : states) {
            form->act().setWindowState(platform::WindowState(state));
            QCOMPARE(int(form->view().form.windowState()), state);
            seen << form->view().form.window()->windowTitle();
            QCOMPARE(qs(form->view().form.caption()), seen.last());
        }
        QCOMPARE(seen, titles);
    }

    void fatalDataFileNeverShowsTheMainWindow()
    {
        AppFolder folder;
        QVERIFY(folder.write("MNSX.DAT", thirtyOneCategories()));

        // Loaded without the splash first, to obtain the message that the splash must later show
        // word for word.
        MensurixForm direct(folder.path());
        QVERIFY(!direct.Form_Load());
        QVERIFY(!direct.view().form.window()->isVisible());
        const QString message = qs(direct.fatalError());
        QVERIFY2(message.contains(folder.filePath("MNSX.DAT")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("31")), qPrintable(message));

        MNSXStartup splash;
        StartupRecorder recorder(splash);
        // Has to come before Form_Load, as the box goes up inside that call.
        watch().expectMessageBox();
        // 1 reports the failed start, where a successful one returns 0.
        QCOMPARE(splash.Form_Load(folder.path(), nullptr), 1);
        QCOMPARE(watch().messageBoxes().size(), size_t(1));
        QCOMPARE(QString::fromLatin1(watch().messageBoxes().front().text), message);
        QCOMPARE(watch().messageBoxes().front().title, QStringLiteral("Mensurix 5.02"));
        // The recorder counts shows while the main form existed, so even a brief appearance would
        // be caught; the check for visible windows below sees only the end state.
        QCOMPARE(recorder.mainShows, 0);
        QVERIFY(!splash.mainForm());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The form called direct is still alive here but was never shown, so it does not appear in
        // the list.
        QVERIFY(visibleTopLevels().isEmpty());
    }

    void missingDataFileIsCreatedEmpty()
    {
        AppFolder folder;
        QVERIFY(!folder.exists("MNSX.DAT"));
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QVERIFY(folder.exists("MNSX.DAT"));
        // Created with no bytes at all, which loads as a catalogue of zero categories rather than
        // as an error.
        QCOMPARE(folder.read("MNSX.DAT"), QByteArray());
        QCOMPARE(form->view().catalogue().categoryCount(), 0);

        // With no category to name them, the buttons keep these captions, the & of each access key
        // included. The order runs down the columns, four to each.
        const QStringList designCaptions{"&Distance",
                                         "A&rea",
                                         "&Volume",
                                         "&Weight",
                                         "&Power",
                                         "Pre&ssure",
                                         "&Temp",
                                         "T&ime",
                                         "Ener&gy",
                                         "Acce&lleration",
                                         "Ill&umination",
                                         "F&orce",
                                         "&1 Concentration",
                                         "&2 Electrical Current",
                                         "&3 Hydraulics",
                                         "&4 Density"};
        // One entry per column, in twips.
        const int lefts[] = {120, 1080, 2040, 3240};
        const int widths[] = {975, 975, 1215, 1575};
        for (int i = 1; i <= 16; ++i) {
            const auto& button = form->view().CVButton[i];
            QCOMPARE(qs(button.caption()), designCaptions.at(i - 1));
            // Button 6 gives column 5 / 4 = 1 and row 5 % 4 = 1, so left 1080, top 5520 + 240 =
            // 5760 and width 975. The height of 300 is more than the row step of 240, so
            // neighbours in a column overlap by 60 twips.
            const int column = (i - 1) / 4;
            const platform::TwipsRect place{lefts[column], 5520 + 240 * ((i - 1) % 4),
                                            widths[column], 300};
            QCOMPARE(button.geometry(), place);
        }
        QCOMPARE(form->view().CVButton.highestIndex(), 16);
        // Category 1 has no unit: the start-up selection ends at its first list step.
        QCOMPARE(entryCount(fromList(*form)), 0);
        QCOMPARE(entryCount(tooList(*form)), 0);
        QCOMPARE(qs(form->view().Category.caption()), QStringLiteral("1"));
        QCOMPARE(qs(form->view().CatLabel.caption()), QStringLiteral("&Distance"));
        // No unit to select: the unit labels say 0, not their design-time texts.
        QCOMPARE(qs(form->view().FromUnit.caption()), QStringLiteral("0"));
        QCOMPARE(qs(form->view().ToUnit.caption()), QStringLiteral("0"));
        QCOMPARE(qs(form->view().ToAmt.caption()), QString());
        QCOMPARE(amountEdit(*form)->selectedText(), QStringLiteral("1"));
    }

    // The window keeps its design width while the buttons fit it, and grows to hold
    // columns that reach past it (names in a wider face than the design's), keeping the
    // design's margin on the right and the centring rule at its new size.
    void windowHoldsEveryCategoryButton_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("columnPixels"); // how wide each name makes its column
        QTest::addColumn<bool>("grows");
        // Five columns of 140 pixels pass the design's 633 and stay inside the screen.
        QTest::newRow("ten short names fit the design width") << 10 << 60 << false;
        // Twenty names fill five columns, and 5 * 140 = 700 pixels, more than the 633 of the
        // design.
        QTest::newRow("twenty long names reach past it") << 20 << 140 << true;
        // The fifth column holds button 17 alone, so the window must grow for a column that is not
        // full.
        QTest::newRow("seventeen long names, the last column alone") << 17 << 140 << true;
    }
    void windowHoldsEveryCategoryButton()
    {
        QFETCH(int, categories);
        QFETCH(int, columnPixels);
        QFETCH(bool, grows);
        // Names measured in the window's own font, so that the case holds in any face.
        const QFontMetrics metrics(platform::classicFont(8.25, true));
        CatalogueTable table = smallCatalogue();
        // Cuts the table or fills it up with default entries, whose names are then set by the
        // loop.
        table.resize(static_cast<size_t>(categories));
        for (int c = 1; c <= categories; ++c) {
            if (c == 7)
                continue; // Temperature keeps its name
            QString name = QStringLiteral("C%1").arg(c);
            // Stops as soon as the name and one space after it measure at least columnPixels, so
            // it overshoots by less than about one letter. Each x adds width, so the loop ends.
            while (metrics.horizontalAdvance(name + u' ') < columnPixels)
                name += u'x';
            table[static_cast<size_t>(c - 1)].name = name.toStdString();
        }
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* client = form->view().form.client();
        int rightEdge = 0;
        for (int c = 1; c <= form->view().CVButton.highestIndex(); ++c) {
            QPushButton* button = categoryButton(*form, c);
            QVERIFY2(client->rect().contains(button->geometry()),
                     qPrintable(QStringLiteral("button %1 lies outside the client area").arg(c)));
            // right() names the last pixel inside the button; adding 1 gives the edge itself, from
            // which the margin is measured.
            rightEdge = std::max(rightEdge, button->geometry().right() + 1);
        }
        // The height is the same in every row: extra categories widen the window and never make it
        // taller.
        QCOMPARE(client->height(), 440);
        if (grows) {
            // The margin kept on the right is 120 / 15 = 8 pixels.
            QCOMPARE(client->width(), rightEdge + 120 / 15);
        } else {
            QCOMPARE(client->width(), 633);
        }
        verifyCentred(form->view().form.window()->frameGeometry());
    }

    // A category 1 with fewer than two units ends the start-up selection early, and
    // start-up goes on all the same.
    void shortFirstCategory_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("fromUnit");
        QTest::addColumn<QString>("toUnit");
        QTest::addColumn<QString>("toAmt");
        // With no unit the selection stops before any conversion, so the result is an empty text
        // and not a 0.
        QTest::newRow("no unit") << 0 << "0"
                                 << "0"
                                 << "";
        // The target position 2 has an empty factor, which gives 0.
        QTest::newRow("one unit") << 1 << "1"
                                  << "0"
                                  << "0";
    }
    void shortFirstCategory()
    {
        QFETCH(int, units);
        QFETCH(QString, fromUnit);
        QFETCH(QString, toUnit);
        QFETCH(QString, toAmt);
        CatalogueTable table = smallCatalogue();
        table[0].units.resize(static_cast<size_t>(units));
        AppFolder folder(table);
        MNSXStartup splash;
        QCOMPARE(splash.Form_Load(folder.path(), nullptr), 0);
        MensurixForm* main = splash.mainForm();
        QVERIFY(!splash.form().isVisible());
        QVERIFY(main->view().form.isVisible());
        const auto c = main->view();
        QCOMPARE(entryCount(fromList(*main)), units);
        // Works for both rows: no unit gives -1, which means nothing selected, and one unit gives
        // row 0.
        QCOMPARE(c.From.listIndex(), units - 1);
        QCOMPARE(c.Too.listIndex(), -1);
        QCOMPARE(qs(c.FromUnit.caption()), fromUnit);
        QCOMPARE(qs(c.ToUnit.caption()), toUnit);
        QCOMPARE(qs(c.ToAmt.caption()), toAmt);
        // The position stays at 2 although the list has no second row and the unit label says 0;
        // the label and the position are separate things.
        QCOMPARE(main->view().toIndex(), 2);
        QCOMPARE(amountEdit(*main)->selectedText(), QStringLiteral("1"));
    }

    // Shared memory on X is off unless the user chose; Qt takes any value of the
    // variable, 0 too, as "off", so the program takes a 0 off the environment.
    void sharedMemoryOnXAsTheUserChose_data()
    {
        QTest::addColumn<bool>("setBefore");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("setAfter");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("not set: turned off") << false << QByteArray() << true << QByteArray("1");
        QTest::newRow("0: turned back on") << true << QByteArray("0") << false << QByteArray();
        QTest::newRow("1: kept off") << true << QByteArray("1") << true << QByteArray("1");
        QTest::newRow("empty: kept as set") << true << QByteArray("") << true << QByteArray("");
        QTest::newRow("00: kept as set") << true << QByteArray("00") << true << QByteArray("00");
    }
    void sharedMemoryOnXAsTheUserChose()
    {
        QFETCH(bool, setBefore);
        QFETCH(QByteArray, before);
        QFETCH(bool, setAfter);
        QFETCH(QByteArray, after);
        // A variable set to an empty value and one that is not set are different cases here, hence
        // the separate flag.
        auto setVariable = [](bool set, const QByteArray& value) {
            if (set)
                qputenv("QT_XCB_NO_MITSHM", value);
            else
                qunsetenv("QT_XCB_NO_MITSHM");
        };
        // The environment belongs to the whole process, so the user's own setting is kept to be
        // put back.
        const bool hadIt = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
        const QByteArray had = qgetenv("QT_XCB_NO_MITSHM");
        setVariable(setBefore, before);
        chooseX11Transport();
        // The outcome is read and the old setting restored before anything is compared: a failing
        // QCOMPARE leaves the slot at once and would otherwise leave the changed variable to
        // whatever runs next.
        const bool isSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
        const QByteArray value = qgetenv("QT_XCB_NO_MITSHM");
        setVariable(hadIt, had);
        QCOMPARE(isSet, setAfter);
        // An unset variable reads as an empty value, so this check alone could not tell the two
        // apart; the one on isSet does.
        QCOMPARE(value, after);
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included below because a
// class with Q_OBJECT defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestStartup)
#include "tst_ui_startup.moc"
