// What the window does for today's desktops beyond the classic design: the amount box
// says when the reader left part of the text unread, Enter presses a focused button,
// and a screen reader's interfaces follow the window's state.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/splashform.h"
#include "app/windowview.h"
#include "platform/colours.h"
#include "ui/whatsnewform.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// The whole amount replaced in one edit, as a paste or an input method's commit does.
void replaceAmount(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Pixels of the highlight colour in the box's top right corner, where the cue stands.
int cuePixels(QLineEdit* edit)
{
    const QImage image = edit->grab().toImage();
    const QRgb mark = edit->palette().color(QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height() / 2; ++y) {
        for (int x = image.width() - image.height(); x < image.width(); ++x)
            count += image.pixel(x, y) == mark ? 1 : 0;
    }
    return count;
}

// The "darker" colour scheme of the desktop's Qt settings tool: light text on a
// near-black window.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    palette.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    palette.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    palette.setColor(QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Light, QColor(0x97, 0x97, 0x97));
    palette.setColor(QPalette::Dark, QColor(0x30, 0x2f, 0x2e));
    palette.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
    palette.setColor(QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9));
    return palette;
}

// The application's palette for as long as it lives.
class PaletteInUse {
public:
    explicit PaletteInUse(const QPalette& palette) : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteInUse() { QApplication::setPalette(m_before); }

private:
    QPalette m_before;
};

QColor textOf(QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// What a label's text lands on: its own fill, or its window's background.
QColor backgroundOf(QLabel* label)
{
    const QWidget* under = label->autoFillBackground() ? label : label->parentWidget();
    while (under->parentWidget() && !under->autoFillBackground())
        under = under->parentWidget();
    return under->palette().color(QPalette::Window);
}

// Every label of a window whose text would be hard to read.
QStringList unreadableLabels(QWidget* window)
{
    QStringList faults;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const double ratio = mnsx::platform::contrastRatio(textOf(label), backgroundOf(label));
        if (ratio < mnsx::platform::ReadableContrast)
            faults << QStringLiteral("%1: %2 on %3 (%4:1)")
                          .arg(label->text().left(20), textOf(label).name(),
                               backgroundOf(label).name())
                          .arg(ratio, 0, 'f', 2);
    }
    return faults;
}

} // namespace

