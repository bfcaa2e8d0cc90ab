// Choosing a category with its button: the restacking of the previous column, the
// bold caption, the refilled lists, the link labels in their order and the result.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"
#include "windowtestcase.h"
#include "writelog.h"

#include "app/windowview.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// The category buttons in their stacking order, back to front: the client's children
// are kept in that order, and bringing a widget to the front moves it to the end.
QList<int> buttonStack(MensurixForm& form)
{
    const auto& buttons = form.view().CVButton;
    QList<int> stack;
    // The client has other children besides the buttons, so a child is kept only when it matches
    // an existing button, and is listed by that button's index. The last entry is the frontmost
    // button.
    for (QObject* child : form.view().form.client()->children()) {
        for (int i = 1; i <= buttons.highestIndex(); ++i) {
            // exists() is asked first, so that a gap in the control array is never indexed.
            if (buttons.exists(i) && buttons[i].widget() == child)
                stack << i;
        }
    }
    return stack;
}

QList<int> boldButtons(MensurixForm& form)
{
    // Collects all bold buttons instead of stopping at the first, so comparing with a list of one
    // also proves that the previous button has lost its bold.
    const auto& buttons = form.view().CVButton;
    QList<int> bold;
    for (int i = 1; i <= buttons.highestIndex(); ++i) {
        if (buttons.exists(i) && buttons[i].isBold())
            bold << i;
    }
    return bold;
}

void clickCategory(MensurixForm& form, int index)
{
    // With no point given, the click lands at the button's centre.
    QTest::mouseClick(categoryButton(form, index), Qt::LeftButton);
}

} // namespace

