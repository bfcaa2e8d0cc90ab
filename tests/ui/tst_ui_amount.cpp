// The unit lists and the amount box, driven by keys and the mouse: every accepted
// edit is echoed to SetAmt under LinkEcho and converted; a number beyond the range of
// a double is put back silently.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"
#include "writelog.h"

#include "app/windowview.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// One edit that replaces the selection with the whole text at once, as an input
// method's commit (or a drop) does.
void commitText(QLineEdit* edit, const QString& text)
{
    // QLineEdit takes the commit as a single change, so 1E999 can arrive without 1E99 being
    // accepted on the way. sendEvent() delivers before it returns, so the event may live on the
    // stack and the caller can check the result at once.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

QStringList prefixes(const QString& text)
{
    // Gives the echoes expected from typing a text key by key: "2.5" yields "2", "2." and "2.5".
    // Counting starts at 1, so the empty text is never among them.
    QStringList all;
    for (qsizetype n = 1; n <= text.size(); ++n)
        all << text.left(n);
    return all;
}

} // namespace

// Each test builds its own folder and window, and creates its WriteLog only after the set-up, so
// the log holds just the writes caused by the action under test.
class TestAmount : public WindowTestCase {
    Q_OBJECT

    // Distance, from Metre to Centimetre, so that results read plainly; the amount "1"
    // selected with the focus, as start-up leaves it.
    std::unique_ptr<MensurixForm> startInCentimetres(const AppFolder& folder)
    {
        auto form = startMainWindow(folder);
        if (!form)
            return nullptr;
        // Rows count from 0, so row 2 is Centimetre, the third unit. With the factors 1 and 100 a
        // result is the amount times 100. The click comes before setFocus() because clicking the
        // list takes the focus there.
        clickListRow(tooList(*form), 2);
        amountEdit(*form)->setFocus(Qt::TabFocusReason);
        amountEdit(*form)->selectAll();
        return form;
    }

private slots:
    // Typing 12 over the selected 1 runs the handler for "1" and then for "12".
    void typingOverTheSelectedAmount()
    {
        AppFolder folder(smallCatalogue());
        auto form = startInCentimetres(folder);
        QVERIFY(form);
        QCOMPARE(amountEdit(*form)->selectedText(), QStringLiteral("1"));
        WriteLog log(*form);
        QTest::keyClicks(amountEdit(*form), "12");
        QCOMPARE(log.textsOf("FromAmt"), (QStringList{"1", "12"}));
        QCOMPARE(log.textsOf("SetAmt"), (QStringList{"1", "12"}));
        QCOMPARE(log.textsOf("ToAmt"), (QStringList{"100", "1200"}));
        // The flag is looked up as recorded with each write, because it is up only around the echo
        // and already down when the test gets here.
        for (const Write& write : log.writes()) {
            if (write.item == "SetAmt")
                QVERIFY(write.linkEcho);
        }
        QVERIFY(!form->view().linkEcho());
        // Each echo comes before the conversion it leads to.
        QVERIFY(log.firstWriteOf("SetAmt") < log.firstWriteOf("ToAmt"));
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toAmt");
        // Expected results are the number read from the text, times 100. Reading stops where the
        // number does, so "2.5 kg" counts as 2.5 and gives 250; the blank in "1 000" is skipped,
        // giving 1000 and then 100000; "&H10" is hexadecimal, 16, giving 1600.
        QTest::newRow("12") << "12"
                            << "1200";
        QTest::newRow("12abc converts 12") << "12abc"
                                           << "1200";
        QTest::newRow("2.5 kg") << "2.5 kg"
                                << "250";
        QTest::newRow(".5") << ".5"
                            << "50";
        QTest::newRow("-3") << "-3"
                            << "-300";
        QTest::newRow("abc converts 0") << "abc"
                                        << "0";
        QTest::newRow("&H10 is sixteen") << "&H10"
                                         << "1600";
        QTest::newRow("1 000 with a blank") << "1 000"
                                            << "100000";
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, toAmt);
        AppFolder folder(smallCatalogue());
        auto form = startInCentimetres(folder);
        QVERIFY(form);
        WriteLog log(*form);
        QTest::keyClicks(amountEdit(*form), typed);
        // Every keystroke is an accepted edit, echoed exactly as it stands.
        QCOMPARE(log.textsOf("SetAmt"), prefixes(typed));
        // Link label, control and widget must agree on the raw text, even where the conversion
        // uses just part of it: "12abc" stays whole while 12 is converted.
        QCOMPARE(qs(form->view().SetAmt.caption()), typed);
        QCOMPARE(qs(form->view().FromAmt.text()), typed);
        QCOMPARE(amountEdit(*form)->text(), typed);
        QCOMPARE(qs(form->view().ToAmt.caption()), toAmt);
    }

    void clearingTheAmountConvertsZero_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void clearingTheAmountConvertsZero()
    {
        QFETCH(int, key);
        AppFolder folder(smallCatalogue());
        auto form = startInCentimetres(folder);
        QVERIFY(form);
        WriteLog log(*form);
        // The whole amount is still selected from the set-up, so one press of either key empties
        // the box.
        QTest::keyClick(amountEdit(*form), Qt::Key(key));
        // The expected list has one element, the empty text: clearing the box is an accepted edit
        // and is echoed like others. An empty list would mean no echo at all.
        QCOMPARE(log.textsOf("SetAmt"), QStringList{""});
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("0"));
        QCOMPARE(amountEdit(*form)->text(), QString());
    }

    // A number beyond the range of a double is undone: the last accepted text comes
    // back from SetAmt, and nothing is echoed or converted.
    void anAmountBeyondTheDoubleRangeIsPutBack_data()
    {
        QTest::addColumn<QString>("before"); // typed first, empty for none
        QTest::addColumn<bool>("keyByKey");
        QTest::addColumn<QString>("restored");
        QTest::addColumn<QString>("toAmt");
        QTest::newRow("1E999 right after start-up") << "" << false << "1"
                                                    << "100";
        QTest::newRow("1E999 after 7") << "7" << false << "7"
                                       << "700";
        // Typed key by key, 1E99 was accepted on the way and is what comes back.
        QTest::newRow("1E999 typed key by key") << "" << true << "1E99"
                                                << "1E+101";
    }
    void anAmountBeyondTheDoubleRangeIsPutBack()
    {
        QFETCH(QString, before);
        QFETCH(bool, keyByKey);
        QFETCH(QString, restored);
        QFETCH(QString, toAmt);
        AppFolder folder(smallCatalogue());
        auto form = startInCentimetres(folder);
        QVERIFY(form);
        QLineEdit* edit = amountEdit(*form);
        // Typing replaces the selected 1. The new text is selected again because the commit below
        // replaces a selection; without it the box would get "71E999" instead of "1E999". All this
        // precedes the log, so the echo of 7 isn't counted.
        if (!before.isEmpty()) {
            QTest::keyClicks(edit, before);
            edit->selectAll();
        }
        WriteLog log(*form);
        // By keys the box passes through 1, 1E, 1E9 and 1E99, and the last 9 is the first edit to
        // leave the range of a double, which ends near 1.8E308.
        if (keyByKey)
            QTest::keyClicks(edit, "1E999");
        else
            commitText(edit, "1E999");

        QCOMPARE(edit->text(), restored);
        QCOMPARE(qs(form->view().FromAmt.text()), restored);
        QCOMPARE(qs(form->view().SetAmt.caption()), restored);
        QCOMPARE(qs(form->view().ToAmt.caption()), toAmt);
        const QStringList amounts = log.textsOf("FromAmt");
        // Just the last two writes are compared, since both ways of entry end alike: the refused
        // text, then the restored one. Key by key, the accepted prefixes stand before them in the
        // log.
        QCOMPARE(amounts.mid(amounts.size() - 2), (QStringList{"1E999", restored}));
        // The empty lists hold for the single edit alone; key by key, the prefixes up to 1E99 were
        // echoed and converted before the refusal.
        if (!keyByKey) {
            QCOMPARE(log.textsOf("SetAmt"), QStringList());
            QCOMPARE(log.textsOf("ToAmt"), QStringList());
            QCOMPARE(log.textsOf("FromLabel"), QStringList());
            QCOMPARE(log.textsOf("ToLabel"), QStringList());
        }
        // The box takes edits again afterwards.
        edit->selectAll();
        QTest::keyClicks(edit, "3");
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("300"));
    }

    void unitClicks_data()
    {
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fromLabel");
        QTest::addColumn<QString>("toLabel");
        QTest::addColumn<QString>("toAmt");
        // Start-up leaves Metre to Foot.
        QTest::newRow("From: Foot") << true << 1 << "Foot"
                                    << "Foot"
                                    << "1";
        // A result is the amount divided by the source factor, times the target factor: 1 /
        // 39.37007874015748 * 3.2808398950131233 is one twelfth. Below 1 the expected text keeps
        // fifteen significant digits.
        QTest::newRow("From: Inch") << true << 3 << "Inch"
                                    << "Foot"
                                    << "8.33333333333333E-02";
        QTest::newRow("Too: Centimetre") << false << 2 << "Metre"
                                         << "Centimetre"
                                         << "100";
        // From 1 up the expected text has at most four decimals, so 39.37007874015748 shows as
        // 39.3701.
        QTest::newRow("Too: Inch") << false << 3 << "Metre"
                                   << "Inch"
                                   << "39.3701";
        QTest::newRow("Too: Metre") << false << 0 << "Metre"
                                    << "Metre"
                                    << "1";
    }
    void unitClicks()
    {
        QFETCH(bool, source);
        QFETCH(int, row);
        QFETCH(QString, fromLabel);
        QFETCH(QString, toLabel);
        QFETCH(QString, toAmt);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        WriteLog log(*form);
        clickListRow(source ? fromList(*form) : tooList(*form), row);

        const auto c = form->view();
        // List rows count from 0 and unit positions from 1, hence row + 1.
        QCOMPARE(source ? form->view().fromIndex() : form->view().toIndex(), row + 1);
        // The list that wasn't clicked keeps its starting position: 2 (Foot) as the target or 1
        // (Metre) as the source.
        QCOMPARE(source ? form->view().toIndex() : form->view().fromIndex(), source ? 2 : 1);
        const std::string item = source ? "FromUnit" : "ToUnit";
        // The click publishes the position exactly once. This check also has to come before the
        // next one, which uses the index of that write in at().
        QCOMPARE(log.textsOf(item), QStringList{QString::number(row + 1)});
        QCOMPARE(log.writes().at(size_t(log.firstWriteOf(item))).linkEcho, true);
        QCOMPARE(qs(c.FromLabel.caption()), fromLabel);
        QCOMPARE(qs(c.ToLabel.caption()), toLabel);
        QCOMPARE(qs(c.ToAmt.caption()), toAmt);
        QCOMPARE((source ? c.From : c.Too).listIndex(), row);
    }

    void theKeyboardSelectsUnitsToo()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* too = tooList(*form);
        too->setFocus(Qt::TabFocusReason);
        // Start-up has Foot selected, row 1, so one Down reaches Centimetre: row 2, position 3,
        // result 100.
        QTest::keyClick(too, Qt::Key_Down);
        QCOMPARE(form->view().toIndex(), 3);
        QCOMPARE(qs(form->view().ToUnit.caption()), QStringLiteral("3"));
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("100"));
    }

    // Coming back into the amount box selects all of it, so typing replaces it.
    void focusSelectsTheWholeAmount_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Shift+Tab from the list From") << true;
        QTest::newRow("Tab from the last button") << false;
    }
    void focusSelectsTheWholeAmount()
    {
        QFETCH(bool, backwards);
        AppFolder folder(smallCatalogue());
        auto form = startInCentimetres(folder);
        QVERIFY(form);
        QLineEdit* edit = amountEdit(*form);
        QTest::keyClicks(edit, "123");
        // Typing has replaced the selection and left a bare cursor, so the selection found below
        // can come only from the focus returning.
        QVERIFY(!edit->hasSelectedText());
        // The two ways in pin down the tab order: the amount box stands just before the list From,
        // and Tab from button 16 wraps round to it.
        if (backwards) {
            fromList(*form)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(fromList(*form), Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            categoryButton(*form, 16)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(categoryButton(*form, 16), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), QStringLiteral("123"));
        // The control must report the same selection as the widget: start 0, length 3 for "123".
        QCOMPARE(form->view().FromAmt.selStart(), 0);
        QCOMPARE(form->view().FromAmt.selLength(), 3);
        QTest::keyClicks(edit, "4");
        QCOMPARE(edit->text(), QStringLiteral("4"));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestAmount)
#include "tst_ui_amount.moc"
