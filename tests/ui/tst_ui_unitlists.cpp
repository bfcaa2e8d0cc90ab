// The unit lists and their link labels where a category has too few units to select,
// and a unit list that must keep its one selected entry whatever the user does to it.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"
#include "windowtestcase.h"
#include "writelog.h"

#include "app/windowview.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

QString linkText(MensurixForm& form, const char* item)
{
    const auto* found = form.view().link.findItem(QString::fromLatin1(item));
    return found ? qs(found->text()) : QStringLiteral("<no item>");
}

void pokeLink(MensurixForm& form, const char* item, const std::string& text)
{
    const auto* found = form.view().link.findItem(QString::fromLatin1(item));
    QVERIFY(found);
    found->poke(text);
}

QListView* list(MensurixForm& form, bool target)
{
    return target ? tooList(form) : fromList(form);
}

} // namespace

class TestUnitLists : public WindowTestCase {
    Q_OBJECT

private slots:
    // Where a list has no entry to select, its unit label says 0 rather than a position
    // of the category before or its design-time text. The labels are written under
    // LinkEcho, so their own handlers do nothing with the 0.
    void unitLabelsOfTooFewUnits_data()
    {
        QTest::addColumn<bool>("emptyFirst"); // category 1 has no unit (start-up case)
        QTest::addColumn<QString>("how");     // "click", "poke" or "" (start-up only)
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("fromUnit");
        QTest::addColumn<QString>("toUnit");
        QTest::newRow("click 8 Time, no unit") << false << "click" << 8 << "0"
                                               << "0";
        QTest::newRow("poke 8 Time, no unit") << false << "poke" << 8 << "0"
                                              << "0";
        QTest::newRow("click 5 Power, one unit") << false << "click" << 5 << "1"
                                                 << "0";
        QTest::newRow("poke 5 Power, one unit") << false << "poke" << 5 << "1"
                                                << "0";
        QTest::newRow("click 12, a design button above the count") << false << "click" << 12 << "0"
                                                                   << "0";
        QTest::newRow("click 2 Area, two units and more") << false << "click" << 2 << "1"
                                                          << "2";
        QTest::newRow("start-up on a category 1 with no unit") << true << "" << 1 << "0"
                                                               << "0";
        QTest::newRow("then 2 Area") << true << "click" << 2 << "1"
                                     << "2";
    }
    void unitLabelsOfTooFewUnits()
    {
        QFETCH(bool, emptyFirst);
        QFETCH(QString, how);
        QFETCH(int, index);
        QFETCH(QString, fromUnit);
        QFETCH(QString, toUnit);
        CatalogueTable table = smallCatalogue();
        if (emptyFirst)
            table[0].units.clear();
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // Somewhere other than the first and second units, so that a label left alone
        // shows.
        if (!emptyFirst) {
            clickListRow(fromList(*form), 2);
            clickListRow(tooList(*form), 3);
            QCOMPARE(linkText(*form, "FromUnit"), QStringLiteral("3"));
        }

        WriteLog log(*form);
        if (how == "click")
            QTest::mouseClick(categoryButton(*form, index), Qt::LeftButton);
        else if (how == "poke")
            pokeLink(*form, "Category", std::to_string(index));
        QCOMPARE(form->view().category(), index);
        QCOMPARE(linkText(*form, "FromUnit"), fromUnit);
        QCOMPARE(linkText(*form, "ToUnit"), toUnit);
        for (const Write& write : log.writes()) {
            if (write.item == "FromUnit" || write.item == "ToUnit")
                QVERIFY2(write.linkEcho, write.item.c_str());
        }
        QVERIFY(!form->view().linkEcho());
        // The positions stay as the category handler sets them.
        QCOMPARE(form->view().fromIndex(), 1);
        QCOMPARE(form->view().toIndex(), 2);
    }

