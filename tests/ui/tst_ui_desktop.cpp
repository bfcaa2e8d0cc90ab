// What the window does for today's desktops beyond the classic design: the amount box
// says when the reader left part of the text unread, Enter presses a focused button,
// and a screen reader's interfaces follow the window's state.

#include "appfixture.h"
#include "windowtestcase.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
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
        QCOMPARE(qs(form->controls().SetAmt->caption()), amount);
        QCOMPARE(qs(form->controls().ToAmt->caption()), toAmt);
        QCOMPARE(edit->toolTip(), tip);
        QCOMPARE(form->controls().FromAmt->hasUnreadCue(), !tip.isEmpty());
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
        QCOMPARE(int(form->CurrentCategory), category);
        QCOMPARE(volume->font().bold(), category == 3);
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
        QCOMPARE(int(form->CurrentCategory), 4);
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
