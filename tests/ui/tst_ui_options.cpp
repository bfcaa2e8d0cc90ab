// Options > Auto Rounding and Never Round chosen with the mouse: the check mark flips,
// the result is shown again at once, and the precedence message comes up exactly when
// an option is switched on while the other is on. MNSX.INI is read at start-up and
// written only when the window closes.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/modalwatch.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/windowview.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// Not only input: closingWritesTheOptions compares the written file with AutoOn and NeverOn byte
// for byte, so key order, line ends and -1 for a switched-on option are part of what is tested.
const QByteArray AutoOn = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
const QByteArray NeverOn = "[Options]\nAutoRounding=0\nNeverRound=-1\n";
const QByteArray BothOn = "[Options]\nAutoRounding=-1\nNeverRound=-1\n";

// Zero-based position on the menu bar, hence the second entry. The click and the lookup of the
// menu in chooseOption must use the same index.
constexpr int OptionsCommand = 1;

// Opens Options on the menu bar and clicks the item, as the user does.
void chooseOption(MensurixForm& form, const platform::MenuItem& item)
{
    clickMenuBarCommand(form, OptionsCommand);
    QMenu* menu = form.view().form.menuBar()->actions().at(OptionsCommand)->menu();
    // A failure here leaves chooseOption before a click is sent to a menu that is not showing; the
    // calling test then goes on to its own checks.
    QVERIFY2(menu->isVisible(), "the Options menu did not open");
    // actionGeometry is in the menu's own coordinates, as mouseClick expects. Going through the
    // menu rather than triggering the action also tests that the item can be reached with the
    // mouse.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(item.action()).center());
}

} // namespace

// Each test, and each data row, starts its own window on its own folder, so neither settings nor
// typed amounts carry over from one to the next.
class TestOptions : public WindowTestCase {
    Q_OBJECT

