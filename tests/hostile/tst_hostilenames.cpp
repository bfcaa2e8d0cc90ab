// Names at the edges of the data file's format: texts of 32,767 bytes, every byte
// from 1 to 255, and a full catalogue of 30 categories of 150 units whose names reach
// the 16-bit limit of the button layout.

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "catalogue/windows1252.h"
#include "hostilefixture.h"
#include "platform/buttonarray.h"
#include "platform/label.h"
#include "platform/linksource.h"
#include "platform/listbox.h"
#include "platform/text.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/modalwatch.h"
#include "support/window.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

using mnsx::MensurixForm;
using mnsx::test::AppFolder;
using mnsx::test::DatWriter;
using mnsx::test::ModalWatch;
using mnsx::test::Units;

namespace {

// A count of bytes. MaxTwips has the same value but bounds a position on the window, so the two
// are kept apart.
constexpr int MaxText = 32767;
constexpr int MaxTwips = 32767;

std::string repeated(char c, int count)
{
    return std::string(static_cast<size_t>(count), c);
}

// A text of exactly length bytes that ends in its number, so that no two are alike.
std::string numbered(char c, int length, int number)
{
    // The number replaces the end of the filler: numbered('u', 16, 150) is 13 letters and "150".
    // The length must be at least the number of digits, because a negative count would become a
    // huge size_t in repeated.
    const std::string tail = std::to_string(number);
    return repeated(c, length - static_cast<int>(tail.size())) + tail;
}

// Keeps a failure message readable when the text is 32,767 bytes long: the size and the first 24
// bytes.
QByteArray brief(const std::string& text)
{
    return QByteArray::number(static_cast<qulonglong>(text.size())) +
           " bytes: " + QByteArray::fromStdString(text.substr(0, 24));
}

// Rows count from 0, while the unit numbers sent over the link count from 1: row 149 is unit 150.
std::string listText(const mnsx::platform::ListBox& list, int row)
{
    return list.entry(row);
}

// Every button stands inside the 16-bit twips the window's geometry can hold.
bool buttonsInRange(const mnsx::platform::ButtonArray& buttons, QString& where)
{
    // Button indexes start at 1 and may have gaps, which are skipped. Only the first button out of
    // range is described in where; on success where is left as it was.
    for (int i = 1; i <= buttons.highestIndex(); ++i) {
        if (!buttons.exists(i))
            continue;
        const auto g = buttons[i].geometry();
        if (g.left < 0 || g.width < 0 || g.left + g.width > MaxTwips) {
            where = QStringLiteral("button %1 at %2, width %3").arg(i).arg(g.left).arg(g.width);
            return false;
        }
    }
    return true;
}

} // namespace

// Lets Qt Test hold std::string in its data columns. The macro has to stand outside any namespace
// and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(std::string)

class HostileNames : public QObject {
    Q_OBJECT

private slots:
    // Number formatting through the default QLocale then does not depend on the machine's language
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Qt Test pairs a _data slot with the slot of the same name and runs that one once per row.
    // everyByte has no _data slot and runs once.
    void longUnitTexts_data();
    void longUnitTexts();
    void longCategoryName_data();
    void longCategoryName();
    void everyByte();
    void fullCatalogue_data();
    void fullCatalogue();
};

void HostileNames::longUnitTexts_data()
{
    QTest::addColumn<std::string>("sourceName");
    QTest::addColumn<std::string>("targetFactor");
    QTest::addColumn<std::string>("result");

    QTest::newRow("32767-byte unit name")
        << numbered('u', MaxText, 1) << std::string("2") << std::string("2");
    // The source unit's factor is 1 in every row, so the result shows how the target's factor was
    // read: 32,766 blanks before the 2 must not change it.
    QTest::newRow("32767-byte factor of blanks and 2")
        << std::string("Metre") << repeated(' ', MaxText - 1) + "2" << std::string("2");
    // Read as 0, as any factor that is no number: the result is 0.
    QTest::newRow("32767-byte factor beyond a double")
        << std::string("Metre") << repeated('9', MaxText) << std::string("0");
}

