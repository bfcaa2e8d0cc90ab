// The About message and the What's New window: their texts exactly, the window's
// design, and how the modal window opens, takes the focus and closes.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/modalwatch.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/windowview.h"
#include "platform/fonts.h"
#include "ui/whatsnewform.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

#include <variant>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// A change list told piece by piece: a number is a run of that many blanks.
using Piece = std::variant<int, const char*>;
// Joins the pieces in order with nothing added between them, so blanks come from the numbers and
// from inside the texts alone: {5, "by 80%"} gives five blanks and then six characters, 11 in all.
// A run of 0 adds nothing.
QString fromPieces(std::initializer_list<Piece> pieces)
{
    QString text;
    for (const Piece& piece : pieces) {
        if (std::holds_alternative<int>(piece))
            text += QString(std::get<int>(piece), u' ');
        else
            text += QLatin1String(std::get<const char*>(piece));
    }
    return text;
}

// The expected text for the list that WhatsNewForm::changes() gives for the same index. Index 6
// has no case of its own and is served by the default, as would be a number outside 0 to 6. The
// blank counts are part of the expected text: changeLists() compares the whole string, so changing
// one number fails the test even if the lines still break in the same places.
QString changeList(int index)
{
    switch (index) {
    case 0:
        return fromPieces({5, "Added startup message", 31, "Added EDIT menu functions", 23,
                           "Added Alt-F quick access to FROM amount"});
    case 1:
        return fromPieces({5, "Changed unit access to list boxes", 15, "Added DENSITY category", 26,
                           "Added VELOCITY category", 24, "Added VISCOSITY category", 23,
                           "Added new units in other categories", 11,
                           "Added DDE Links for programmers"});
    case 2:
        return fromPieces({5, "Added ILLUMINANCE category", 23, "Added CONCENTRATION category", 16,
                           "Added ELECTRICAL CURRENT category", 7, "Added HYDRAULICS category"});
    case 3:
        return fromPieces({5, "Added ENERGY category", 24, "Added FORCE category", 27,
                           "Added ACCELERATION category"});
    case 4:
        return fromPieces({5, "Reduced system resource requirements", 11, "by 80%"});
    case 5:
        return fromPieces({5, "Added many new units in most", 23, "categories"});
    default:
        return fromPieces({5, "Added Auto Rounding options for more", 9, "accurate calculations"});
    }
}

// Turns a place in design units into pixels, at 15 units to the pixel. The division drops a
// remainder, but the places used in these tests divide evenly: 3120, 5040, 975, 375 becomes 208,
// 336, 65, 25.
QRect pixels(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The lines a label's text takes when wrapped at blanks to the label's width, laid out
// as QLabel lays out a plain text.
QStringList wrappedLines(const QLabel* label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    // Breaks come between words alone, so a word is not split to fill a line.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        // An invalid line means the text is used up, which is how the loop ends.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's start and length are read, because it decides
        // how much text the line takes. The contents width is used since a frame or margin leaves
        // less room than the label's full width.
        line.setLineWidth(label->contentsRect().width());
        lines << label->text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Finds the button by its caption, at whatever depth it sits, because the modal callbacks are
// handed a plain QWidget and not the form. Gives null if no button reads "OK"; the window still
// owns the one returned.
QPushButton* okButtonOf(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("OK"))
            return button;
    }
    return nullptr;
}

// Compares with the exact middle, which falls on half a pixel when the space left over is odd, so
// either neighbouring pixel passes. A frame 477 wide on a screen 800 wide has its middle place at
// 161.5, and a left edge of 161 or 162 is accepted. Dividing by 2.0 keeps that half.
bool centredOnScreen(const QRect& frame)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return std::abs(frame.left() - (screen.width() - frame.width()) / 2.0) <= 0.5 &&
           std::abs(frame.top() - (screen.height() - frame.height()) / 2.0) <= 0.5;
}

// The numbers handed to clickMenuBarCommand() to choose a command on the main window's menu bar.
constexpr int AboutCommand = 2;
constexpr int WhatsNewCommand = 3;

} // namespace

