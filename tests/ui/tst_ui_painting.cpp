// The window as it is painted: the classic style's borders of a text box and of a label
// match Qt's own Windows style pixel for pixel, and the partial repaints that follow each change
// leave on the screen exactly what a full repaint of the window draws.

#include "appfixture.h"
#include "platform/classicstyle.h"
#include "windowtestcase.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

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

    void screenMatchesAFullRepaintAfterEachChange()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* window = form->form().window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const platform::LinkSource::Item* setAmt = form->link().findItem(QStringLiteral("SetAmt"));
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
