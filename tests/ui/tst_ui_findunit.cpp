// Edit > Find Unit: the finder over the main window, worked from the keyboard alone; a
// unit taken there is selected as a click on its category's button and then on its list
// entry would select it, link items and all. A unit of the category already selected
// takes only the click on its list entry, so the other list keeps its unit. A whole
// conversion typed there is taken as the clicks on its category and both units and the
// amount written over the one in the box would take it.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"
#include "writelog.h"

#include "app/windowview.h"
#include "ui/findunitform.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// One key press to send to the finder. It stays a plain aggregate so that test rows can build it
// in braces, as in {Qt::Key_Return, Qt::ShiftModifier}.
struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Types text into the finder's box and presses the keys, collecting what the list showed
// after the typing; the finder is the active modal window.
struct FinderSession {
    // The test fills in the text and the keys; the call below fills in what the list showed and
    // what went wrong. Problems are gathered as text because a failing QVERIFY returns only from
    // the function it stands in, which would leave the finder open and let the test carry on.
    QString typed;
    std::vector<Step> keys;
    QStringList shown;
    QStringList problems;

    // The tests call this through a lambda that holds the session by reference, so the results
    // land in the test's own object. Every path out closes a finder that is still open, because
    // the main window stays blocked behind a modal one.
    void operator()(QWidget* modal)
    {
        auto* text = modal->findChild<QLineEdit*>();
        auto* list = modal->findChild<QListWidget*>();
        if (!text || !list) {
            problems << QStringLiteral("no text box or list");
            modal->close();
            return;
        }
        // Key clicks are sent straight to the box and would reach it without the focus, so the
        // focus has to be checked on its own, before anything is typed.
        if (QApplication::focusWidget() != text)
            problems << QStringLiteral("the focus is not in the text box");
        QTest::keyClicks(text, typed);
        // The entries are read before the keys are pressed, since Enter or Esc may close the
        // finder.
        shown = listEntries(list);
        // The arrow keys go to the text box as well, not to the list: the finder has to move the
        // list's highlight from there.
        for (const Step& step : keys)
            QTest::keyClick(text, step.key, step.modifiers);
        if (modal->isVisible()) {
            problems << QStringLiteral("still open");
            modal->close();
        }
    }
};

// The link items' texts, as a client would read them.
QStringList linkItems(MensurixForm& form)
{
    const auto c = form.view();
    // The order is that of the "items" column. Entries 0, 2 and 3 are the category, source and
    // target numbers, which takesTheHighlightedUnit() turns back into integers.
    return {qs(c.Category.caption()), qs(c.CatLabel.caption()),  qs(c.FromUnit.caption()),
            qs(c.ToUnit.caption()),   qs(c.FromLabel.caption()), qs(c.ToLabel.caption()),
            qs(c.ToAmt.caption())};
}

// The index is the category's number, counted from 1: 1 is Distance, 2 is Area.
void clickCategory(MensurixForm& form, int index)
{
    QTest::mouseClick(categoryButton(form, index), Qt::LeftButton);
}

// The callback for the modal window has to be registered with watch().expect() before this call.
// The finder is worked and closed while the key click is being handled, so the tests read the
// session's results straight afterwards.
void openFinder(MensurixForm& form)
{
    QTest::keyClick(amountEdit(form), Qt::Key_F, Qt::ControlModifier);
}

// Opens the finder over form and works it: the text typed, then the keys. The watch
// keeps the handler until a modal window comes, which may be after this returns when
// the finder never opened: the session is the handler's too.
FinderSession takeInFinder(MensurixForm& form, ModalWatch& watch, const QString& typed,
                           const std::vector<Step>& keys)
{
    auto session = std::make_shared<FinderSession>(FinderSession{typed, keys, {}, {}});
    watch.expect([session](QWidget* modal) { (*session)(modal); });
    openFinder(form);
    return *session;
}