// The tests look at What's New in two ways. Design and text are checked on a WhatsNewForm built
// directly and not shown; modal behaviour is checked by starting the main window and using its
// menu bar. In the second way the callback must be given to watch() before the command is clicked,
// since the click does not return until the modal window has closed. Slots ending in _data supply
// the rows for the slot of the same name, which runs once for each row.
class TestInfoWindows : public WindowTestCase {
    Q_OBJECT

public:
    TestInfoWindows() : WindowTestCase(Expectations::MustBeMet) {}

private slots:
    void about_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("clicked on the menu bar") << false;
        QTest::newRow("Alt+A") << true;
    }
    void about()
    {
        QFETCH(bool, byKey);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QTest::keyClicks(amountEdit(*form), "7");
        // Kept after the 7 is typed, so that a command which put the amount or result back to its
        // starting state would show up below.
        const std::string toAmt = form->view().ToAmt.caption();

        // Has to come before the command, which opens the box.
        watch().expectMessageBox(form.get());
        if (byKey)
            QTest::keyClick(amountEdit(*form), Qt::Key_A, Qt::AltModifier);
        else
            clickMenuBarCommand(*form, AboutCommand);

        QCOMPARE(watch().messageBoxes().size(), size_t(1));
        const MessageBoxSeen& box = watch().messageBoxes().front();
        // Compared as bytes, including the leading blank and the line breaks, which are \n
        // followed by \r in that order.
        QCOMPARE(box.text, QByteArray(" Mensurix 5.02\n\r\n\r"
                                      "@ Denotes Old or Ancient Measurements\n\r\n\r"
                                      "Please read the accompanying MNS???.TXT file for important "
                                      "information on accuracy and warranties."));
        QCOMPARE(box.title, QStringLiteral("Mensurix 5.02"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Nothing else changes.
        QCOMPARE(form->view().ToAmt.caption(), toAmt);
        QCOMPARE(amountEdit(*form)->text(), QStringLiteral("7"));
        QCOMPARE(form->view().category(), 1);
    }

    // Checks the window as constructed, before it is shown, so nothing here depends on a window
    // manager.
    void whatsNewWindowAsDesigned()
    {
        WhatsNewForm whatsNew;
        auto* window = qobject_cast<QMainWindow*>(whatsNew.form().window());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("What's New for Mensurix 5.01"));
        // 471 by 372 pixels, measured on the client area without the frame.
        QCOMPARE(whatsNew.form().client()->size(), QSize(7065 / 15, 5580 / 15));
        // menuWidget() only looks, whereas QMainWindow::menuBar() would create an empty bar when
        // there is none and so spoil this check and the next.
        QVERIFY(!window->menuWidget());
        QVERIFY(window->findChildren<QMenuBar*>().isEmpty());
        // The attribute tells whether the window was given an icon itself. windowIcon() falls back
        // to the application's icon, so the null check below also rules out an inherited one.
        QVERIFY(!window->testAttribute(Qt::WA_SetWindowIcon));
        QVERIFY(window->windowIcon().isNull());

        QPushButton* ok = whatsNew.okButton();
        QCOMPARE(ok, okButtonOf(window));
        QCOMPARE(ok->geometry(), pixels(3120, 5040, 975, 375));
        QCOMPARE(ok->font().family(), platform::classicFace());
        // 11 pixels are 8.25 points at 96 dots per inch: 8.25 * 96 / 72.
        QCOMPARE(ok->font().pixelSize(), 11);
        QVERIFY(ok->font().bold());
        // OK is the only control that can take the focus.
        for (QWidget* child : whatsNew.form().client()->findChildren<QWidget*>()) {
            if (child != ok)
                QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        }
        // Seven headings and seven change lists, the ones the data rows below go through; a
        // further label would need rows of its own.
        QCOMPARE(whatsNew.form().client()->findChildren<QLabel*>().size(), 14);
    }

    // The rows follow the window, left column first and then the right, each from the top down,
    // which is not the order of the indexes. All headings share one size, 2775 by 255 units or 185
    // by 17 pixels; index 1 at 240, 1200 is expected at 16, 80.
    void headings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        const struct {
            int index;
            const char* text;
            int left, top;
        } rows[] = {
            {6, "Updates from version 5.0", 240, 120},
            {1, "Updates from version 4.32", 240, 1200},
            {2, "Updates from version 4.2", 240, 3120},
            {4, "Updates from version 4.0", 3840, 120},
            {0, "Updates from version 4.3", 3960, 1200},
            {3, "Updates from version 4.1", 3960, 2400},
            {5, "Updates from version 3.1", 3960, 3840},
        };
        for (const auto& row : rows)
            QTest::newRow(qPrintable(QString::number(row.index)))
                << row.index << row.text << pixels(row.left, row.top, 2775, 255);
    }
    void headings()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        WhatsNewForm whatsNew;
        auto* label = qobject_cast<QLabel*>(whatsNew.heading(index).widget());
        QCOMPARE(label->text(), text);
        // Left, top and width as designed; the height as designed unless the text needs
        // more in the face actually used.
        QCOMPARE(label->geometry().topLeft(), place.topLeft());
        QCOMPARE(label->width(), place.width());
        QVERIFY(label->height() >= place.height());
        QCOMPARE(label->font().family(), platform::classicFace());
        QCOMPARE(label->font().pixelSize(), 13); // 9.75 point
        QVERIFY(label->font().bold());
        // The mask leaves out the vertical alignment, which is not checked here.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
    }

    // Each list is as high as the lines its text needs when wrapped at blanks to the
    // label's width; the runs of blanks are what start each piece on a line of its own.
    void changeLists_data()
    {
        // The expected number of lines equals the number of text pieces changeList() has for that
        // index, for example six for index 1. The row names matter too: the expected failure in
        // changeLists() is tied to the row named "0" and stops applying if that row is renamed.
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("lines");
        QTest::newRow("6") << 6 << pixels(240, 360, 3135, 495) << 2;
        QTest::newRow("1") << 1 << pixels(240, 1440, 3015, 1335) << 6;
        QTest::newRow("2") << 2 << pixels(240, 3360, 3255, 855) << 4;
        QTest::newRow("4") << 4 << pixels(3840, 360, 3255, 495) << 2;
        QTest::newRow("0") << 0 << pixels(3960, 1440, 3015, 615) << 3;
        QTest::newRow("3") << 3 << pixels(3960, 2640, 2895, 735) << 3;
        QTest::newRow("5") << 5 << pixels(3960, 4080, 3135, 495) << 2;
    }
    void changeLists()
    {
        QFETCH(int, index);
        QFETCH(QRect, place);
        QFETCH(int, lines);
        WhatsNewForm whatsNew;
        auto* label = qobject_cast<QLabel*>(whatsNew.changes(index).widget());
        QCOMPARE(label->text(), changeList(index));
        // The control's caption is checked as well as the label's text, so the runs of blanks must
        // survive in both.
        QCOMPARE(qs(whatsNew.changes(index).caption()), changeList(index));
        // Left, top and width as designed; the height as designed unless the text needs
        // more in the face actually used.
        QCOMPARE(label->geometry().topLeft(), place.topLeft());
        QCOMPARE(label->width(), place.width());
        QVERIFY(label->height() >= place.height());
        QCOMPARE(label->font().family(), platform::classicFace());
        QCOMPARE(label->font().pixelSize(), 11);
        QVERIFY(!label->font().bold());
        QVERIFY(label->wordWrap());
        // With automatic format detection a text could be taken for rich text, where runs of
        // blanks collapse and the pieces would no longer start on lines of their own.
        QCOMPARE(label->textFormat(), Qt::PlainText);

        const QStringList wrapped = wrappedLines(label);
        const QFontMetrics metrics(label->font());
        // The height the wrapped text takes at the label's inner width. It is measured with font
        // metrics, apart from the layout in wrappedLines() that gives the line count.
        const int needed =
            metrics
                .boundingRect(label->contentsRect(),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text())
                .height();
        // Logged ahead of the comparisons, so the face and measurements are in the output when one
        // of them fails.
        qInfo("index %d in %s %dpx, width %dpx: %lld lines, %dpx of %dpx; last piece %dpx wide",
              index, qPrintable(QFontInfo(label->font()).family()),
              QFontInfo(label->font()).pixelSize(), label->contentsRect().width(),
              static_cast<long long>(wrapped.size()), needed, label->contentsRect().height(),
              metrics.horizontalAdvance(changeList(index).section(QStringLiteral("  "), -1)));
        // QFontInfo tells which face is really used, while font().family() above tells which one
        // was asked for.
        const bool substituted =
            QFontInfo(label->font()).family() != QLatin1String("MS Sans Serif");
        if (substituted && index == 0) {
            // Applies to the next check alone, so the line count comparison must follow directly.
            // Continue lets the height checks after it still run for this row. Should the count
            // match after all, the unexpected pass is reported as a failure.
            QEXPECT_FAIL("0",
                         "the stand-in face is wider than the design face: \"Added Alt-F quick "
                         "access to FROM amount\" does not fit the 201-pixel label and wraps "
                         "\"amount\" onto a fourth line; the label grows to show it",
                         Continue);
        }
        QCOMPARE(wrapped.size(), lines);
        // Nothing is cut off: a label grows where the text needs more than its design.
        QCOMPARE(label->height(), std::max(place.height(), needed + 2 * label->frameWidth()));
        QVERIFY2(needed <= label->contentsRect().height(),
                 qPrintable(QStringLiteral("%1 px of text in a %2 px label")
                                .arg(needed)
                                .arg(label->contentsRect().height())));
    }

    // 168 characters of text and 104 blanks (5 + 15 + 26 + 24 + 23 + 11). It guards the list as
    // written in changeList(); changeLists() then ties the window to it.
    void theLongestListIs272Characters() { QCOMPARE(changeList(1).size(), 272); }

    // Opened from the menu bar: modal, centred, the focus on OK, and each way of
    // closing it ends the modal show.
    void openingAndClosing_data()
    {
        // Each word picks a branch in openingAndClosing(). "frame" has no comparison there and
        // reaches the final else, as a misspelt word would.
        QTest::addColumn<QString>("close");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Shift+Esc") << "Shift+Esc";
        QTest::newRow("Ctrl+Esc") << "Ctrl+Esc";
        QTest::newRow("Enter on OK") << "Enter";
        QTest::newRow("Return on OK") << "Return";
        QTest::newRow("Space on OK") << "Space";
        QTest::newRow("a click on OK") << "click";
        QTest::newRow("the frame's close command") << "frame";
    }
    void openingAndClosing()
    {
        QFETCH(QString, close);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* mainWindow = form->view().form.window();
        // These three are shared with the callback by reference. That holds because the callback
        // runs inside clickMenuBarCommand(), while this function is still active.
        bool returned = false;
        bool closed = false;
        // Findings are gathered here and judged after the command returns. A failing QVERIFY
        // inside the callback would leave just the callback, before the window is closed, and the
        // modal show would go on.
        QStringList problems;
        watch().expect([&](QWidget* modal) {
            auto check = [&](bool ok, const char* what) {
                if (!ok)
                    problems << what;
            };
            check(modal->objectName() == QLatin1String("WhatsNewForm"), "not What's New");
            check(modal->windowTitle() == QLatin1String("What's New for Mensurix 5.01"), "title");
            check(modal->windowModality() == Qt::ApplicationModal, "not modal");
            check(QApplication::activeModalWidget() == modal, "not the active modal window");
            // The flag is set right after the command, so it is still false here only if the
            // command is waiting for the window to close.
            check(!returned, "the command returned while the window was open");
            check(centredOnScreen(modal->frameGeometry()), "not centred");
            QPushButton* ok = okButtonOf(modal);
            // Tests the pointer first: with no OK button and no focus widget, two nulls would
            // otherwise compare equal.
            check(ok && QApplication::focusWidget() == ok, "the focus is not on OK");
            check(!modal->testAttribute(Qt::WA_SetWindowIcon), "an icon of its own");
            // Icons that share their data have the same cache key, so different keys show that the
            // main window's icon was not passed on.
            check(modal->windowIcon().cacheKey() != mainWindow->windowIcon().cacheKey(),
                  "the main window's icon");
            // Keys go to OK because it holds the focus, as they would from a real keyboard. Esc
            // has to work from there with or without Shift or Ctrl.
            if (close == QLatin1String("Esc"))
                QTest::keyClick(ok, Qt::Key_Escape);
            else if (close == QLatin1String("Shift+Esc"))
                QTest::keyClick(ok, Qt::Key_Escape, Qt::ShiftModifier);
            else if (close == QLatin1String("Ctrl+Esc"))
                QTest::keyClick(ok, Qt::Key_Escape, Qt::ControlModifier);
            else if (close == QLatin1String("Enter"))
                QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
            else if (close == QLatin1String("Return"))
                QTest::keyClick(ok, Qt::Key_Return);
            else if (close == QLatin1String("Space"))
                QTest::keyClick(ok, Qt::Key_Space);
            else if (close == QLatin1String("click"))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                modal->close();
            // Read while the window still exists; once the command has returned it may be gone.
            closed = !modal->isVisible();
        });
        clickMenuBarCommand(*form, WhatsNewCommand);
        returned = true;

        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
        QVERIFY(closed);
        // An object given up with deleteLater() lives until its deferred delete is handled.
        // Handling it now lets the search below tell a destroyed window from one merely hidden,
        // since topLevelWidgets() lists hidden windows too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QLatin1String("WhatsNewForm")); // destroyed
        // The main window takes input again, with the focus where it was.
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        QCOMPARE(QApplication::focusWidget(), amountEdit(*form));
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("3.2808"));
        // Selecting first makes the typed 2 replace the amount instead of being added to its
        // digits.
        amountEdit(*form)->selectAll();
        QTest::keyClicks(amountEdit(*form), "2");
        // Not twice the 3.2808 above, which would be 6.5616: the caption is rounded from the full
        // product, as 2 * 3.28084 = 6.56168 shows.
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("6.5617"));
    }

    // Other keys leave it open: the key handler looks for Esc alone.
    void otherKeysLeaveItOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("A") << int(Qt::Key_A);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("F1") << int(Qt::Key_F1);
        QTest::newRow("Insert") << int(Qt::Key_Insert);
    }
    // Tab is the telling row for the focus: it moves the focus on, and OK keeps it because no
    // other control in the window accepts it.
    void otherKeysLeaveItOpen()
    {
        QFETCH(int, key);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        bool stayedOpen = false;
        bool focusKept = false;
        watch().expect([&](QWidget* modal) {
            QPushButton* ok = okButtonOf(modal);
            QTest::keyClick(ok, Qt::Key(key));
            // Both flags are read before Esc is sent, since Esc closes the window. Without that
            // Esc the command would not return and the test would hang.
            stayedOpen = modal->isVisible();
            focusKept = QApplication::focusWidget() == ok;
            QTest::keyClick(ok, Qt::Key_Escape);
        });
        clickMenuBarCommand(*form, WhatsNewCommand);
        QVERIFY(stayedOpen);
        QVERIFY(focusKept);
    }

    // Nothing is remembered between openings: a window moved away opens centred again.
    void centredAtEveryOpening()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // Filled in by the two callbacks and compared at the end, when both windows have closed.
        QRect first, moved, second;
        watch().expect([&](QWidget* modal) {
            first = modal->frameGeometry();
            modal->move(10, 20);
            // Read back so the test can show that the move took effect; had it been ignored,
            // finding the second window in the first one's place would prove nothing.
            moved = modal->frameGeometry();
            QTest::keyClick(okButtonOf(modal), Qt::Key_Escape);
        });
        clickMenuBarCommand(*form, WhatsNewCommand);
        // Each opening gets its own callback, given before its command is clicked.
        watch().expect([&](QWidget* modal) {
            second = modal->frameGeometry();
            QTest::keyClick(okButtonOf(modal), Qt::Key_Escape);
        });
        clickMenuBarCommand(*form, WhatsNewCommand);
        QVERIFY(centredOnScreen(first));
        QCOMPARE(moved.topLeft(), QPoint(10, 20));
        QVERIFY(centredOnScreen(second));
        // Being centred allows half a pixel either way, so this also asks for the very same place
        // and size.
        QCOMPARE(second, first);
    }
};

// Supplies main(), which creates the QApplication and runs the test slots. The .moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestInfoWindows)
#include "tst_ui_infowindows.moc"