void HostileNames::longUnitTexts()
{
    QFETCH(std::string, sourceName);
    QFETCH(std::string, targetFactor);
    QFETCH(std::string, result);
    const ModalWatch watch;
    AppFolder folder;
    // Ends in 2 where the long source name ends in 1, and uses another letter, so a swapped source
    // and target would show.
    const std::string targetName = numbered('t', MaxText, 2);
    QVERIFY(folder.write("MNSX.DAT",
                         mnsx::test::DatWriter()
                             .number(1)
                             .category("Long", {{sourceName, "1"}, {targetName, targetFactor}})
                             .bytes()));
    std::string error;
    const auto window = mnsx::test::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    const auto c = window->view();

    QCOMPARE(c.From.count(), 2);
    // After loading, the first unit is the source and the second the target, with nothing clicked.
    // The lists, the labels and the link must each hold the name uncut.
    QVERIFY2(listText(c.From, 0) == sourceName, brief(listText(c.From, 0)));
    QVERIFY2(listText(c.Too, 1) == targetName, brief(listText(c.Too, 1)));
    QVERIFY2(c.FromLabel.caption() == sourceName, brief(c.FromLabel.caption()));
    QVERIFY2(c.ToLabel.caption() == targetName, brief(c.ToLabel.caption()));
    QVERIFY(window->view().link.findItem("ToLabel")->text() == targetName);
    QCOMPARE(c.ToAmt.caption(), result);
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

void HostileNames::longCategoryName_data()
{
    QTest::addColumn<int>("category");
    QTest::newRow("32767-byte name of category 1") << 1;
    QTest::newRow("32767-byte name of category 17, a created button") << 17;
}

// No button can be that wide: the fatal load error, not a width cut to 16 bits.
void HostileNames::longCategoryName()
{
    QFETCH(int, category);
    AppFolder folder;
    mnsx::test::DatWriter file;
    // The category under test is also the last one, so its number doubles as the count written at
    // the head of the data.
    file.number(category);
    for (int i = 1; i <= category; ++i)
        file.category(i == category ? repeated('W', MaxText) : "C" + std::to_string(i),
                      {{"One", "1"}, {"Two", "2"}});
    QVERIFY(folder.write("MNSX.DAT", file.bytes()));

    // The form is built directly, not through openWindow, because the test needs the failed
    // Form_Load itself and the message it leaves in fatalError.
    MensurixForm window(folder.path());
    QVERIFY(!window.Form_Load());
    QVERIFY2(QString::fromStdString(window.fatalError()).contains(folder.filePath("MNSX.DAT")),
             window.fatalError().c_str());
    QVERIFY(!window.view().form.isVisible());
    // A refused load must not leave a button with an impossible geometry behind either.
    QString where;
    QVERIFY2(buttonsInRange(window.view().CVButton, where), qPrintable(where));
}

void HostileNames::everyByte()
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 1; b <= 255; ++b)
        all += static_cast<char>(b);
    const std::string reversed(all.rbegin(), all.rend());
    // Three category names of 85 bytes each cover every byte and fit one column.
    const std::string chunks[] = {all.substr(0, 85), all.substr(85, 85), all.substr(170)};

    const ModalWatch watch;
    AppFolder folder;
    mnsx::test::DatWriter file;
    file.number(3);
    // Bytes 1 to 85, 86 to 170 and 171 to 255 name categories 1, 2 and 3. The units are the same
    // in each, so only the category name changes from click to click.
    for (const std::string& name : chunks)
        file.category(name, {{all, "1"}, {reversed, "100"}});
    QVERIFY(folder.write("MNSX.DAT", file.bytes()));
    std::string error;
    const auto window = mnsx::test::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    // Taken once, before the clicks. The captions read through it later must be the new ones, so
    // its members have to refer to the live controls.
    const auto c = window->view();
    auto& link = window->view().link;

    // The link carries UTF-8: every byte survives the trip there and back.
    QVERIFY(mnsx::utf8ToWindows1252(mnsx::windows1252ToUtf8(all)) == all);

    for (int i = 1; i <= 3; ++i) {
        const std::string& name = chunks[i - 1];
        auto& button = c.CVButton[i];
        QTest::mouseClick(button.widget(), Qt::LeftButton);
        QCOMPARE(window->view().category(), i);
        QVERIFY(button.caption() == name);
        // The widget's own text is checked besides the caption. The first name contains "&", byte
        // 38, which must come back as a single character.
        QVERIFY(mnsx::platform::toAnsi(button.button()->text()) == name);
        QVERIFY(c.CatLabel.caption() == name);
        QVERIFY(link.findItem("CatLabel")->text() == name);

        QVERIFY(listText(c.From, 0) == all);
        QVERIFY(listText(c.Too, 1) == reversed);
        QVERIFY(c.FromLabel.caption() == all);
        QVERIFY(c.ToLabel.caption() == reversed);
        QCOMPARE(c.ToAmt.caption(), "100");
    }

    // Pasted, every byte reaches the amount box and SetAmt; the text holds no number.
    QGuiApplication::clipboard()->setText(mnsx::platform::fromAnsi(all));
    window->view().MPaste.action()->trigger();
    QVERIFY(c.FromAmt.text() == all);
    QVERIFY(c.SetAmt.caption() == all);
    // Text that is no number counts as an amount of 0, so the factor of 100 gives 0.
    QCOMPARE(c.ToAmt.caption(), "0");

    // Copied, the result label's bytes come back from the clipboard unchanged.
    link.findItem("ToAmt")->poke(reversed);
    // The poke put the text straight into the result label, so Copy has to take what the label
    // shows and not a newly computed number.
    window->view().MCopy.action()->trigger();
    QVERIFY(mnsx::platform::toAnsi(QGuiApplication::clipboard()->text()) == reversed);
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

