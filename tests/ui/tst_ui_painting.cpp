// The window as it is painted: the classic style's borders of a text box and of a label, its
// push buttons' bevels and its menu bar's overflow icon match Qt's own Windows style pixel for
// pixel, and the partial repaints that follow each change leave on the screen exactly what a
// full repaint of the window draws.

#include "app/windowview.h"
#include "appfixture.h"
#include "platform/classicstyle.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"
#include "windowtestcase.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// Paints the widget and its children afresh, off the screen and without its siblings. The fixed
// format matters because QImage counts images of different formats as unequal.
QImage rendered(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window system shows of the window: the backing store as the repaints so
// far have left it.
QImage onScreen(QWidget& window)
{
    // QWidget::grab would paint the window anew and so hide what a partial repaint missed.
    // Grabbing by window id reads what is already there.
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The widget drawn into an image of the given pixel ratio by Qt's own Windows style
// and by the program's classic style.
struct TwoStyles {
    QImage windows;
    QImage classic;
};
// Size and pixel ratio go together: a 305 by 19 box at 2.0 becomes an image of 610 by 38 pixels,
// which the painter still addresses as 305 by 19. At 1.5 the size rounds to 458 by 29.
QImage renderedAt(QWidget& widget, qreal scale)
{
    QImage image(widget.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // A new QImage has undefined contents. The fill gives both styles the same ground, so a pixel
    // that one style leaves unpainted and the other paints shows up as a difference.
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}
// The widget must be fully set up by the caller, since nothing but the style changes between the
// two drawings. It is left with no style of its own.
TwoStyles renderedInBothStyles(QWidget& widget, qreal scale)
{
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    platform::ClassicStyle classic;
    // setStyle does not take ownership, so both styles must stay alive for as long as the widget
    // uses them.
    widget.setStyle(windows.get());
    TwoStyles images{renderedAt(widget, scale), {}};
    widget.setStyle(&classic);
    images.classic = renderedAt(widget, scale);
    // Puts the widget back on the application's style before the two local styles are destroyed;
    // it would otherwise keep a dangling pointer.
    widget.setStyle(nullptr);
    return images;
}

} // namespace

// No reference images are stored. Each expected picture is drawn in the same run, by Qt's Windows
// style or by a stock widget set up alike, so fonts and palette of the machine affect both sides
// equally. Comparisons are exact, with no tolerance.
class TestPainting : public WindowTestCase {
    Q_OBJECT

private slots:
    void textBoxBorderAsTheWindowsStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("amount box") << QSize(305, 19) << true << 1.0;
        QTest::newRow("disabled") << QSize(305, 19) << false << 1.0;
        QTest::newRow("tall") << QSize(40, 60) << true << 1.0;
        // 5 by 5 and the 4 by 9 of the next row lie on either side of the size at which the border
        // loses its inner ring.
        QTest::newRow("five pixels") << QSize(5, 5) << true << 1.0;
        QTest::newRow("inner ring left out") << QSize(4, 9) << true << 1.0;
        QTest::newRow("two pixels") << QSize(2, 2) << true << 1.0;
        QTest::newRow("amount box, twice the pixels") << QSize(305, 19) << true << 2.0;
        // One logical pixel is one and a half device pixels here, so border lines fall between
        // pixels and have to be rounded the way the Windows style rounds them.
        QTest::newRow("amount box, one and a half") << QSize(305, 19) << true << 1.5;
    }
    void textBoxBorderAsTheWindowsStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QFETCH(qreal, scale);
        QLineEdit box(QStringLiteral("12.5"));
        box.setEnabled(enabled);
        box.resize(size);
        // The whole box is compared, its text and background included, not only the border.
        const TwoStyles images = renderedInBothStyles(box, scale);
        QCOMPARE(images.classic, images.windows);
    }

    void pushButtonAsTheWindowsStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        // Words that pushButtonAsTheWindowsStyleDrawsIt looks for in the string, so looks can be
        // combined: "checked down" sets both states. "focus" and "disabled" are compared as a
        // whole and only work alone.
        QTest::addColumn<QString>("look");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("category button") << QSize(75, 16) << QStringLiteral("plain") << 1.0;
        QTest::newRow("pressed") << QSize(75, 16) << QStringLiteral("down") << 1.0;
        QTest::newRow("checked") << QSize(75, 16) << QStringLiteral("checked") << 1.0;
        QTest::newRow("checked, pressed") << QSize(75, 16) << QStringLiteral("checked down") << 1.0;
        QTest::newRow("default") << QSize(75, 16) << QStringLiteral("default") << 1.0;
        QTest::newRow("default, pressed") << QSize(75, 16) << QStringLiteral("default down") << 1.0;
        QTest::newRow("flat, pressed") << QSize(75, 16) << QStringLiteral("flat down") << 1.0;
        QTest::newRow("focus") << QSize(75, 16) << QStringLiteral("focus") << 1.0;
        QTest::newRow("disabled") << QSize(75, 16) << QStringLiteral("disabled") << 1.0;
        QTest::newRow("five pixels") << QSize(5, 5) << QStringLiteral("plain") << 1.0;
        QTest::newRow("inner ring left out") << QSize(4, 9) << QStringLiteral("down") << 1.0;
        QTest::newRow("twice the pixels") << QSize(75, 16) << QStringLiteral("plain") << 2.0;
        QTest::newRow("one and a half") << QSize(75, 16) << QStringLiteral("down") << 1.5;
    }
    void pushButtonAsTheWindowsStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(QString, look);
        QFETCH(qreal, scale);
        // Declared before its child button so that the button is destroyed first. In the opposite
        // order the window would delete a button that lives on the stack.
        QWidget window;
        QPushButton button(QStringLiteral("Tor&que"), &window);
        button.setAutoDefault(false);
        // Must come before setChecked, which does nothing on a button that is not checkable.
        button.setCheckable(look.contains(u"checked"));
        button.setChecked(look.contains(u"checked"));
        button.setDefault(look.contains(u"default"));
        button.setFlat(look.contains(u"flat"));
        button.setDown(look.contains(u"down"));
        button.setEnabled(look != u"disabled");
        button.resize(size);
        // A widget only gets the focus in a window that is shown, so this look alone needs a real
        // window on the screen. hasFocus() keeps the row from passing on two pictures without
        // focus.
        if (look == u"focus") {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            button.setFocus(Qt::OtherFocusReason);
            QVERIFY(button.hasFocus());
        }
        const TwoStyles images = renderedInBothStyles(button, scale);
        QCOMPARE(images.classic, images.windows);
    }

    void labelBorderAsTheWindowsStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        // A plain frame takes its colour from the palette's WindowText. The red row tells a border
        // that follows the palette from one that is simply black.
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("result") << QSize(305, 19) << QColor(Qt::black) << 1.0;
        QTest::newRow("red text") << QSize(40, 60) << QColor(Qt::red) << 1.0;
        // With a line one pixel wide, a 3 by 3 label has a single pixel inside its border and the
        // 2 by 2 label of the next row none at all.
        QTest::newRow("three pixels") << QSize(3, 3) << QColor(Qt::black) << 1.0;
        QTest::newRow("two pixels") << QSize(2, 2) << QColor(Qt::black) << 1.0;
        QTest::newRow("result, twice the pixels") << QSize(305, 19) << QColor(Qt::black) << 2.0;
    }
    void labelBorderAsTheWindowsStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(QColor, textColour);
        QFETCH(qreal, scale);
        QLabel label(QStringLiteral("3.2808"));
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setLineWidth(1);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, textColour);
        label.setPalette(palette);
        label.resize(size);
        const TwoStyles images = renderedInBothStyles(label, scale);
        QCOMPARE(images.classic, images.windows);
    }

    void overflowIconAsTheWindowsStyleMakesIt_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("menu bar") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                  << Qt::LeftToRight;
        // Only the layout direction differs from the row above, so this covers whether the icon
        // follows the direction in the style option.
        QTest::newRow("menu bar, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                                  << Qt::LeftToRight;
    }
    void overflowIconAsTheWindowsStyleMakesIt()
    {
        QFETCH(int, which);
        QFETCH(Qt::LayoutDirection, direction);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
        platform::ClassicStyle classic;
        QStyleOption option;
        // No widget is passed to standardIcon below, so the option is the only place from which a
        // style can learn the direction.
        option.direction = direction;
        const QIcon expected = windows->standardIcon(pixmap, &option);
        const QIcon icon = classic.standardIcon(pixmap, &option);
        // Two null icons would have equal, empty size lists and the loop below would compare
        // nothing, so both are checked first.
        QVERIFY(!expected.isNull());
        QVERIFY(!icon.isNull());
        // The loop only walks the expected sizes; comparing the lists themselves catches a size
        // that the classic style offers in addition.
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            QCOMPARE(icon.pixmap(size).toImage(), expected.pixmap(size).toImage());
        // A copy held before the icon was first used draws the same.
        const QIcon copy = classic.standardIcon(pixmap, &option);
        // A copy of the copy, and the first of the two to be drawn. Copies of a QIcon share their
        // data, so drawing must work through whichever copy is used first.
        const QIcon later = copy;
        QCOMPARE(later.pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    void menuBarOverflowButtonAsTheWindowsStyleDrawsIt()
    {
        // A menu bar takes its overflow icon from the application's style when it is
        // made: here the classic style's, made only when first drawn. Too narrow for
        // its entries, the bar shows the button; it must draw as with the Windows
        // style's icon, and the icon must be drawn at all.
        QVERIFY(dynamic_cast<platform::ClassicStyle*>(QApplication::style()));
        auto narrowBar = [] {
            auto bar = std::make_unique<QMenuBar>();
            // Four titles cannot fit into the width of 60 pixels set below, which forces the
            // overflow button to appear.
            for (const char* title : {"&Edit", "Optio&ns", "&About", "What's &New?"})
                bar->addMenu(QString::fromLatin1(title));
            bar->resize(60, 22);
            return bar;
        };
        // The name is the one Qt itself gives the button inside a QMenuBar. It is no public
        // interface, so the result is checked for null before use.
        auto overflowOf = [](QMenuBar& bar) {
            return bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        };
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));

        // Three equal bars that differ only in the overflow icon: classic keeps what the
        // application's style supplied, stock gets the Windows style's icon, and bare gets none.
        auto classic = narrowBar();
        auto stock = narrowBar();
        auto bare = narrowBar();
        QToolButton* overflow = overflowOf(*classic);
        QVERIFY(overflow);
        QVERIFY(overflowOf(*stock) && overflowOf(*bare));
        overflowOf(*stock)->setIcon(
            windows->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
        overflowOf(*bare)->setIcon(QIcon());

        const QImage drawn = rendered(*classic);
        // Checked after the grab, by which time the bar has laid out its entries. isVisibleTo is
        // needed because the bar itself is never shown, so isVisible would be false.
        QVERIFY(overflow->isVisibleTo(classic.get()));
        QCOMPARE(drawn, rendered(*stock));
        // If the icon were not drawn at all, classic and bare would look the same; this comparison
        // rules that out.
        QVERIFY(drawn != rendered(*bare));
    }

    // A category button, in every look it takes and drawn twice over, leaves the pixels
    // of a stock push button with the same caption, font and size drawn by the style.
    void categoryButtonAsAStockButtonDrawsIt_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("look");
        // Category 1 is the current one after start-up and the only one whose caption is expected
        // in bold; the other rows use buttons in regular type.
        QTest::newRow("current, bold") << 1 << QStringLiteral("plain");
        QTest::newRow("another, regular") << 3 << QStringLiteral("plain");
        QTest::newRow("with the focus") << 2 << QStringLiteral("focus");
        QTest::newRow("pressed") << 2 << QStringLiteral("down");
        QTest::newRow("disabled") << 4 << QStringLiteral("disabled");
    }
    void categoryButtonAsAStockButtonDrawsIt()
    {
        QFETCH(int, index);
        QFETCH(QString, look);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form->view().form.window()));
        QPushButton* kept = categoryButton(*form, index);
        QVERIFY(kept);
        // Shares the parent of the real button and so inherits the same palette and style. It lies
        // on top of that button, which does no harm because rendered() leaves siblings out. Being
        // declared after form, it is destroyed before the window.
        QPushButton stock(kept->text(), kept->parentWidget());
        stock.setAutoDefault(false);
        stock.setFont(kept->font());
        stock.setGeometry(kept->geometry());
        stock.show();
        // Both buttons go through the same steps and are drawn at once, while the look holds. The
        // focus has to be set anew for each, since giving it to one takes it from the other.
        auto inLook = [&look](QPushButton& button) {
            if (look == u"focus")
                button.setFocus(Qt::OtherFocusReason);
            button.setDown(look == u"down");
            button.setEnabled(look != u"disabled");
            return rendered(button);
        };
        const QImage expected = inLook(stock);
        QCOMPARE(inLook(*kept), expected);
        // Drawn again without any change, so a result kept from the first drawing has to match as
        // well.
        QCOMPARE(inLook(*kept), expected);
        QCOMPARE(kept->font().bold(), index == 1);
    }

    // A unit list's scroll bar, at each position and drawn twice over, leaves the pixels
    // of a stock scroll bar with the same range, steps and size.
    void unitListScrollBarAsAStockScrollBarDrawsIt_data()
    {
        // 0 is the top. -1 and -2 stand for the bottom and the middle, because the real maximum is
        // known only once the list is laid out.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("top") << 0 << true;
        QTest::newRow("middle") << -2 << true;
        QTest::newRow("bottom") << -1 << true;
        QTest::newRow("disabled") << 0 << false;
    }
    void unitListScrollBarAsAStockScrollBarDrawsIt()
    {
        QFETCH(int, position);
        QFETCH(bool, enabled);
        // Category 1 with more units than a page of the list shows.
        CatalogueTable table = smallCatalogue();
        // Adds units 5 to 60, 56 in all, to the first table entry, which is category 1 and the one
        // shown at start-up.
        for (int k = 5; k <= 60; ++k)
            table[0].units.push_back({"Unit " + std::to_string(k), std::to_string(k)});
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form->view().form.window()));
        QScrollBar* kept = fromList(*form)->verticalScrollBar();
        QVERIFY(kept->isVisible());
        // From 3 upwards the middle differs from both ends: 3 / 2 is 1, neither 0 nor 3. A smaller
        // range could make two rows test the same position.
        QVERIFY(kept->maximum() > 2);
        QScrollBar stock(Qt::Vertical, kept->parentWidget());
        // The range has to be set before the value further down, as setValue clamps to the range
        // in force.
        stock.setRange(kept->minimum(), kept->maximum());
        stock.setPageStep(kept->pageStep());
        stock.setSingleStep(kept->singleStep());
        stock.setGeometry(kept->geometry());
        stock.show();
        // Integer division, so with a maximum of 41 the middle row uses 20.
        const int value = position == -1   ? kept->maximum()
                          : position == -2 ? kept->maximum() / 2
                                           : 0;
        for (QScrollBar* bar : {kept, static_cast<QScrollBar*>(&stock)}) {
            // On the real bar this also scrolls the unit list, as dragging the bar would.
            bar->setValue(value);
            bar->setEnabled(enabled);
        }
        const QImage expected = rendered(stock);
        QCOMPARE(rendered(*kept), expected);
        QCOMPARE(rendered(*kept), expected);
    }

    // In the window, before and after a category change and back, each visible label
    // leaves three times over the pixels that a stock label with the same text, settings
    // and palette leaves in its place, over whatever lies beneath it.
    void labelsAsAStockLabelDrawsThem()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* window = form->view().form.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Returns an empty string if all labels match, otherwise the stage and the text of the
        // first label that differs. Comparing with QString() puts that message into the test's
        // output.
        auto compareAll = [window](const char* when) {
            int compared = 0;
            // findChildren builds its list before the loop starts, so the stock labels made inside
            // the loop are not visited themselves.
            for (QLabel* kept : window->findChildren<QLabel*>()) {
                if (!kept->isVisible() || kept->text().isEmpty())
                    continue;
                // Lives for one pass only; its destructor takes it out of the window before the
                // next label is compared.
                QLabel stock(kept->text(), kept->parentWidget());
                stock.setTextFormat(kept->textFormat());
                stock.setAlignment(kept->alignment());
                stock.setWordWrap(kept->wordWrap());
                stock.setFrameStyle(kept->frameStyle());
                stock.setLineWidth(kept->lineWidth());
                stock.setFont(kept->font());
                stock.setPalette(kept->palette());
                stock.setAutoFillBackground(kept->autoFillBackground());
                stock.setBuddy(kept->buddy());
                stock.setGeometry(kept->geometry());
                // A new child starts on top of its siblings. Putting it directly beneath the real
                // label gives it the same place among overlapping widgets.
                stock.stackUnder(kept);
                stock.show();
                kept->hide();
                // The whole window is drawn, not just the label, because a label without a
                // background of its own lets what is beneath show through. The real label is
                // hidden meanwhile so that it cannot cover the stock one.
                const QImage expected = rendered(*window);
                kept->show();
                stock.hide();
                for (int time = 0; time < 3; ++time) {
                    if (rendered(*window) != expected)
                        return QStringLiteral("%1: label \"%2\" differs").arg(when, kept->text());
                }
                ++compared;
            }
            // Demands at least four compared labels, so that the check cannot pass because the
            // labels were hidden or empty.
            return compared > 3 ? QString() : QStringLiteral("%1: too few labels").arg(when);
        };
        QCOMPARE(compareAll("after start-up"), QString());
        QTest::mouseClick(categoryButton(*form, 4), Qt::LeftButton);
        QCOMPARE(compareAll("after a category click"), QString());
        QTest::mouseClick(categoryButton(*form, 1), Qt::LeftButton);
        QCOMPARE(compareAll("after a click back"), QString());
    }

    // The steps build on each other: every change starts from the screen the previous one left, so
    // what an early partial repaint missed can still show later. Keyboard, mouse and pokes of a
    // link item each take a turn.
    void screenMatchesAFullRepaintAfterEachChange()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* window = form->view().form.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const platform::LinkSource::Item* setAmt =
            form->view().link.findItem(QStringLiteral("SetAmt"));
        QVERIFY(setAmt);

        auto sameAsFullRepaint = [window] {
            // Repaints are queued, not done at once. Without this the screen could still show the
            // state before the change.
            QCoreApplication::processEvents();
            return onScreen(*window) == rendered(*window);
        };
        // The text names the step in the failure message, since the same lambda serves all of
        // them.
        QVERIFY2(sameAsFullRepaint(), "after start-up");
        QTest::keyClicks(amountEdit(*form), QStringLiteral("25"));
        QVERIFY2(sameAsFullRepaint(), "after typing");
        setAmt->poke("1234.5678");
        QVERIFY2(sameAsFullRepaint(), "after a poke of SetAmt");
        QTest::keyClick(amountEdit(*form), Qt::Key_Backspace);
        QVERIFY2(sameAsFullRepaint(), "after a backspace");
        QTest::mouseClick(categoryButton(*form, 4), Qt::LeftButton);
        QVERIFY2(sameAsFullRepaint(), "after a category click");
        QTest::mouseClick(categoryButton(*form, 1), Qt::LeftButton);
        QVERIFY2(sameAsFullRepaint(), "after a click back");
        // Repeats the first switch to category 4, so that a second visit is checked as well as the
        // first.
        QTest::mouseClick(categoryButton(*form, 4), Qt::LeftButton);
        QVERIFY2(sameAsFullRepaint(), "after a click again");
        // Whether the poke is accepted is not looked at; only the screen has to agree with a full
        // repaint afterwards.
        setAmt->poke("not a number");
        QVERIFY2(sameAsFullRepaint(), "after a poke of text without a number");
    }
};

QTEST_MAIN(TestPainting)
#include "tst_ui_painting.moc"