    // A poke of a position into an empty category's label is kept there, as for any
    // position the list lacks, and changes nothing else.
    void pokeIntoAnEmptyCategoryKeepsTheText()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        pokeLink(*form, "Category", "8");
        pokeLink(*form, "FromUnit", "1");
        QCOMPARE(linkText(*form, "FromUnit"), QStringLiteral("1"));
        QCOMPARE(selectedRows(fromList(*form)).size(), 0);
        QCOMPARE(linkText(*form, "ToUnit"), QStringLiteral("0"));
    }

    // Ctrl+click and Ctrl+Space on the selected entry would take the selection off it
    // in a plain single-selection list, while the window goes on converting from it.
    void selectedEntryStaysSelected_data()
    {
        QTest::addColumn<bool>("target");
        QTest::addColumn<QString>("gesture");
        for (const bool target : {false, true}) {
            const char* side = target ? "To" : "From";
            for (const char* gesture : {"ctrl+click", "ctrl+space", "clearSelection"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(side, gesture)))
                    << target << QString::fromLatin1(gesture);
        }
    }
    void selectedEntryStaysSelected()
    {
        QFETCH(bool, target);
        QFETCH(QString, gesture);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QListView* widget = list(*form, target);
        clickListRow(widget, 2); // Centimetre
        const int row = 2;
        const auto c = form->view();
        const QString toAmt = qs(c.ToAmt.caption());
        const QString fromLabel = qs(c.FromLabel.caption());
        const QString toLabel = qs(c.ToLabel.caption());
        const QString unit = linkText(*form, target ? "ToUnit" : "FromUnit");
        QCOMPARE(unit, QStringLiteral("3"));

        WriteLog log(*form);
        const QRect place = entryRect(widget, row);
        if (gesture == "ctrl+click") {
            QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              place.center());
        } else if (gesture == "ctrl+space") {
            widget->setFocus();
            QCOMPARE(currentRow(widget), row);
            QTest::keyClick(widget, Qt::Key_Space, Qt::ControlModifier);
        } else {
            // Anything else that asks the view to drop its selection (an assistive
            // tool, say) meets the same rule.
            widget->clearSelection();
        }

        QCOMPARE(selectedRows(widget), QList<int>{row});
        QCOMPARE((target ? c.Too : c.From).listIndex(), row);
        QCOMPARE(linkText(*form, target ? "ToUnit" : "FromUnit"), unit);
        QCOMPARE(qs(c.ToAmt.caption()), toAmt);
        QCOMPARE(qs(c.FromLabel.caption()), fromLabel);
        QCOMPARE(qs(c.ToLabel.caption()), toLabel);
        QVERIFY(log.writes().empty());
    }

    // With Ctrl held, a click on another entry still selects it, and only it.
    void ctrlClickOnAnotherEntrySelectsIt()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QListView* widget = tooList(*form);
        const QRect place = entryRect(widget, 3);
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
        QCOMPARE(selectedRows(widget).size(), 1);
        QCOMPARE(form->view().Too.listIndex(), 3);
        QCOMPARE(form->view().toIndex(), 4);
        QCOMPARE(linkText(*form, "ToUnit"), QStringLiteral("4"));
        QCOMPARE(linkText(*form, "ToLabel"), QStringLiteral("Inch"));
        QCOMPARE(linkText(*form, "ToAmt"), QStringLiteral("39.3701"));
    }

    // A refill empties the selection with the list, and the next category selects
    // afresh: the kept entry belongs to the category before.
    void aRefillForgetsTheKeptEntry()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        clickListRow(fromList(*form), 3);
        QTest::mouseClick(categoryButton(*form, 8), Qt::LeftButton);
        QCOMPARE(entryCount(fromList(*form)), 0);
        QCOMPARE(selectedRows(fromList(*form)).size(), 0);
        QTest::mouseClick(categoryButton(*form, 3), Qt::LeftButton);
        QCOMPARE(selectedRows(fromList(*form)).size(), 1);
        QCOMPARE(form->view().From.listIndex(), 0);
        fromList(*form)->clearSelection();
        QCOMPARE(form->view().From.listIndex(), 0);
    }
};

QTEST_MAIN(TestUnitLists)
#include "tst_ui_unitlists.moc"
