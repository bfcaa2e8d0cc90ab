// The whole path of a key press and of a category click through the real widgets of
// the main window, offscreen and in process: from the key event on the amount box to
// ToAmt holding the new text, and from the mouse press on a category button to its
// release, after which the 150-unit lists are refilled and three conversions have run.
//
// bench_ui [--keys N] [--clicks N]

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "monotonic.h"
#include "platform/classicstyle.h"
#include "stats.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

using namespace mnsx;
using namespace mnsx::bench;

namespace {

// What UpdateConversion should have written for the window's present state.
std::string expectedResult(const MensurixForm& form)
{
    const WindowView window = form.view();
    ConversionInput input;
    input.category = window.category();
    input.fromIndex = window.fromIndex();
    input.toIndex = window.toIndex();
    input.fromFactor = window.catalogue().unitFactor(window.fromIndex(), window.category());
    input.toFactor = window.catalogue().unitFactor(window.toIndex(), window.category());
    input.amount = window.FromAmt.text();
    input.options = window.roundingOptions();
    ConversionResults scratch;
    return convert(input, scratch);
}

struct KeyFigures {
    std::vector<double> toResult; // key press delivered, ToAmt written, window painted
    std::vector<double> toIdle;   // then whatever the press left posted, until idle
    int wrong = 0;
};

KeyFigures typeKeys(MensurixForm& form, int presses)
{
    // Four digits typed and taken back again, so the text stays short and every key
    // changes it.
    struct Key {
        Qt::Key key;
        const char* text;
    };
    static const Key Cycle[] = {{Qt::Key_2, "2"},          {Qt::Key_3, "3"},
                                {Qt::Key_4, "4"},          {Qt::Key_5, "5"},
                                {Qt::Key_Backspace, "\b"}, {Qt::Key_Backspace, "\b"},
                                {Qt::Key_Backspace, "\b"}, {Qt::Key_Backspace, "\b"}};
    QWidget* box = form.view().FromAmt.widget();
    KeyFigures f;
    f.toResult.reserve(static_cast<std::size_t>(presses));
    f.toIdle.reserve(static_cast<std::size_t>(presses));
    for (int i = 0; i < presses; ++i) {
        const Key& k = Cycle[i % 8];
        const QString text = QString::fromLatin1(k.text);
        const double t0 = monotonicSeconds();
        QTest::sendKeyEvent(QTest::Press, box, k.key, text, Qt::NoModifier);
        const double t1 = monotonicSeconds();
        QTest::sendKeyEvent(QTest::Release, box, k.key, text, Qt::NoModifier);
        QCoreApplication::processEvents();
        const double t2 = monotonicSeconds();
        f.toResult.push_back((t1 - t0) * 1000.0);
        f.toIdle.push_back((t2 - t0) * 1000.0);
        const auto c = form.view();
        if (c.SetAmt.caption() != c.FromAmt.text() || c.ToAmt.caption() != expectedResult(form))
            ++f.wrong;
    }
    return f;
}

// A link client's poke of SetAmt without the bus: the item's own poke, as the link
// adaptor calls it, so the figure is the window's share of a link round trip.
std::vector<double> pokeAmounts(MensurixForm& form, int pokes, int& wrong)
{
    const platform::LinkSource::Item* setAmt = form.view().link.findItem(QStringLiteral("SetAmt"));
    std::vector<double> times;
    if (setAmt == nullptr) {
        ++wrong;
        return times;
    }
    times.reserve(static_cast<std::size_t>(pokes));
    for (int i = 0; i < pokes; ++i) {
        const std::string amount = std::to_string(i % 9973 + 1) + ".25";
        const double t0 = monotonicSeconds();
        setAmt->poke(amount);
        const double t1 = monotonicSeconds();
        QCoreApplication::processEvents();
        times.push_back((t1 - t0) * 1000.0);
        const auto c = form.view();
        if (c.FromAmt.text() != amount || c.ToAmt.caption() != expectedResult(form))
            ++wrong;
    }
    return times;
}

// A link client's poke of Category, alternating between two categories, without the bus:
// the window's share of the round trip that changes the category.
std::vector<double> pokeCategories(MensurixForm& form, int pokes, int first, int second, int& wrong)
{
    const platform::LinkSource::Item* category =
        form.view().link.findItem(QStringLiteral("Category"));
    std::vector<double> times;
    if (category == nullptr) {
        ++wrong;
        return times;
    }
    times.reserve(static_cast<std::size_t>(pokes));
    for (int i = 0; i < pokes; ++i) {
        const int index = i % 2 == 0 ? first : second;
        const double t0 = monotonicSeconds();
        category->poke(std::to_string(index));
        const double t1 = monotonicSeconds();
        QCoreApplication::processEvents();
        times.push_back((t1 - t0) * 1000.0);
        const auto c = form.view();
        if (c.category() != index || c.From.listIndex() != 0 || c.Too.listIndex() != 1 ||
            c.ToAmt.caption() != expectedResult(form))
            ++wrong;
    }
    return times;
}

struct ClickFigures {
    std::vector<double> click; // press and release delivered: the handler has finished
    std::vector<double> toIdle;
    int wrong = 0;
};

ClickFigures clickCategories(MensurixForm& form, int clicks, int first, int second)
{
    ClickFigures f;
    for (int i = 0; i < clicks; ++i) {
        const int index = i % 2 == 0 ? first : second;
        QWidget* button = form.view().CVButton[index].widget();
        const double t0 = monotonicSeconds();
        QTest::mouseClick(button, Qt::LeftButton);
        const double t1 = monotonicSeconds();
        QCoreApplication::processEvents();
        const double t2 = monotonicSeconds();
        f.click.push_back((t1 - t0) * 1000.0);
        f.toIdle.push_back((t2 - t0) * 1000.0);
        const auto c = form.view();
        if (c.category() != index || c.From.count() != Catalogue::MaxUnits ||
            c.Too.listIndex() != 1 || c.ToAmt.caption() != expectedResult(form))
            ++f.wrong;
    }
    return f;
}

void printRow(const char* name, const std::vector<double>& values)
{
    const Summary s = summarise(values);
    std::printf("%-44s %8.3f %8.3f %8.3f %8.3f   %zu\n", name, s.median, s.p99, s.max, s.mean,
                s.count);
}

bool loadForm(MensurixForm& form)
{
    if (!form.Form_Load()) {
        std::fprintf(stderr, "bench_ui: %s\n", form.fatalError().c_str());
        return false;
    }
    QWidget* window = form.view().form.window();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "bench_ui: the main window is not shown\n");
        return false;
    }
    form.act().focusAmount();
    QCoreApplication::processEvents();
    return true;
}