void HostileNames::fullCatalogue_data()
{
    // 0 takes the widest name that fits and 1 adds a letter to it; a negative value stands for a
    // name of MaxText bytes.
    QTest::addColumn<int>("extraLetters"); // beyond the widest category names that fit
    QTest::addColumn<int>("unitNameLength");
    QTest::addColumn<bool>("loads");

    QTest::newRow("30 x 150, 32767-byte unit names, widest category names that fit")
        << 0 << MaxText << true;
    // Short unit names leave the category width as the only reason for the load to fail.
    QTest::newRow("30 x 150, category names one letter too wide") << 1 << 16 << false;
    QTest::newRow("30 x 150, every name 32767 bytes") << -1 << MaxText << false;
}

void HostileNames::fullCatalogue()
{
    QFETCH(int, extraLetters);
    QFETCH(int, unitNameLength);
    QFETCH(bool, loads);
    AppFolder folder;
    // Built before the data file exists, because the name lengths depend on the form's font. The
    // file must be written before Form_Load below.
    MensurixForm window(folder.path());

    // Eight columns (seven of four buttons, one of two) of equal names: the widest
    // names whose eighth column still ends within 16-bit twips.
    const QFontMetricsF metrics(window.view().form.font());
    // The width expected of a button: its name and one blank in the form's font, turned into twips
    // and rounded. The geometry checks at the end hold the layout to the same figure.
    auto measure = [&metrics](int letters) {
        return static_cast<int>(std::lround(metrics.horizontalAdvance(QString(letters, 'M') + ' ') *
                                            mnsx::platform::TwipsPerPixel));
    };
    int letters = 1;
    // Eight columns start at 120, so a column may be at most 4080 twips wide: 120 + 8 * 4080 =
    // 32760 fits, while 4081 gives 32768, one too many.
    while (120 + 8 * measure(letters + 1) <= MaxTwips)
        ++letters;
    const int nameLength = extraLetters < 0 ? MaxText : letters + extraLetters;
    const int columnWidth = measure(nameLength);
    if (extraLetters > 0) // the eighth column is the first one that does not fit
        QVERIFY(120 + 7 * columnWidth <= MaxTwips && 120 + 8 * columnWidth > MaxTwips);

    mnsx::test::DatWriter file;
    file.number(30);
    for (int category = 1; category <= 30; ++category) {
        Units units;
        // Each factor equals the unit's number, so converting from unit 1 to unit n gives n for an
        // amount of 1. With long names the 4,500 units take about 147 MB.
        for (int unit = 1; unit <= 150; ++unit)
            units.emplace_back(numbered('u', unitNameLength, unit), std::to_string(unit));
        file.category(repeated('M', nameLength), units);
    }
    QVERIFY(folder.write("MNSX.DAT", file.bytes()));

    const ModalWatch watch;
    const auto& buttons = window.view().CVButton;
    QCOMPARE(window.Form_Load(), loads);
    QString where;
    // Checked before the branch, so it holds for a refused catalogue as well as a loaded one.
    QVERIFY2(buttonsInRange(buttons, where), qPrintable(where));
    if (!loads) {
        QVERIFY2(QString::fromStdString(window.fatalError()).contains(folder.filePath("MNSX.DAT")),
                 window.fatalError().c_str());
        QVERIFY(!window.view().form.isVisible());
        return;
    }

    QCOMPARE(window.view().catalogue().categoryCount(), 30);
    for (int category = 1; category <= 30; ++category)
        QCOMPARE(window.view().catalogue().listedUnitCount(category), 150);
    QCOMPARE(buttons.highestIndex(), 30);
    const auto last = buttons[30].geometry();
    // Columns are filled downwards, four buttons each. Button 30 = 7 * 4 + 2 is thus the second in
    // the eighth column, one row of 240 below the top at 5520. At a width of 4080 it would run
    // from 28680 to 32760.
    QCOMPARE(last.left, 120 + 7 * columnWidth);
    QCOMPARE(last.width, columnWidth);
    QCOMPARE(last.top, 5520 + 240);
    const auto c = window.view();
    QCOMPARE(c.From.count(), 150);
    QVERIFY(listText(c.From, 149) == numbered('u', unitNameLength, 150));

    // The last category answers like the first.
    window.view().link.findItem("Category")->poke("30");
    // The unit number counts within the category poked just before, so the order of the two
    // matters. The source is still unit 1, which makes the result 150.
    window.view().link.findItem("ToUnit")->poke("150");
    QCOMPARE(window.view().category(), 30);
    QCOMPARE(c.ToAmt.caption(), "150");
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(HostileNames)
#include "tst_hostilenames.moc"