// Every write in the same order, to the same item, with the same text and LinkEcho;
// the first difference is told.
bool sameWrites(const std::vector<Write>& found, const std::vector<Write>& expected)
{
    for (std::size_t i = 0; i < std::max(found.size(), expected.size()); ++i) {
        const bool same = i < found.size() && i < expected.size() &&
                          found[i].item == expected[i].item && found[i].text == expected[i].text &&
                          found[i].linkEcho == expected[i].linkEcho;
        if (!same) {
            qWarning("write %zu: %s=%s, where the clicks wrote %s=%s", i,
                     i < found.size() ? found[i].item.c_str() : "(none)",
                     i < found.size() ? found[i].text.c_str() : "",
                     i < expected.size() ? expected[i].item.c_str() : "(none)",
                     i < expected.size() ? expected[i].text.c_str() : "");
            return false;
        }
    }
    return true;
}

} // namespace

// Needed for a column of this type in addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace that holds Step.
Q_DECLARE_METATYPE(std::vector<Step>)

class TestFindUnit : public WindowTestCase {
    Q_OBJECT

public:
    TestFindUnit() : WindowTestCase(Expectations::MustBeMet) {}

private slots:
    void takesTheHighlightedUnit_data();
    void takesTheHighlightedUnit();
    void selectsAsClicksWould();
    void takesAWholeConversion_data();
    void takesAWholeConversion();
    void takesAConversionAsClicksAndTypingWould_data();
    void takesAConversionAsClicksAndTypingWould();
    void keepsTheOtherUnitOfTheCurrentCategory_data();
    void keepsTheOtherUnitOfTheCurrentCategory();
    void escapeChangesNothing();
    void enterWithNoMatchKeepsItOpen();
    void isAModalWindowOverTheMainOne();
    void opensFromTheEditMenuByItsAccessKeys();

private:
    // Every write a link client would see when typed is taken with Enter in a window of
    // the small catalogue that shows startCategory.
    std::vector<Write> finderWrites(const QString& typed, int startCategory);
};

std::vector<Write> TestFindUnit::finderWrites(const QString& typed, int startCategory)
{
    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    if (!form)
        return {};
    WriteLog log(*form);
    clickCategory(*form, startCategory);
    log.clear();
    const FinderSession session =
        takeInFinder(*form, watch(), typed, {{Qt::Key_Return, Qt::NoModifier}});
    if (!session.problems.isEmpty())
        qWarning("%s", qPrintable(session.problems.join(", ")));
    return session.problems.isEmpty() ? log.writes() : std::vector<Write>{};
}

void TestFindUnit::takesTheHighlightedUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::vector<Step>>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("items"); // Category CatLabel FromUnit ToUnit, labels, ToAmt

    const Step enter{Qt::Key_Return, Qt::NoModifier};
    const Step down{Qt::Key_Down, Qt::NoModifier};
    const Step up{Qt::Key_Up, Qt::NoModifier};
    // The amount is 1 in all these rows. Gram is the third unit of Weight and becomes the source;
    // the target is the category's initial one, number 2, so 1 gram gives 0.0022 pounds.
    QTest::newRow("Enter takes the source unit")
        << "gram" << std::vector{enter}
        << QStringList{"Gram \u2014 Weight", "Kilogram \u2014 Weight"}
        << QStringList{"4", "Weight", "3", "2", "Gram", "Pound", "2.20462262184878E-03"};
    // The same match put in the target list: the source is now the category's initial unit, number
    // 1, and 1 kilogram gives 1000 grams.
    QTest::newRow("Shift+Enter takes the target unit")
        << "gram" << std::vector{Step{Qt::Key_Return, Qt::ShiftModifier}}
        << QStringList{"Gram \u2014 Weight", "Kilogram \u2014 Weight"}
        << QStringList{"4", "Weight", "1", "3", "Kilogram", "Gram", "1000"};
    QTest::newRow("the keypad's Enter too")
        << "knot" << std::vector{Step{Qt::Key_Enter, Qt::KeypadModifier}}
        << QStringList{"Knot \u2014 Speed"}
        << QStringList{"10", "Speed", "2", "2", "Knot", "Knot", "1"};
    // Best first: the whole name, then word beginnings (blanks before a name are not
    // shown), then the name inside another word.
    QTest::newRow("Down twice moves to the third match")
        << "metre" << std::vector{down, down, enter}
        << QStringList{"Metre \u2014 Distance", "Square Metre \u2014 Area",
                       "Metre per second \u2014 Speed", "Centimetre \u2014 Distance"}
        << QStringList{"10", "Speed", "1", "2", "  Metre per second", "Knot", "1.9438"};
    // Down goes to the second match, the first Up back to Metre, and the second Up has nowhere to
    // go. A highlight that wrapped round would take Centimetre instead.
    QTest::newRow("Up at the top stays there")
        << "metre" << std::vector{down, up, up, enter}
        << QStringList{"Metre \u2014 Distance", "Square Metre \u2014 Area",
                       "Metre per second \u2014 Speed", "Centimetre \u2014 Distance"}
        << QStringList{"1", "Distance", "1", "2", "Metre", "Foot", "3.2808"};
    // With a single match both Downs leave the highlight where it is. The typed text is not part
    // of the name shown, so the row also needs a match on something other than that name.
    QTest::newRow("Down at the bottom stays there")
        << "sq ft" << std::vector{down, down, enter} << QStringList{"Square Foot \u2014 Area"}
        << QStringList{"2", "Area", "2", "2", "Square Foot", "Square Foot", "1"};
    // Target number 1 shows that the unit was taken as the target, since a change of category
    // alone leaves the target at 2.
    QTest::newRow("case does not matter")
        << "JOULE" << std::vector{Step{Qt::Key_Return, Qt::ShiftModifier}}
        << QStringList{"Joule \u2014 Energy"}
        << QStringList{"9", "Energy", "1", "1", "Joule", "Joule", "1"};
}

