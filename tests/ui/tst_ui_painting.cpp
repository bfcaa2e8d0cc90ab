// The window as it is painted: the partial repaints that follow each change leave on
// the screen exactly what a full repaint of the window draws.

#include "appfixture.h"
#include "windowtestcase.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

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

} // namespace

class TestPainting : public WindowTestCase {
    Q_OBJECT

private slots:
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
