// The main window as it is created: every control's place, size, font and settings,
// the keyboard order, the hidden link labels and the menu tree.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/windowview.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;
using platform::TwipsRect;

// Builds the main window and compares what it finds with literal expectations: places, captions,
// fonts, focus order, menus and access keys. Tests that only read properties construct
// MensurixForm directly, which leaves the window hidden; those that need focus, visibility or key
// presses go through startMainWindow and check its result before using it. Data rows name a
// control by string, controlNamed turns the string into the control, and nameOfWidget turns a
// focused widget back into such a string. Expected rectangles are in twips, and declaring
// TwipsRect to Qt's type system lets it be a column of a test table.
Q_DECLARE_METATYPE(TwipsRect)

namespace {

// Looks a control up by its exact, case-sensitive name, or by "CVButton " and an index. An unknown
// name gives nullptr, which several callers dereference without a check, so a new data row must
// use a name from this table.
const platform::Control* controlNamed(const MensurixForm& form, const QString& name)
{
    const auto c = form.view();
    const std::pair<const char*, const platform::Control*> all[] = {
        {"FromLabel", &c.FromLabel}, {"FromAmt", &c.FromAmt}, {"ToLabel", &c.ToLabel},
        {"ToAmt", &c.ToAmt},         {"Label2", &c.Label2},   {"From", &c.From},
        {"Label1", &c.Label1},       {"Too", &c.Too},         {"Category", &c.Category},
        {"FromUnit", &c.FromUnit},   {"SetAmt", &c.SetAmt},   {"ToUnit", &c.ToUnit},
        {"CatLabel", &c.CatLabel},
    };
    for (const auto& [controlName, control] : all) {
        if (name == QLatin1String(controlName))
            return control;
    }
    // The prefix with its blank is 9 characters long, so mid(9) leaves just the number: "CVButton
    // 12" gives index 12. Text that is not a number would give index 0.
    if (name.startsWith(QLatin1String("CVButton ")))
        return &c.CVButton[name.mid(9).toInt()];
    return nullptr;
}

// The name of the control a widget belongs to, for readable focus chains.
QString nameOfWidget(MensurixForm& form, QWidget* widget)
{
    // These names must all be in controlNamed's table as well, because the result is dereferenced
    // at once.
    for (const char* name : {"FromLabel", "FromAmt", "ToLabel", "ToAmt", "Label2", "From", "Label1",
                             "Too", "Category", "FromUnit", "SetAmt", "ToUnit", "CatLabel"}) {
        if (controlNamed(form, QLatin1String(name))->widget() == widget)
            return QLatin1String(name);
    }
    const auto& buttons = form.view().CVButton;
    // Button indexes start at 1, and exists() skips gaps so that a missing index is not looked up.
    for (int i = 1; i <= buttons.highestIndex(); ++i) {
        if (buttons.exists(i) && buttons[i].widget() == widget)
            return QStringLiteral("CVButton %1").arg(i);
    }
    // A widget that belongs to no listed control is reported by its class name, and no focus at
    // all as "none", so a failed comparison still tells where the focus went.
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("none");
}

// Converts at 15 twips to the pixel, which is 1440 twips per inch at 96 dots per inch. The
// division drops remainders, but the rectangles tested here are multiples of 15: a width of 4575
// gives 305 and a height of 375 gives 25.
QRect pixels(const TwipsRect& r)
{
    return QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15);
}