void TestFindUnit::takesTheHighlightedUnit()
{
    QFETCH(QString, typed);
    QFETCH(std::vector<Step>, keys);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, items);

    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    const FinderSession session = takeInFinder(*form, watch(), typed, keys);

    QVERIFY2(session.problems.isEmpty(), qPrintable(session.problems.join(", ")));
    QCOMPARE(session.shown, shown);
    QCOMPARE(linkItems(*form), items);
    QCOMPARE(form->view().category(), items[0].toInt());
    QCOMPARE(form->view().fromIndex(), items[2].toInt());
    QCOMPARE(form->view().toIndex(), items[3].toInt());
    QCOMPARE(selectedRows(fromList(*form)).size(), 1);
    QCOMPARE(currentRow(fromList(*form)), form->view().fromIndex() - 1);
    QCOMPARE(currentRow(tooList(*form)), form->view().toIndex() - 1);
    // The keyboard goes on in the list the unit was put in.
    const bool asTarget = keys.back().modifiers.testFlag(Qt::ShiftModifier);
    QVERIFY(QTest::qWaitForWindowActive(form->view().form.window()));
    QCOMPARE(QApplication::focusWidget(), asTarget ? tooList(*form) : fromList(*form));
}

void TestFindUnit::selectsAsClicksWould()
{
    // Every write a link client would see, from the finder and from two clicks.
    // Away from the unit's category first.
    const std::vector<Write> found = finderWrites(QStringLiteral("inch"), 2);
    QVERIFY(!found.empty());

    AppFolder other(smallCatalogue());
    auto byClicks = startMainWindow(other);
    QVERIFY(byClicks);
    WriteLog log(*byClicks);
    clickCategory(*byClicks, 2);
    log.clear();
    categoryButton(*byClicks, 1)->click();
    clickListRow(fromList(*byClicks), 3);

    QVERIFY2(sameWrites(found, log.writes()), "the finder wrote otherwise than the clicks");
    QCOMPARE(log.textsOf("Category"), QStringList{"1"});
    QCOMPARE(log.textsOf("FromUnit"), (QStringList{"1", "4"}));
    QCOMPARE(qs(byClicks->view().ToAmt.caption()), QStringLiteral("8.33333333333333E-02"));
}