int argument(const QStringList& args, const char* name, int fallback)
{
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program itself sets up its application.
    platform::installClassicLook();
    QLocale::setDefault(QLocale::c());
    const QStringList args = QCoreApplication::arguments();
    const int keys = argument(args, "--keys", 10000);
    const int clicks = argument(args, "--clicks", 2000);
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();

    TempFolder standardFolder("mnsx-bench-ui");
    TempFolder fullFolder("mnsx-bench-ui-150");
    if (!standardFolder.ok() || !fullFolder.ok())
        return 1;
    const std::string standard = catalogueFile(bin, standardFolder.path());
    if (standard != standardFolder.path() + "MNSX.DAT")
        standardFolder.copyIn(standard);
    writeBytes(fullFolder.path() + "MNSX.DAT", catalogueWithFullCategories(standard, 2, 3));

    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb with a DISPLAY, say).
    std::printf("bench_ui: %s\n%s, in process; QT_XCB_NO_MITSHM %s; catalogue %s\n",
                machineSummary().c_str(), qPrintable(QGuiApplication::platformName()),
                qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") ? "set" : "not set",
                standard.c_str());
    std::printf("%-44s %8s %8s %8s %8s   %s\n", "(ms)", "median", "p99", "max", "mean", "n");
    int wrong = 0;
    {
        MensurixForm form(standardFolder.path());
        if (!loadForm(form))
            return 1;
        (void)typeKeys(form, 500);
        const KeyFigures f = typeKeys(form, keys);
        printRow("key press -> ToAmt holds the new text", f.toResult);
        printRow("key press and release, until idle", f.toIdle);
        wrong += f.wrong;
        (void)pokeAmounts(form, 500, wrong);
        printRow("link poke of SetAmt, no bus (handler only)", pokeAmounts(form, keys, wrong));
        (void)pokeCategories(form, 50, 1, 2, wrong);
        printRow("link poke of Category 1/2, no bus", pokeCategories(form, clicks, 1, 2, wrong));
    }
    {
        MensurixForm form(fullFolder.path());
        if (!loadForm(form))
            return 1;
        (void)clickCategories(form, 50, 2, 3);
        const ClickFigures f = clickCategories(form, clicks, 2, 3);
        printRow("category click, 150 units (press+release)", f.click);
        printRow("category click, until idle", f.toIdle);
        wrong += f.wrong;
    }
    if (wrong != 0)
        std::printf("%d key presses or clicks left the window in a wrong state\n", wrong);
    return wrong == 0 ? 0 : 1;
}