    std::unique_ptr<MensurixForm> startWithAmount(const AppFolder& folder, const QString& amount)
    {
        // May be null. QVERIFY cannot be used in a function that returns a value, so the callers
        // check the pointer before they touch the window.
        auto form = startMainWindow(folder);
        if (form)
            QTest::keyClicks(amountEdit(*form), amount); // over the selected "1"
        return form;
    }

private slots:
    // The eight rows pair each of the four starting states (none, Auto, Never, both) with each of
    // the two menu items. The message column is true only in the two rows where an option goes on
    // while the other is already on.
    void toggles_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no file
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("chooseAuto");
        QTest::addColumn<bool>("autoAfter");
        QTest::addColumn<bool>("neverAfter");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("message");
        // Metre to Foot: 0.1 m and 10 m.
        const QString tenthFull = ".328083989501312", tenthFixed = ".3281";
        // With both options off, 0.1 m shows all its digits while 10 m shows four decimals. So 0.1
        // is the amount on which Auto Rounding makes a difference, and 10 the one on which Never
        // Round does.
        const QString tenFull = "32.8083989501312", tenFixed = "32.8084";
        QTest::newRow("Auto Rounding on")
            << QByteArray() << "0.1" << true << true << false << tenthFull << tenthFixed << false;
        QTest::newRow("Auto Rounding off")
            << AutoOn << "0.1" << true << false << false << tenthFixed << tenthFull << false;
        QTest::newRow("Never Round on")
            << QByteArray() << "10" << false << false << true << tenFixed << tenFull << false;
        QTest::newRow("Never Round off")
            << NeverOn << "10" << false << false << false << tenFull << tenFixed << false;
        QTest::newRow("Never Round on while Auto Rounding is on")
            << AutoOn << "0.1" << false << true << true << tenthFixed << tenthFull << true;
        // Never Round wins, so the result stays in full although Auto Rounding is now checked;
        // only the check mark and the message tell that the click took effect.
        QTest::newRow("Auto Rounding on while Never Round is on")
            << NeverOn << "0.1" << true << true << true << tenthFull << tenthFull << true;
        QTest::newRow("Auto Rounding off while Never Round is on")
            << BothOn << "0.1" << true << false << true << tenthFull << tenthFull << false;
        // Switching Never Round off lets the waiting Auto Rounding act, so the result goes from
        // .328083989501312 to .3281. Nothing is switched on, hence no message.
        QTest::newRow("Never Round off while Auto Rounding is on")
            << BothOn << "0.1" << false << true << false << tenthFull << tenthFixed << false;
    }
    void toggles()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, amount);
        QFETCH(bool, chooseAuto);
        QFETCH(bool, autoAfter);
        QFETCH(bool, neverAfter);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, message);
        AppFolder folder(smallCatalogue());
        if (!ini.isEmpty())
            QVERIFY(folder.write("MNSX.INI", ini));
        auto form = startWithAmount(folder, amount);
        QVERIFY(form);
        // Taken once before the click and read again after it, so the checks below rely on its
        // items following the live menu.
        const auto m = form->view();
        // Shows that the settings file was applied at start-up; otherwise a wrong start could pass
        // for an effect of the click.
        QCOMPARE(qs(form->view().ToAmt.caption()), before);

        // Armed before the click because the box comes up during it.
        if (message)
            watch().expectMessageBox(form.get());
        chooseOption(*form, chooseAuto ? m.MAutoRounding : m.MNeverRound);

        // The item and its QAction are both compared, so the state the program reads and the check
        // mark the user sees cannot drift apart.
        QCOMPARE(m.MAutoRounding.isChecked(), autoAfter);
        QCOMPARE(m.MNeverRound.isChecked(), neverAfter);
        QCOMPARE(m.MAutoRounding.action()->isChecked(), autoAfter);
        QCOMPARE(m.MNeverRound.action()->isChecked(), neverAfter);
        QCOMPARE(qs(form->view().ToAmt.caption()), after);
        // No pending expectation means an expected box did appear; the count on the next line also
        // catches a box that nobody expected.
        QCOMPARE(watch().pendingExpectations(), 0);
        QCOMPARE(watch().messageBoxes().size(), size_t(message ? 1 : 0));
        if (message) {
            const MessageBoxSeen& box = watch().messageBoxes().front();
            QCOMPARE(box.text,
                     QByteArray("Never Round option takes precedence over Auto Rounding."));
            QCOMPARE(box.title, QStringLiteral("Mensurix 5.02"));
            QCOMPARE(box.icon, QMessageBox::NoIcon);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            // Re-rendered before the message came up.
            QCOMPARE(qs(box.toAmt), after);
            QCOMPARE(box.toAmtShown, after);
        }
        // Choosing an option never writes the settings file.
        QCOMPARE(folder.read("MNSX.INI"), ini.isEmpty() ? QByteArray("<missing>") : ini);
    }

    // The second choice opens the menu anew, so this also covers that a checked item can be
    // clicked again and that the digits lost to .3281 come back in full.
    void choosingTwiceGoesBack()
    {
        AppFolder folder(smallCatalogue());
        auto form = startWithAmount(folder, "0.1");
        QVERIFY(form);
        auto& item = form->view().MAutoRounding;
        chooseOption(*form, item);
        QVERIFY(item.isChecked());
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral(".3281"));
        chooseOption(*form, item);
        QVERIFY(!item.isChecked());
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral(".328083989501312"));
    }

    void temperatureIgnoresTheOptions()
    {
        // 100 to 212 is a factor and an offset, 100 * 1.8 + 32, unlike the plain factor of the
        // length rows. Never Round is on from the start.
        AppFolder folder(smallCatalogue());
        QVERIFY(folder.write("MNSX.INI", NeverOn));
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QTest::mouseClick(categoryButton(*form, 7), Qt::LeftButton);
        // Typing replaces a selection; without it the digits would be added to the amount already
        // in the box.
        amountEdit(*form)->selectAll();
        QTest::keyClicks(amountEdit(*form), "100");
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("212"));
    }

    // Read while the window loads, before the first conversion.
    void optionsAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("autoRounding");
        QTest::addColumn<bool>("neverRound");
        QTest::addColumn<QString>("toAmt");
        QTest::newRow("no file") << QByteArray() << false << false << "3.2808";
        // The start-up amount of 1 gives 3.2808 with or without Auto Rounding, so here only the
        // check mark tells this row from the one without a file.
        QTest::newRow("Auto Rounding") << AutoOn << true << false << "3.2808";
        QTest::newRow("Never Round") << NeverOn << false << true << "3.28083989501312";
        // Both on: no message at start-up (the watch would catch one).
        QTest::newRow("both") << BothOn << true << true << "3.28083989501312";
        QTest::newRow("a word reads as 0")
            << QByteArray("[Options]\nAutoRounding=True\nNeverRound=yes\n") << false << false
            << "3.2808";
        // The key names alone are not enough: outside [Options] they are ignored and both options
        // stay off.
        QTest::newRow("keys in another section")
            << QByteArray("[Other]\nAutoRounding=-1\nNeverRound=-1\n") << false << false
            << "3.2808";
    }
    void optionsAtStartUp()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, autoRounding);
        QFETCH(bool, neverRound);
        QFETCH(QString, toAmt);
        AppFolder folder(smallCatalogue());
        // An empty QByteArray leaves the folder without a settings file, which must start like a
        // file with both options at 0.
        if (!ini.isEmpty())
            QVERIFY(folder.write("MNSX.INI", ini));
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QCOMPARE(form->view().MAutoRounding.isChecked(), autoRounding);
        QCOMPARE(form->view().MNeverRound.isChecked(), neverRound);
        QCOMPARE(form->view().MAutoRounding.action()->isChecked(), autoRounding);
        QCOMPARE(form->view().MNeverRound.action()->isChecked(), neverRound);
        QCOMPARE(qs(form->view().ToAmt.caption()), toAmt);
    }

    // Closing the window through its frame writes both options, changed or not.
    void closingWritesTheOptions_data()
    {
        QTest::addColumn<QString>("choose"); // "", "auto" or "never"
        QTest::addColumn<QByteArray>("written");
        // The file is created even when it did not exist and no option was touched, with a 0 for
        // both.
        QTest::newRow("first start, nothing chosen")
            << "" << QByteArray("[Options]\nAutoRounding=0\nNeverRound=0\n");
        QTest::newRow("Auto Rounding chosen") << "auto" << AutoOn;
        QTest::newRow("Never Round chosen") << "never" << NeverOn;
    }
    void closingWritesTheOptions()
    {
        QFETCH(QString, choose);
        QFETCH(QByteArray, written);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        if (choose == QLatin1String("auto"))
            chooseOption(*form, form->view().MAutoRounding);
        else if (choose == QLatin1String("never"))
            chooseOption(*form, form->view().MNeverRound);
        // Makes sure the file read after the close can only come from the close, not from choosing
        // the option.
        QVERIFY(!folder.exists("MNSX.INI"));

        // close() returns false if the window refuses. The file is read straight after it with no
        // events processed between, so it must be written by the time close() returns.
        QVERIFY(form->view().form.window()->close());
        QCOMPARE(folder.read("MNSX.INI"), written);
        form.reset(); // the closed window is going; nothing of it is touched again
        // Deferred deletions normally wait for the event loop. Sending them here finishes the
        // window's removal inside this test instead of leaving it to a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestOptions)
#include "tst_ui_options.moc"