class TestDesktop : public WindowTestCase {
    Q_OBJECT

private slots:
    // Distance from Metre to Centimetre: the result shows plainly which number was read.
    void amountTellsWhatWasRead_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toAmt");
        QTest::addColumn<QString>("tip"); // empty: no cue
        QTest::newRow("1,5 reads as 1") << "1,5"
                                        << "100"
                                        << "Read as 1";
        QTest::newRow("3 ft reads as 3") << "3 ft"
                                         << "300"
                                         << "Read as 3";
        QTest::newRow("12abc reads as 12") << "12abc"
                                           << "1200"
                                           << "Read as 12";
        QTest::newRow("blanks around 7 are read") << " 7 "
                                                  << "700"
                                                  << "";
        QTest::newRow("1.5 is read whole") << "1.5"
                                           << "150"
                                           << "";
        QTest::newRow("&HFF is read whole") << "&HFF"
                                            << "25500"
                                            << "";
        QTest::newRow("an exponent letter without digits is not read") << "2e"
                                                                       << "200"
                                                                       << "Read as 2";
        QTest::newRow("a number shown in full precision") << "0.1234567x"
                                                          << "12.3457"
                                                          << "Read as .1234567";
        QTest::newRow("letters alone read as 0") << "abc"
                                                 << "0"
                                                 << "Read as 0";
        QTest::newRow("an empty box") << ""
                                      << "0"
                                      << "";
    }
    void amountTellsWhatWasRead()
    {
        QFETCH(QString, amount);
        QFETCH(QString, toAmt);
        QFETCH(QString, tip);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        clickListRow(tooList(*form), 2);
        QLineEdit* edit = amountEdit(*form);
        const int before = cuePixels(edit);

        replaceAmount(edit, amount);
        // The reader, the result and the link items are as they always were.
        QCOMPARE(edit->text(), amount);
        QCOMPARE(qs(form->view().SetAmt.caption()), amount);
        QCOMPARE(qs(form->view().ToAmt.caption()), toAmt);
        QCOMPARE(edit->toolTip(), tip);
        QCOMPARE(form->view().FromAmt.hasUnreadCue(), !tip.isEmpty());
        const int after = cuePixels(edit);
        if (tip.isEmpty()) {
            QCOMPARE(after, before);
        } else {
            QVERIFY2(after > before + 4,
                     qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
            QVERIFY(
                edit->accessibleDescription().endsWith(QLatin1String(", read as ") + tip.mid(8)));
        }

        // Reading the whole text again takes the cue away.
        replaceAmount(edit, QStringLiteral("4"));
        QCOMPARE(edit->toolTip(), QString());
        QCOMPARE(cuePixels(edit), before);
        QCOMPARE(edit->accessibleDescription(), QStringLiteral("Amount in Metre"));
    }

    // An amount the reader rejects is put back: the cue is that of the text put back.
    void aRejectedAmountKeepsTheCueOfTheOneBefore()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QLineEdit* edit = amountEdit(*form);
        replaceAmount(edit, QStringLiteral("3 ft"));
        replaceAmount(edit, QStringLiteral("1e999"));
        QCOMPARE(edit->text(), QStringLiteral("3 ft"));
        QCOMPARE(edit->toolTip(), QStringLiteral("Read as 3"));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("category"); // after the key
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 3;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 3;
        QTest::newRow("Space, as before") << int(Qt::Key_Space) << int(Qt::NoModifier) << 3;
        QTest::newRow("Ctrl+Return is no press")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << 1;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, category);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QPushButton* volume = categoryButton(*form, 3);
        volume->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), volume);
        QTest::keyClick(volume, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(form->view().category()), category);
        QCOMPARE(volume->font().bold(), category == 3);
    }

    // Known ratios of the contrast formula for the web's accessibility guidelines.
    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
        QTest::newRow("the same colour") << QColor(18, 96, 138) << QColor(18, 96, 138) << 1.0;
        QTest::newRow("#767676 on white, just readable")
            << QColor(0x76, 0x76, 0x76) << QColor(255, 255, 255) << 4.5422;
        QTest::newRow("#808080 on white, not")
            << QColor(0x80, 0x80, 0x80) << QColor(255, 255, 255) << 3.9494;
        QTest::newRow("the splash's blue on its grey")
            << QColor(0, 0, 255) << QColor(192, 192, 192) << 4.7227;
        QTest::newRow("black on the dark scheme's window")
            << QColor(0, 0, 0) << QColor(0x22, 0x20, 0x20) << 1.2955;
        QTest::newRow("white on it")
            << QColor(255, 255, 255) << QColor(0x22, 0x20, 0x20) << 16.2102;
    }
    void contrastRatios()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(platform::contrastRatio(text, background) - ratio) < 0.0005,
                 qPrintable(QString::number(platform::contrastRatio(text, background), 'f', 5)));
        QCOMPARE(platform::contrastRatio(background, text),
                 platform::contrastRatio(text, background));
    }

    // The unit names are black as designed where black reads well, and take the
    // palette's own text colour on a dark window; every window is checked the same way.
    void fixedColoursStayReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void fixedColoursStayReadable()
    {
        QFETCH(bool, dark);
        const PaletteInUse palette(dark ? darkPalette() : QApplication::palette());
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        for (const auto* unitName : {&form->view().FromLabel, &form->view().ToLabel}) {
            auto* label = qobject_cast<QLabel*>(unitName->widget());
            QCOMPARE(textOf(label), dark ? QColor(0xff, 0xff, 0xff) : QColor(0, 0, 0));
        }
        QStringList faults = unreadableLabels(form->view().form.window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        MNSXStartup splash;
        auto* loading = qobject_cast<QLabel*>(splash.label1().widget());
        // Blue on light grey, both fixed, reads at 4.7:1 on any palette.
        QCOMPARE(textOf(loading), QColor(0, 0, 255));
        QCOMPARE(backgroundOf(loading), QColor(192, 192, 192));
        faults = unreadableLabels(splash.form().window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        WhatsNewForm whatsNew;
        faults = unreadableLabels(whatsNew.form().window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // What a reader is told: the selected button is checked, and a change says so.
    void selectedCategoryIsCheckedForAReader()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QAccessibleInterface* first =
            QAccessible::queryAccessibleInterface(categoryButton(*form, 1));
        QAccessibleInterface* fourth =
            QAccessible::queryAccessibleInterface(categoryButton(*form, 4));
        QVERIFY(first && fourth);
        QVERIFY(first->state().checkable && first->state().checked);
        QVERIFY(!fourth->state().checked);
        QCOMPARE(fourth->text(QAccessible::Name), QStringLiteral("Weight"));
        QVERIFY(fourth->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        fourth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(int(form->view().category()), 4);
        QVERIFY(!first->state().checked);
        QVERIFY(fourth->state().checked);

        // The client area: no hidden label, the buttons in index order whatever their
        // stacking.
        QAccessibleInterface* client = first->parent();
        QStringList names;
        for (int i = 0; i < client->childCount(); ++i)
            names << client->child(i)->text(QAccessible::Name);
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(QLatin1String("DDE")), qPrintable(name));
        QCOMPARE(client->indexOfChild(fourth), client->indexOfChild(first) + 3);
        QCOMPARE(client->child(client->indexOfChild(first) + 1)->text(QAccessible::Name),
                 QStringLiteral("Area"));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_ui_desktop.moc"