class TestCategory : public WindowTestCase {
    Q_OBJECT

private slots:
    // The previous category's column is brought to the front from its bottom button up,
    // so its top button ends frontmost; then the new button comes to the very front.
    void restacking_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        // Columns hold four buttons: 1 to 4, 5 to 8, 9 to 12, 13 to 16, then 17. For "6 after 3"
        // the column of 3 is raised as 4, 3, 2, 1 and then 6 goes on top. The lists here read back
        // to front.
        QTest::addColumn<QList<int>>("frontmost");
        QTest::newRow("6 after 3") << 10 << 3 << 6 << QList<int>{4, 3, 2, 1, 6};
        QTest::newRow("2 after 6") << 10 << 6 << 2 << QList<int>{8, 7, 6, 5, 2};
        QTest::newRow("1 after 10, a column with design buttons")
            << 10 << 10 << 1 << QList<int>{12, 11, 10, 9, 1};
        QTest::newRow("1 after 17, alone in its column") << 17 << 17 << 1 << QList<int>{17, 1};
        // Choosing the current category raises 4, 3, 2, 1 and then 4 once more, which leaves 3, 2,
        // 1, 4.
        QTest::newRow("4 after 4") << 10 << 4 << 4 << QList<int>{3, 2, 1, 4};
    }
    void restacking()
    {
        QFETCH(int, categories);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(QList<int>, frontmost);
        // Button 17 exists only when the data file has a seventeenth category, so that row needs
        // the larger catalogue.
        AppFolder folder(categories == 17 ? seventeenCategories() : smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // Makes previous the current category, so that the second click has its column to restack.
        // The checks after it make sure the starting point is right.
        clickCategory(*form, previous);
        QCOMPARE(form->view().category(), previous);
        QCOMPARE(buttonStack(*form).last(), previous);
        QCOMPARE(boldButtons(*form), QList<int>{previous});

        clickCategory(*form, next);
        QCOMPARE(form->view().category(), next);
        const QList<int> stack = buttonStack(*form);
        // Restacking must neither lose nor add a button: ten categories leave the 16 designed
        // ones, seventeen make it 17.
        QCOMPARE(stack.size(), std::max(16, categories));
        // Compares just the tail that the second click arranged; the order of the buttons behind
        // it is left open.
        QCOMPARE(stack.mid(stack.size() - frontmost.size()), frontmost);
        QCOMPARE(boldButtons(*form), QList<int>{next});
    }

    void selection_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("tooRow");
        QTest::addColumn<QString>("fromLabel");
        QTest::addColumn<QString>("toLabel");
        QTest::addColumn<QString>("toAmt"); // null: left to the conversion's own rules
        QTest::addColumn<QString>("catLabel");
        QTest::newRow("2 Area") << 2 << QStringList{"Square Metre", "Square Foot", "Hectare"} << 0
                                << 1 << "Square Metre"
                                << "Square Foot"
                                << "10.7639"
                                << "Area";
        // Temperatures go by formula and not by factor: 1 * 9 / 5 + 32 = 33.8.
        QTest::newRow("7 Temperature, 1 C is 33.8 F")
            << 7 << QStringList{"Celsius", "Fahrenheit", "Kelvin", "Rankine"} << 0 << 1 << "Celsius"
            << "Fahrenheit"
            << "33.8"
            << "Temperature";
        // The target position 2 is beyond the units: blank name, empty factor, result 0.
        QTest::newRow("5 Power, one unit") << 5 << QStringList{"Watt"} << 0 << -1 << "Watt"
                                           << " "
                                           << "0"
                                           << "Power";
        QTest::newRow("8 Time, no unit") << 8 << QStringList{} << -1 << -1 << " "
                                         << " " << QString() << "Time";
        // Listing ends at the first blank name, so Erg, which stands after the blank third unit,
        // isn't listed either, and two entries remain of four.
        QTest::newRow("9 Energy, third name blank")
            << 9 << QStringList{"Joule", "Calorie"} << 0 << 1 << "Joule"
            << "Calorie"
            << ".239005736137667"
            << "Energy";
        QTest::newRow("10 Speed, leading blanks kept")
            << 10 << QStringList{"  Metre per second", "Knot"} << 0 << 1 << "  Metre per second"
            << "Knot"
            << "1.9438"
            << "Speed";
        // The catalogue has ten categories, so button 12 keeps its designed caption, and CatLabel
        // takes it over with the ampersand of its shortcut. There are no units behind it, hence
        // the empty lists and blank labels.
        QTest::newRow("12, a design button above the count")
            << 12 << QStringList{} << -1 << -1 << " "
            << " " << QString() << "F&orce";
        QTest::newRow("16, the last design button") << 16 << QStringList{} << -1 << -1 << " "
                                                    << " " << QString() << "&4 Density";
    }
    void selection()
    {
        QFETCH(int, index);
        QFETCH(QStringList, units);
        QFETCH(int, fromRow);
        QFETCH(int, tooRow);
        QFETCH(QString, fromLabel);
        QFETCH(QString, toLabel);
        QFETCH(QString, toAmt);
        QFETCH(QString, catLabel);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        clickCategory(*form, index);

        const auto c = form->view();
        QCOMPARE(form->view().category(), index);
        QCOMPARE(listEntries(fromList(*form)), units);
        QCOMPARE(listEntries(tooList(*form)), units);
        QCOMPARE(c.From.listIndex(), fromRow);
        QCOMPARE(c.Too.listIndex(), tooRow);
        // The control's list index and the widget's selection are checked apart, so a list
        // reporting -1 must also show no selected row.
        QCOMPARE(selectedRows(fromList(*form)).size(), fromRow < 0 ? 0 : 1);
        QCOMPARE(selectedRows(tooList(*form)).size(), tooRow < 0 ? 0 : 1);
        // The positions are 1 and 2 whatever the lists hold: with Watt alone the target list has
        // no selected row, yet toIndex() is still 2.
        QCOMPARE(form->view().fromIndex(), 1);
        QCOMPARE(form->view().toIndex(), 2);
        QCOMPARE(qs(c.Category.caption()), QString::number(index));
        QCOMPARE(qs(c.CatLabel.caption()), catLabel);
        QCOMPARE(qs(c.FromLabel.caption()), fromLabel);
        QCOMPARE(qs(c.ToLabel.caption()), toLabel);
        // isNull() tells a QString() in the table, meaning no expectation, from an empty text,
        // which would be compared.
        if (!toAmt.isNull())
            QCOMPARE(qs(c.ToAmt.caption()), toAmt);
        QCOMPARE(boldButtons(*form), QList<int>{index});
        // The handler leaves the focus on the clicked button.
        QCOMPARE(QApplication::focusWidget(), categoryButton(*form, index));
    }

    // What a client watching the link sees: the result emptied, the category number,
    // then its name, then the unit positions, and three conversions.
    void writesInOrder()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        WriteLog log(*form);
        clickCategory(*form, 2);

        // All three conversions must already use the new units. 1 square metre is
        // 10.763910416709722 square feet, shown as 10.7639; a 3.2808 among them would be a result
        // from Distance.
        QCOMPARE(log.textsOf("ToAmt"), (QStringList{"", "10.7639", "10.7639", "10.7639"}));
        QCOMPARE(log.firstWriteOf("ToAmt"), 0);
        const int category = log.firstWriteOf("Category");
        const int catLabel = log.firstWriteOf("CatLabel");
        const int fromUnit = log.firstWriteOf("FromUnit");
        const int toUnit = log.firstWriteOf("ToUnit");
        // Write 0 is the emptied result, so the category has to come later; the following checks
        // chain each write to the one before it.
        QVERIFY(category > 0);
        QVERIFY(catLabel > category);
        QVERIFY(fromUnit > catLabel);
        QVERIFY(toUnit > fromUnit);
        QCOMPARE(log.textsOf("Category"), QStringList{"2"});
        QCOMPARE(log.textsOf("CatLabel"), QStringList{"Area"});
        QCOMPARE(log.textsOf("FromUnit"), QStringList{"1"});
        QCOMPARE(log.textsOf("ToUnit"), QStringList{"2"});
        // The first result comes after the source unit is published.
        int firstResult = -1;
        // firstWriteOf("ToAmt") would find the emptying write, so this looks for the first ToAmt
        // with text. If there is none, firstResult stays -1 and fails the check below, as fromUnit
        // is above 0 by then.
        for (size_t i = 0; i < log.writes().size(); ++i) {
            if (log.writes()[i].item == "ToAmt" && !log.writes()[i].text.empty()) {
                firstResult = static_cast<int>(i);
                break;
            }
        }
        QVERIFY(firstResult > fromUnit);
        // The link labels are written under LinkEcho, so their handlers do nothing.
        for (const Write& write : log.writes()) {
            const bool linkLabel =
                write.item == "Category" || write.item == "FromUnit" || write.item == "ToUnit";
            if (linkLabel)
                QVERIFY2(write.linkEcho, write.item.c_str());
        }
        // The flag must be down again at the end: handlers do nothing while it is up, so leaving
        // it set would silence later changes to the link labels.
        QVERIFY(!form->view().linkEcho());
    }

    void clickingTheCurrentCategoryAgain()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // c is made before the clicks and read after them, so its controls have to report the live
        // state.
        const auto c = form->view();
        // Moves both units off their starting positions, so that the return to 1 and 2 is a
        // visible change. Rows 2 and 3 are Centimetre and Inch: 39.37007874015748 / 100 gives the
        // result expected below.
        clickListRow(fromList(*form), 2);
        clickListRow(tooList(*form), 3);
        QCOMPARE(form->view().fromIndex(), 3);
        QCOMPARE(form->view().toIndex(), 4);
        QCOMPARE(qs(c.ToAmt.caption()), QStringLiteral(".393700787401575")); // 1 cm in inches

        WriteLog log(*form);
        clickCategory(*form, 1);
        // Clicking the current category is no shortcut: the result is emptied and converted three
        // times, as for a new category.
        QCOMPARE(log.textsOf("ToAmt"), (QStringList{"", "3.2808", "3.2808", "3.2808"}));
        // Four entries and not eight: the lists are cleared before they are refilled.
        QCOMPARE(listEntries(fromList(*form)),
                 (QStringList{"Metre", "Foot", "Centimetre", "Inch"}));
        QCOMPARE(c.From.listIndex(), 0);
        QCOMPARE(c.Too.listIndex(), 1);
        QCOMPARE(form->view().fromIndex(), 1);
        QCOMPARE(form->view().toIndex(), 2);
        QCOMPARE(qs(c.FromUnit.caption()), QStringLiteral("1"));
        QCOMPARE(qs(c.ToUnit.caption()), QStringLiteral("2"));
        QCOMPARE(boldButtons(*form), QList<int>{1});
        // Of 16 buttons, mid(12) leaves the front four. Raising 4, 3, 2, 1 already puts 1 on top,
        // so bringing it forward again changes nothing.
        QCOMPARE(buttonStack(*form).mid(12), (QList<int>{4, 3, 2, 1}));
    }

    void aCategoryOf150UnitsListsThemAll()
    {
        CatalogueTable table = smallCatalogue();
        // The table counts from 0, so entry 1 is category 2, Area. Its own units are removed
        // first, so the lists must hold exactly the 150 added here.
        table[1].units.clear();
        for (int u = 1; u <= 150; ++u)
            table[1].units.push_back({"Unit " + std::to_string(u), std::to_string(u)});
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        clickCategory(*form, 2);
        QCOMPARE(entryCount(fromList(*form)), 150);
        QCOMPARE(entryCount(tooList(*form)), 150);
        QCOMPARE(listEntries(fromList(*form)).at(149), QStringLiteral("Unit 150"));
        // Each unit's factor is its number, so the amount 1 from Unit 1 to Unit 2 gives 1 / 1 * 2
        // = 2.
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestCategory)
#include "tst_ui_category.moc"