void TestFindUnit::takesAWholeConversion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::vector<Step>>("keys");
    QTest::addColumn<QString>("first");     // the first entry shown
    QTest::addColumn<QStringList>("items"); // Category CatLabel FromUnit ToUnit, labels, ToAmt
    QTest::addColumn<QString>("amount");    // in the amount box

    const Step enter{Qt::Key_Return, Qt::NoModifier};
    QTest::newRow("70 kilogram in pound")
        << "70 kilogram in pound" << std::vector{enter} << "70 Kilogram \u2192 Pound \u2014 Weight"
        << QStringList{"4", "Weight", "1", "2", "Kilogram", "Pound", "154.3236"} << "70";
    QTest::newRow("Shift+Enter takes a conversion whole too")
        << "70 kilogram in pound" << std::vector{Step{Qt::Key_Return, Qt::ShiftModifier}}
        << "70 Kilogram \u2192 Pound \u2014 Weight"
        << QStringList{"4", "Weight", "1", "2", "Kilogram", "Pound", "154.3236"} << "70";
    QTest::newRow("an amount in parts, as its sum in the last part's unit")
        << "5 foot 11 inch to centimetre" << std::vector{enter}
        << "71 Inch \u2192 Centimetre \u2014 Distance"
        << QStringList{"1", "Distance", "4", "3", "Inch", "Centimetre", "180.34"} << "71";
    QTest::newRow("plurals, the unit against its number")
        << "2feet in inches" << std::vector{enter} << "2 Foot \u2192 Inch \u2014 Distance"
        << QStringList{"1", "Distance", "2", "4", "Foot", "Inch", "24"} << "2";
    QTest::newRow("a bare C and F are temperatures")
        << "100 C F" << std::vector{enter} << "100 Celsius \u2192 Fahrenheit \u2014 Temperature"
        << QStringList{"7", "Temperature", "1", "2", "Celsius", "Fahrenheit", "212"} << "100";
    QTest::newRow("the amount as typed")
        << "1.50 bar to pascal" << std::vector{enter} << "1.50 Bar \u2192 Pascal \u2014 Pressure"
        << QStringList{"6", "Pressure", "2", "1", "Bar", "Pascal", "150000"} << "1.50";
}

void TestFindUnit::takesAWholeConversion()
{
    QFETCH(QString, typed);
    QFETCH(std::vector<Step>, keys);
    QFETCH(QString, first);
    QFETCH(QStringList, items);
    QFETCH(QString, amount);

    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    const FinderSession session = takeInFinder(*form, watch(), typed, keys);

    QVERIFY2(session.problems.isEmpty(), qPrintable(session.problems.join(", ")));
    QVERIFY(!session.shown.isEmpty());
    QCOMPARE(session.shown.front(), first);
    QCOMPARE(linkItems(*form), items);
    QCOMPARE(amountEdit(*form)->text(), amount);
    QCOMPARE(qs(form->view().SetAmt.caption()), amount);
    QCOMPARE(currentRow(fromList(*form)), items[2].toInt() - 1);
    QCOMPARE(currentRow(tooList(*form)), items[3].toInt() - 1);
    // The keyboard goes on in the amount box, for the next amount.
    QVERIFY(QTest::qWaitForWindowActive(form->view().form.window()));
    QCOMPARE(QApplication::focusWidget(), amountEdit(*form));
}

void TestFindUnit::takesAConversionAsClicksAndTypingWould_data()
{
    QTest::addColumn<int>("startCategory");
    QTest::newRow("from another category") << 2;
    QTest::newRow("in the conversion's own category") << 4;
}

void TestFindUnit::takesAConversionAsClicksAndTypingWould()
{
    // Every write a link client would see, from the finder and from the clicks on the
    // category (where it is not the current one), the two units, then the amount.
    QFETCH(int, startCategory);
    const std::vector<Write> found = finderWrites(QStringLiteral("3 gram in pound"), startCategory);
    QVERIFY(!found.empty());

    AppFolder other(smallCatalogue());
    auto byClicks = startMainWindow(other);
    QVERIFY(byClicks);
    WriteLog log(*byClicks);
    clickCategory(*byClicks, startCategory);
    log.clear();
    if (startCategory != 4)
        categoryButton(*byClicks, 4)->click();
    // Pound is selected already: the user clicks only Gram.
    clickListRow(fromList(*byClicks), 2);
    byClicks->act().setAmount("3");

    QVERIFY2(sameWrites(found, log.writes()), "the finder wrote otherwise than the clicks");
    QCOMPARE(byClicks->view().fromIndex(), 3);
    QCOMPARE(byClicks->view().toIndex(), 2);
    QCOMPARE(log.textsOf("SetAmt"), QStringList{"3"});
    QCOMPARE(qs(byClicks->view().ToAmt.caption()), QStringLiteral("6.61386786554633E-03"));
}