// Writes a menu entry as one string: the text with its ampersand, then the shortcut, then the
// marks for checked and hidden, as in "&Copy Ctrl+C". The order of the parts matters because
// menuTree compares the strings literally.
QString describeMenuItem(QAction* action)
{
    QString text = action->text();
    if (action->isSeparator())
        text = QStringLiteral("<separator>");
    // PortableText gives the same spelling on every platform and in every language, so "Ctrl+C"
    // can stand as a literal in the expected tree.
    if (!action->shortcut().isEmpty())
        text += " " + action->shortcut().toString(QKeySequence::PortableText);
    // The marks appear only when the state is set. An expected string without them therefore also
    // states that the entry is unchecked and visible.
    if (action->isChecked())
        text += QStringLiteral(" (checked)");
    if (!action->isVisible())
        text += QStringLiteral(" (hidden)");
    return text;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data only fills the table
// for the test of the same name, which then runs once per row and reads its columns with QFETCH.
class TestDesign : public WindowTestCase {
    Q_OBJECT

private slots:
    // The size in the name is in twips: 9495 / 15 is 633 pixels and 6600 / 15 is 440. The client
    // widget has to have this size already at creation, before any layout caused by showing the
    // window.
    void clientAreaIs9495By6600BelowTheMenuBar()
    {
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        QWidget* client = form.view().form.client();
        QCOMPARE(client->size(), QSize(633, 440));
        auto* window = qobject_cast<QMainWindow*>(form.view().form.window());
        QVERIFY(window);
        QCOMPARE(window->centralWidget(), client);
        QVERIFY(!window->isVisible()); // created hidden
        QCOMPARE(window->windowTitle(), QStringLiteral("Mensurix 5.02"));
        QVERIFY(!window->windowIcon().isNull());
    }

    // Showing the window must add the menu bar's height to the window and not take it from the
    // client area, or the fixed control places would no longer fit.
    void shownClientAreaKeepsItsSizeUnderTheMenuBar()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        auto* window = qobject_cast<QMainWindow*>(form->view().form.window());
        QWidget* client = form->view().form.client();
        QCOMPARE(client->size(), QSize(633, 440));
        QVERIFY(window->menuWidget()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, so the row below it needs the + 1:
        // a bar at top 0 and 22 pixels high has bottom 21, and the client area starts at 22.
        QCOMPARE(client->geometry().top(), window->menuWidget()->geometry().bottom() + 1);
        QCOMPARE(window->geometry().size(),
                 QSize(633, 440 + window->menuWidget()->geometry().height()));
    }

    // Left, top, width and height in twips. Neighbours may overlap slightly: FromLabel ends at 375
    // while FromAmt starts at 360, which is one pixel.
    void controlPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TwipsRect>("twips");
        QTest::newRow("FromLabel") << "FromLabel" << TwipsRect{120, 0, 4575, 375};
        QTest::newRow("FromAmt") << "FromAmt" << TwipsRect{120, 360, 4575, 285};
        QTest::newRow("ToLabel") << "ToLabel" << TwipsRect{4800, 0, 4575, 375};
        QTest::newRow("ToAmt") << "ToAmt" << TwipsRect{4800, 360, 4575, 285};
        QTest::newRow("Label2") << "Label2" << TwipsRect{120, 720, 1095, 255};
        QTest::newRow("From") << "From" << TwipsRect{120, 960, 4575, 4515};
        QTest::newRow("Label1") << "Label1" << TwipsRect{4800, 720, 1095, 255};
        QTest::newRow("Too") << "Too" << TwipsRect{4800, 960, 4575, 4515};
        QTest::newRow("Category") << "Category" << TwipsRect{6240, 5640, 1335, 255};
        QTest::newRow("FromUnit") << "FromUnit" << TwipsRect{6240, 5880, 1335, 255};
        QTest::newRow("SetAmt") << "SetAmt" << TwipsRect{7800, 5880, 1335, 255};
        QTest::newRow("ToUnit") << "ToUnit" << TwipsRect{7800, 5640, 1335, 255};
        QTest::newRow("CatLabel") << "CatLabel" << TwipsRect{6240, 6120, 1335, 255};
    }
    void controlPlaces()
    {
        QFETCH(QString, name);
        QFETCH(TwipsRect, twips);
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        const platform::Control* control = controlNamed(form, name);
        QVERIFY(control);
        // The twips held by the control and the pixels of its widget are compared separately, so
        // an error in either the stored design or the conversion shows up.
        QCOMPARE(control->geometry(), twips);
        QCOMPARE(control->widget()->geometry(), pixels(twips));
        // A widget's geometry is relative to its parent, so the pixel comparison means a place in
        // the client area only if the parent is the client widget.
        QCOMPARE(control->widget()->parentWidget(), form.view().form.client());
    }

    // The caption column is what the control reports and the shown column what its QLabel holds.
    // In "&From" the ampersand stays in both, as QLabel::text() returns the text with its access
    // key mark.
    void designTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("FromLabel empty") << "FromLabel"
                                         << ""
                                         << "";
        QTest::newRow("ToLabel empty") << "ToLabel"
                                       << ""
                                       << "";
        QTest::newRow("ToAmt empty") << "ToAmt"
                                     << ""
                                     << "";
        QTest::newRow("Label2 &From") << "Label2"
                                      << "&From"
                                      << "&From";
        QTest::newRow("Label1 To") << "Label1"
                                   << "To"
                                   << "To";
        QTest::newRow("Category") << "Category"
                                  << "DDECategory"
                                  << "DDECategory";
        QTest::newRow("FromUnit") << "FromUnit"
                                  << "DDEFromUnit"
                                  << "DDEFromUnit";
        QTest::newRow("SetAmt") << "SetAmt"
                                << "DDESetAmt"
                                << "DDESetAmt";
        QTest::newRow("ToUnit") << "ToUnit"
                                << "DDEToUnit"
                                << "DDEToUnit";
        QTest::newRow("CatLabel") << "CatLabel"
                                  << "DDECatLabel"
                                  << "DDECatLabel";
    }
    void designTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        AppFolder folder(smallCatalogue());
        // The form is constructed but not started, so these are the texts set at creation.
        MensurixForm form(folder.path());
        // The cast is not checked at run time, so every row of this table must name a label;
        // FromAmt, a list or a button does not belong here.
        auto* label = static_cast<const platform::Label*>(controlNamed(form, name));
        QCOMPARE(qs(label->caption()), caption);
        QCOMPARE(qobject_cast<QLabel*>(label->widget())->text(), shown);
    }

    void amountBoxAndListsAsDesigned()
    {
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        QCOMPARE(qs(form.view().FromAmt.text()), QStringLiteral("1"));
        QLineEdit* amount = amountEdit(form);
        QCOMPARE(amount->text(), QStringLiteral("1"));
        QVERIFY(amount->hasFrame());
        // 32767 is the limit a QLineEdit has by default, so a smaller value would mean that a
        // limit had been set.
        QVERIFY(amount->maxLength() >= 32767); // no length limit of its own
        // Unsorted: the entries keep the order added, as the category tests show.
        for (QListView* list : {fromList(form), tooList(form)}) {
            // Construction alone leaves both lists empty.
            QCOMPARE(entryCount(list), 0);
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        }
    }

    // A false in the blackText column makes no claim about the colour; the test only looks at the
    // colour where it is true.
    void labelSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("blackText");
        QTest::newRow("FromLabel centred, black")
            << "FromLabel" << int(Qt::AlignHCenter) << false << true;
        QTest::newRow("ToLabel centred, black")
            << "ToLabel" << int(Qt::AlignHCenter) << false << true;
        QTest::newRow("ToAmt centred with a border")
            << "ToAmt" << int(Qt::AlignHCenter) << true << false;
        QTest::newRow("Label2 left") << "Label2" << int(Qt::AlignLeft) << false << false;
        QTest::newRow("Label1 left") << "Label1" << int(Qt::AlignLeft) << false << false;
    }
    void labelSettings()
    {
        QFETCH(QString, name);
        QFETCH(int, horizontal);
        QFETCH(bool, border);
        QFETCH(bool, blackText);
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        auto* label = qobject_cast<QLabel*>(controlNamed(form, name)->widget());
        QVERIFY(label);
        // alignment() also carries vertical flags. The mask leaves only the horizontal part, so
        // that a vertically centred label would still match its row.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), horizontal);
        QCOMPARE(label->frameShape() != QFrame::NoFrame, border);
        QVERIFY(label->wordWrap());
        if (blackText)
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    void controlFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        // 12 point is 16 pixels and 8.25 point 11 pixels at 96 dots per inch.
        QTest::newRow("FromLabel 12 bold") << "FromLabel" << 16 << true;
        QTest::newRow("ToLabel 12 bold") << "ToLabel" << 16 << true;
        for (const char* name : {"FromAmt", "ToAmt", "Label2", "From", "Label1", "Too", "Category",
                                 "FromUnit", "SetAmt", "ToUnit", "CatLabel"})
            QTest::newRow(qPrintable(QStringLiteral("%1 window font").arg(name)))
                << name << 11 << true;
        // The first button is the selected category of a new form, and the selected button is the
        // bold one. Buttons 2 to 16 are therefore expected in the regular weight.
        QTest::newRow("CVButton 1 bold") << "CVButton 1" << 11 << true;
        for (int i = 2; i <= 16; ++i)
            QTest::newRow(qPrintable(QStringLiteral("CVButton %1 regular").arg(i)))
                << QStringLiteral("CVButton %1").arg(i) << 11 << false;
    }
    void controlFonts()
    {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        // This is the font asked for. QFontInfo below reports the one really used, which can
        // differ when a face or size is not available.
        const QFont font = controlNamed(form, name)->widget()->font();
        QCOMPARE(font.family(), platform::classicFace());
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        // What the font system made of it: the size is honoured whatever face stands in.
        const QFontInfo info(font);
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), bold);
    }

    // The face every classic font asks for is the one Qt's own substitution table, with
    // the stand-ins in their order, picks for the classic face; and the one drawn.
    void classicFaceAsQtSubstitutesIt()
    {
        // Lets Qt choose a face from the same list of candidates and takes its choice as the
        // expected answer, so the test does not depend on which of these fonts the machine has
        // installed.
        const QString classic = QString::fromLatin1(platform::ClassicFace);
        QFont::insertSubstitutions(
            classic, {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
        QFont substituted(classic);
        substituted.setPixelSize(11);
        const QString byQt = QFontInfo(substituted).family();
        // The substitution table is shared by the whole application. It is restored before the
        // comparisons, because a failing QCOMPARE returns from the function and would leave the
        // entry in place for later tests.
        QFont::removeSubstitutions(classic);
        QCOMPARE(platform::classicFace(), byQt);
        for (const bool bold : {false, true})
            QCOMPARE(QFontInfo(platform::classicFont(8.25, bold)).family(), byQt);
    }

    void windowFont()
    {
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        const QFont font = form.view().form.window()->font();
        QCOMPARE(font.family(), platform::classicFace());
        QCOMPARE(font.pixelSize(), 11);
        QVERIFY(font.bold());
        // The form's own font must equal its window's font, not just share the three properties
        // checked above.
        QCOMPARE(form.view().form.font(), font);
    }

    // The rows run down each column before going on to the next, four buttons to a column, and
    // their position gives the index: "&Power" is the fifth row, so it is button 5 at the top of
    // the second column. Buttons are 300 twips high but only 240 apart, so each overlaps the next
    // one down by 60 twips, or 4 pixels.
    void categoryButtonsAsDesigned_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TwipsRect>("twips");
        const struct {
            const char* caption;
            int left, top, width;
        } rows[] = {
            {"&Distance", 120, 5520, 975},
            {"A&rea", 120, 5760, 975},
            {"&Volume", 120, 6000, 975},
            {"&Weight", 120, 6240, 975},
            {"&Power", 1080, 5520, 975},
            {"Pre&ssure", 1080, 5760, 975},
            {"&Temp", 1080, 6000, 975},
            {"T&ime", 1080, 6240, 975},
            {"Ener&gy", 2040, 5520, 1215},
            {"Acce&lleration", 2040, 5760, 1215},
            {"Ill&umination", 2040, 6000, 1215},
            {"F&orce", 2040, 6240, 1215},
            {"&1 Concentration", 3240, 5520, 1575},
            {"&2 Electrical Current", 3240, 5760, 1575},
            {"&3 Hydraulics", 3240, 6000, 1575},
            {"&4 Density", 3240, 6240, 1575},
        };
        // Starts at 1 to match the button indexes. Inserting or moving a row changes the index of
        // every row after it.
        int index = 1;
        for (const auto& row : rows) {
            QTest::newRow(row.caption)
                << index++ << row.caption << TwipsRect{row.left, row.top, row.width, 300};
        }
    }
    void categoryButtonsAsDesigned()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(TwipsRect, twips);
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        auto& button = form.view().CVButton[index];
        QCOMPARE(qs(button.caption()), caption);
        QCOMPARE(button.button()->text(), caption);
        QCOMPARE(button.geometry(), twips);
        QCOMPARE(button.widget()->geometry(), pixels(twips));
        QVERIFY(button.isVisible());
        // A form that is only constructed has exactly the 16 designed buttons. The tab order test
        // expects a further one once a catalogue of 17 categories is loaded.
        QCOMPARE(form.view().CVButton.highestIndex(), 16);
    }

    // Labels hold places in the order but never take the focus, and the hidden ones
    // take no part at all: Tab runs through the amount box, the lists and every button,
    // and wraps from the last button to the amount box.
    void tabOrder_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("10 categories, Tab") << 10 << false;
        QTest::newRow("10 categories, Shift+Tab") << 10 << true;
        QTest::newRow("17 categories, Tab") << 17 << false;
    }
    void tabOrder()
    {
        QFETCH(int, categories);
        QFETCH(bool, backwards);
        AppFolder folder(categories == 17 ? seventeenCategories() : smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // The expected order below is written from this starting point, so a different initial
        // focus would shift every entry.
        QCOMPARE(QApplication::focusWidget(), amountEdit(*form));

        QStringList expected{"From", "Too"};
        // The designed 16 buttons stay in the order even when there are fewer categories, and more
        // categories add buttons: 10 gives 16 and 17 gives 17.
        const int buttons = std::max(16, categories);
        for (int i = 1; i <= buttons; ++i)
            expected << QStringLiteral("CVButton %1").arg(i);
        expected << "FromAmt";
        // Turns the forward list into the backward one. Reversing From, Too, 1 to 16, FromAmt
        // gives FromAmt, 16 to 1, Too, From. The leading FromAmt is the starting point and not a
        // stop, so it moves to the end: the first Shift+Tab reaches button 16 and the last returns
        // to the amount box.
        if (backwards) {
            std::reverse(expected.begin(), expected.end());
            expected.removeFirst();
            expected << "FromAmt";
        }

        QStringList visited;
        // One key press for each expected stop, each sent to whatever has the focus at that
        // moment. With 10 categories that is 19 presses, a full round.
        for (qsizetype step = 0; step < expected.size(); ++step) {
            // Qt reports Shift+Tab as the separate key Backtab with the Shift modifier, so the
            // simulated press has to do the same.
            QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited << nameOfWidget(*form, QApplication::focusWidget());
        }
        QCOMPARE(visited, expected);
    }

    void hiddenLabelsAreHiddenAndNeverFocused_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Category", "FromUnit", "SetAmt", "ToUnit", "CatLabel"})
            QTest::newRow(name) << name;
    }
    void hiddenLabelsAreHiddenAndNeverFocused()
    {
        QFETCH(QString, name);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        const platform::Control* label = controlNamed(*form, name);
        QVERIFY(!label->isVisible());
        QVERIFY(!label->widget()->isVisible());
        // isVisible() is also false for a child of a hidden window. isVisibleTo() asks whether the
        // label would show if the window did, so it proves that the label itself is hidden.
        QVERIFY(!label->widget()->isVisibleTo(form->view().form.window()));
        QCOMPARE(label->widget()->focusPolicy(), Qt::NoFocus);
    }

    void visibleControlsAfterStartUp()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        for (const char* name :
             {"FromLabel", "FromAmt", "ToLabel", "ToAmt", "Label2", "From", "Label1", "Too"}) {
            QVERIFY2(controlNamed(*form, QLatin1String(name))->widget()->isVisible(), name);
        }
        // All 16 designed buttons must show, however many categories the catalogue has.
        for (int i = 1; i <= 16; ++i)
            QVERIFY(categoryButton(*form, i)->isVisible());
        for (const char* name : {"FromLabel", "ToLabel", "ToAmt", "Label2", "Label1"})
            QCOMPARE(controlNamed(*form, QLatin1String(name))->widget()->focusPolicy(),
                     Qt::NoFocus);
    }

    void menuTree()
    {
        AppFolder folder(smallCatalogue());
        MensurixForm form(folder.path());
        QMenuBar* bar = form.view().form.menuBar();
        QVERIFY(bar);
        // A native menu bar would be drawn by the desktop outside the window, and the client area
        // could not be placed below it.
        QVERIFY(!bar->isNativeMenuBar());

        // Flattens the menu bar into one line per top-level entry: the entry, then a colon and its
        // items joined by bars if it opens a menu. Comparing whole lists catches missing, extra
        // and reordered entries alike.
        QStringList tree;
        for (QAction* entry : bar->actions()) {
            QString line = describeMenuItem(entry);
            if (QMenu* menu = entry->menu()) {
                QStringList items;
                for (QAction* item : menu->actions())
                    items << describeMenuItem(item);
                line += ": " + items.join(QStringLiteral(" | "));
            }
            tree << line;
        }
        const QStringList expected{
            "&Edit: &Copy Ctrl+C | &Paste Ctrl+V | &Find Unit... Ctrl+F",
            "Optio&ns: Auto Rounding | Never Round",
            "&About",
            "What's &New?",
        };
        QCOMPARE(tree, expected);

        const auto m = form.view();
        QMenu* edit = bar->actions().at(0)->menu();
        QMenu* options = bar->actions().at(1)->menu();
        // Equal texts are not enough: the entries must be the very action objects the view hands
        // out, in the same order, or code working through the view would act on something other
        // than the visible menu.
        QCOMPARE(edit->actions(),
                 (QList<QAction*>{m.MCopy.action(), m.MPaste.action(), m.MFindUnit.action()}));
        QCOMPARE(options->actions(),
                 (QList<QAction*>{m.MAutoRounding.action(), m.MNeverRound.action()}));
        QCOMPARE(bar->actions().at(2), m.About.action());
        QCOMPARE(bar->actions().at(3), m.WhatsNew.action());
        QVERIFY(!m.MAutoRounding.isChecked());
        QVERIFY(!m.MNeverRound.isChecked());
    }

    // The access key of the label "&From" gives the focus to the next control in the
    // keyboard order, the list From; "To" has none.
    void accessKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Alt+F in the amount box") << "FromAmt" << int(Qt::Key_F) << "From";
        QTest::newRow("Alt+F in the list Too") << "Too" << int(Qt::Key_F) << "From";
        QTest::newRow("Alt+F on a category button") << "CVButton 3" << int(Qt::Key_F) << "From";
        QTest::newRow("Alt+T leaves the focus") << "FromAmt" << int(Qt::Key_T) << "FromAmt";
    }
    void accessKeys()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, focused);
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        controlNamed(*form, start)->widget()->setFocus(Qt::OtherFocusReason);
        // Confirms that the focus really moved to the starting control. Without this the row that
        // expects no change could pass for the wrong reason.
        QCOMPARE(nameOfWidget(*form, QApplication::focusWidget()), start);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(nameOfWidget(*form, QApplication::focusWidget()), focused);
    }

    // "Optio&ns" and "What's &New?" share N. Each press of Alt+N goes on to the next
    // entry with that key, in menu-bar order: the Options menu, then What's New.
    void sharedAccessKeyReachesBothEntries()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // The menu may open only after the key event has been handled, so the test waits for it
        // and checks that the popup is a menu before using it.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->title(), QStringLiteral("Optio&ns"));
        // The menu has to be gone before the second press, because an open popup takes the
        // keyboard input.
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QString opened;
        // Registered before the key press so that the handler is ready when the window opens. It
        // notes which window came up and closes it, and so lets the test go on.
        watch().expect([&opened](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // Waits until the handler has run; before that, opened is still empty and the comparison
        // below would fail.
        QTRY_COMPARE(watch().pendingExpectations(), 0);
        QCOMPARE(opened, QStringLiteral("WhatsNewForm"));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDesign)
#include "tst_ui_design.moc"
