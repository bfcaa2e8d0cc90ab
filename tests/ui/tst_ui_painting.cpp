// The window as it is painted: the classic style's borders of a text box and of a label,
// and its menu bar's overflow icon, match Qt's own Windows style pixel for pixel, and the
// partial repaints that follow each change leave on the screen exactly what a full
// repaint of the window draws.

#include "app/windowview.h"
#include "appfixture.h"
#include "platform/classicstyle.h"
#include "windowtestcase.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace mnsx;
using namespace mnsx::uitest;

namespace {

QImage rendered(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window system shows of the window: the backing store as the repaints so
// far have left it.
QImage onScreen(QWidget& window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The widget drawn by Qt's own Windows style and by the program's classic style.
struct TwoStyles {
    QImage windows;
    QImage classic;
};
TwoStyles renderedInBothStyles(QWidget& widget)
{
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    platform::ClassicStyle classic;
    widget.setStyle(windows.get());
    TwoStyles images{rendered(widget), {}};
    widget.setStyle(&classic);
    images.classic = rendered(widget);
    widget.setStyle(nullptr);
    return images;
}

} // namespace

class TestPainting : public WindowTestCase {
    Q_OBJECT

private slots:
    void textBoxBorderAsTheWindowsStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("amount box") << QSize(305, 19) << true;
        QTest::newRow("disabled") << QSize(305, 19) << false;
        QTest::newRow("tall") << QSize(40, 60) << true;
        QTest::newRow("five pixels") << QSize(5, 5) << true;
        QTest::newRow("inner ring left out") << QSize(4, 9) << true;
        QTest::newRow("two pixels") << QSize(2, 2) << true;
    }
    void textBoxBorderAsTheWindowsStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QLineEdit box(QStringLiteral("12.5"));
        box.setEnabled(enabled);
        box.resize(size);
        const TwoStyles images = renderedInBothStyles(box);
        QCOMPARE(images.classic, images.windows);
    }

    void labelBorderAsTheWindowsStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("textColour");
        QTest::newRow("result") << QSize(305, 19) << QColor(Qt::black);
        QTest::newRow("red text") << QSize(40, 60) << QColor(Qt::red);
        QTest::newRow("three pixels") << QSize(3, 3) << QColor(Qt::black);
        QTest::newRow("two pixels") << QSize(2, 2) << QColor(Qt::black);
    }
    void labelBorderAsTheWindowsStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(QColor, textColour);
        QLabel label(QStringLiteral("3.2808"));
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setLineWidth(1);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, textColour);
        label.setPalette(palette);
        label.resize(size);
        const TwoStyles images = renderedInBothStyles(label);
        QCOMPARE(images.classic, images.windows);
    }

    void overflowIconAsTheWindowsStyleMakesIt_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("menu bar") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                  << Qt::LeftToRight;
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
        option.direction = direction;
        const QIcon expected = windows->standardIcon(pixmap, &option);
        const QIcon icon = classic.standardIcon(pixmap, &option);
        QVERIFY(!expected.isNull());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            QCOMPARE(icon.pixmap(size).toImage(), expected.pixmap(size).toImage());
        // A copy held before the icon was first used draws the same.
        const QIcon copy = classic.standardIcon(pixmap, &option);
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
            for (const char* title : {"&Edit", "Optio&ns", "&About", "What's &New?"})
                bar->addMenu(QString::fromLatin1(title));
            bar->resize(60, 22);
            return bar;
        };
        auto overflowOf = [](QMenuBar& bar) {
            return bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        };
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));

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
        QVERIFY(overflow->isVisibleTo(classic.get()));
        QCOMPARE(drawn, rendered(*stock));
        QVERIFY(drawn != rendered(*bare));
    }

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
            QCoreApplication::processEvents();
            return onScreen(*window) == rendered(*window);
        };
        QVERIFY2(sameAsFullRepaint(), "after start-up");
        QTest::keyClicks(amountEdit(*form), QStringLiteral("25"));
        QVERIFY2(sameAsFullRepaint(), "after typing");
        setAmt->poke("1234.5678");
        QVERIFY2(sameAsFullRepaint(), "after a poke of SetAmt");
        QTest::keyClick(amountEdit(*form), Qt::Key_Backspace);
        QVERIFY2(sameAsFullRepaint(), "after a backspace");
        QTest::mouseClick(categoryButton(*form, 4), Qt::LeftButton);
        QVERIFY2(sameAsFullRepaint(), "after a category click");
        setAmt->poke("not a number");
        QVERIFY2(sameAsFullRepaint(), "after a poke of text without a number");
    }
};

QTEST_MAIN(TestPainting)
#include "tst_ui_painting.moc"