void TestFindUnit::keepsTheOtherUnitOfTheCurrentCategory_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("firstAsTarget");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondAsTarget");
    QTest::addColumn<QStringList>("secondWrites"); // item=text, every write of the second take

    QTest::newRow("km/h Enter, then mph Shift+Enter")
        << "km/h" << false << "mph" << true
        << QStringList{"ToUnit=3", "FromLabel=Kilometre per hour [km/h]",
                       "ToLabel=Mile per hour [mph]", "ToAmt=.621371192237334"};
    QTest::newRow("mph Shift+Enter, then km/h Enter")
        << "mph" << true << "km/h" << false
        << QStringList{"FromUnit=2", "FromLabel=Kilometre per hour [km/h]",
                       "ToLabel=Mile per hour [mph]", "ToAmt=.621371192237334"};
}

// The second unit is of the category the first one chose: only its list entry is
// selected, and the unit the first take put in the other list stays.
void TestFindUnit::keepsTheOtherUnitOfTheCurrentCategory()
{
    QFETCH(QString, first);
    QFETCH(bool, firstAsTarget);
    QFETCH(QString, second);
    QFETCH(bool, secondAsTarget);
    QFETCH(QStringList, secondWrites);

    AppFolder folder(test::velocityCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    const auto take = [&](const QString& typed, bool asTarget) {
        // Ctrl+F reaches the menu once the main window is active again.
        if (!QTest::qWaitForWindowActive(form->view().form.window()))
            return QStringList{QStringLiteral("the main window is not active")};
        return takeInFinder(*form, watch(), typed,
                            {{Qt::Key_Return, asTarget ? Qt::ShiftModifier : Qt::NoModifier}})
            .problems;
    };
    QStringList problems = take(first, firstAsTarget);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    QCOMPARE(form->view().category(), 2);

    WriteLog log(*form);
    problems = take(second, secondAsTarget);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    QCOMPARE(linkItems(*form), (QStringList{"2", "Velocity", "2", "3", "Kilometre per hour [km/h]",
                                            "Mile per hour [mph]", ".621371192237334"}));
    QStringList writes;
    for (const Write& write : log.writes()) {
        if (write.item != "FromAmt" && write.item != "SetAmt")
            writes << qs(write.item) + u'=' + qs(write.text);
    }
    QCOMPARE(form->view().fromIndex(), 2);
    QCOMPARE(form->view().toIndex(), 3);
    QCOMPARE(currentRow(fromList(*form)), 1);
    QCOMPARE(currentRow(tooList(*form)), 2);
    // Nothing of the category is written again, and the result is not emptied first.
    QCOMPARE(writes, secondWrites);
}

void TestFindUnit::escapeChangesNothing()
{
    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    const QStringList before = linkItems(*form);
    WriteLog log(*form);
    const FinderSession session =
        takeInFinder(*form, watch(), QStringLiteral("gram"),
                     {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}});
    QVERIFY2(session.problems.isEmpty(), qPrintable(session.problems.join(", ")));
    QCOMPARE(session.shown.size(), 2);
    QVERIFY(log.writes().empty());
    QCOMPARE(linkItems(*form), before);
    QCOMPARE(form->view().category(), 1);
    QVERIFY(QTest::qWaitForWindowActive(form->view().form.window()));
    QCOMPARE(QApplication::focusWidget(), amountEdit(*form));
}

void TestFindUnit::enterWithNoMatchKeepsItOpen()
{
    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    QStringList problems;
    watch().expect([&](QWidget* modal) {
        auto* text = modal->findChild<QLineEdit*>();
        QTest::keyClicks(text, QStringLiteral("xyz"));
        if (modal->findChild<QListWidget*>()->count() != 0)
            problems << QStringLiteral("xyz matched");
        QTest::keyClick(text, Qt::Key_Return);
        if (!modal->isVisible())
            problems << QStringLiteral("closed by Enter with no match");
        // Editing it down to a match and taking it still works.
        text->clear();
        QTest::keyClicks(text, QStringLiteral("bar"));
        QTest::keyClick(text, Qt::Key_Return);
        if (modal->isVisible()) {
            problems << QStringLiteral("still open");
            modal->close();
        }
    });
    openFinder(*form);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    QCOMPARE(form->view().category(), 6);
    QCOMPARE(form->view().fromIndex(), 2);
}

void TestFindUnit::isAModalWindowOverTheMainOne()
{
    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    QWidget* mainWindow = form->view().form.window();
    QStringList problems;
    watch().expect([&](QWidget* modal) {
        // Collects failures instead of stopping at the first, so one run reports them together and
        // the Esc at the end still closes the finder.
        auto check = [&](bool ok, const char* what) {
            if (!ok)
                problems << what;
        };
        check(modal->objectName() == QLatin1String("FindUnitForm"), "not the finder");
        check(modal->windowTitle() == QLatin1String("Find Unit"), "title");
        check(modal->isModal(), "not modal");
        check(modal->parentWidget() == mainWindow, "not owned by the main window");
        // The widget's parent and the native window's transient parent are separate relations; the
        // second is what a window manager goes by. A widget has no window handle until its native
        // window exists, hence the null test.
        check(modal->windowHandle() &&
                  modal->windowHandle()->transientParent() == mainWindow->windowHandle(),
              "not transient for the main window");
        auto* text = modal->findChild<QLineEdit*>();
        auto* list = modal->findChild<QListWidget*>();
        check(text && !text->accessibleName().isEmpty(), "the text box has no name");
        check(list && !list->accessibleName().isEmpty(), "the list has no name");
        // The list must not draw the focus away from the box, where typing, arrows and Enter are
        // handled together.
        check(list && list->focusPolicy() == Qt::NoFocus, "the list takes the focus");
        bool labelled = false;
        // A label's "&" makes an access key for another widget only when that widget is its buddy,
        // so one label has to have both.
        for (QLabel* label : modal->findChildren<QLabel*>())
            labelled = labelled || (label->buddy() == text && label->text().contains('&'));
        check(labelled, "no label with an access key for the text box");
        QTest::keyClick(text, Qt::Key_Escape);
        check(!modal->isVisible(), "Esc left it open");
    });
    openFinder(*form);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
}

void TestFindUnit::opensFromTheEditMenuByItsAccessKeys()
{
    AppFolder folder(smallCatalogue());
    auto form = startMainWindow(folder);
    QVERIFY(form);
    // Each item of the Edit menu has an access key of its own.
    QMenu* edit = form->view().form.menuBar()->actions().at(0)->menu();
    QList<QChar> keys;
    for (QAction* item : edit->actions()) {
        const QString text = item->text();
        const qsizetype at = text.indexOf('&');
        // An "&" at the very end of the text marks no letter, so a character has to follow it.
        QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
        // Access keys ignore case, so "F" and "f" would clash.
        const QChar key = text.at(at + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys << key;
    }

    FinderSession session{QStringLiteral("watt"), {{Qt::Key_Return, Qt::NoModifier}}, {}, {}};
    watch().expect([&](QWidget* modal) { session(modal); });
    QTest::keyClick(amountEdit(*form), Qt::Key_E, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY2(qobject_cast<QMenu*>(popup), "the Edit menu did not open");
    // F has to choose Find Unit and run the finder within this key click, which is why the
    // expectation is set before the menu is opened.
    QTest::keyClick(popup, Qt::Key_F);
    QVERIFY2(session.problems.isEmpty(), qPrintable(session.problems.join(", ")));
    QCOMPARE(form->view().category(), 5);
}

QTEST_MAIN(TestFindUnit)
#include "tst_ui_findunit.moc"
