// mnsx-convert against the window it stands in for: for many random states (category,
// units, amount, options) of the real main window, the text its UpdateConversion writes
// into ToAmt is exactly the line mnsx-convert prints for the same conversion.

#include "appfixture.h"
#include "convertrun.h"
#include "support/appfolder.h"
#include "support/window.h"

#include "app/windowview.h"
#include "catalogue/windows1252.h"
#include "conversion/numberreader.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <array>

using namespace mnsx;
using namespace mnsx::converttest;

namespace {

constexpr int Cases = 600;

// Amount texts of every shape the reader takes: plain, signed, exponents, &H and &O,
// blanks inside, trailing letters, no number at all, and sizes beyond the fixed-point
// range (but within a double's: the window refuses the others).
QByteArray randomAmount(QRandomGenerator& random)
{
    static const std::array<const char*, 16> Shapes = {
        "%1",   "-%1",   "%1.%2", ".%2", "-%1.%2E%3", "%1E+%3", "%1d-%3", "&H%1",
        "&O%4", "%1 %2", "%1abc", "",    "-",         "1e",     "%1E1%3", "\t%1.%2 "};
    QByteArray amount = Shapes[random.bounded(int(Shapes.size()))];
    amount.replace("%1", QByteArray::number(random.bounded(100000)));
    amount.replace("%2", QByteArray::number(random.bounded(1000000)));
    amount.replace("%3", QByteArray::number(random.bounded(12)));
    amount.replace("%4", QByteArray::number(random.bounded(0777), 8));
    return amount;
}

struct Case {
    int category;
    int from;
    int to;
    QByteArray amount;
    RoundingOptions options;
};

QStringList optionArguments(RoundingOptions options)
{
    QStringList arguments;
    if (options.autoRounding)
        arguments << QStringLiteral("--auto-rounding");
    if (options.neverRound)
        arguments << QStringLiteral("--never-round");
    if (arguments.isEmpty())
        arguments << QStringLiteral("--no-rounding-options");
    return arguments;
}

} // namespace

class TestConvertWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::initApplication(); }
    void printsWhatTheWindowShows();
};

void TestConvertWindow::printsWhatTheWindowShows()
{
    // The standard catalogue: real factors of every size, and the Temperature formulas.
    QFile standard(QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT"));
    QVERIFY2(standard.open(QIODevice::ReadOnly), qPrintable(standard.fileName()));
    test::AppFolder folder;
    folder.write(QStringLiteral("MNSX.DAT"), standard.readAll());
    const auto form = test::startMainWindow(folder);
    QVERIFY(form);
    const Catalogue& catalogue = form->view().catalogue();
    QVERIFY(catalogue.categoryCount() >= 7);

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    std::vector<Case> cases;
    while (cases.size() < std::size_t(Cases)) {
        Case c;
        c.category = 1 + random.bounded(int(catalogue.categoryCount()));
        const int units = catalogue.listedUnitCount(c.category);
        if (units == 0)
            continue;
        c.from = 1 + random.bounded(units);
        c.to = 1 + random.bounded(units);
        c.amount = randomAmount(random);
        if (!readNumber(c.amount.toStdString()))
            continue; // the window keeps its last amount; mnsx-convert refuses it
        c.options = {random.bounded(2) == 1, random.bounded(2) == 1};
        cases.push_back(c);
    }

    // The window's results, through its own handlers: the category's button, the two
    // list entries, the check marks, then the amount as typed.
    const auto controls = form->view();
    std::vector<QByteArray> shown;
    for (const Case& c : cases) {
        test::categoryButton(*form, c.category)->click();
        QVERIFY(form->act().selectUnit(false, c.from - 1));
        QVERIFY(form->act().selectUnit(true, c.to - 1));
        form->act().setRoundingOptions(c.options);
        form->act().setAmount("x");
        form->act().setAmount(c.amount.toStdString());
        QCOMPARE(form->view().category(), c.category);
        QCOMPARE(form->view().fromIndex(), c.from);
        QCOMPARE(form->view().toIndex(), c.to);
        shown.push_back(QByteArray::fromStdString(windows1252ToUtf8(controls.ToAmt.caption())));
    }

    // mnsx-convert's, one batch for each setting of the options, in the same order.
    for (const bool autoRounding : {false, true}) {
        for (const bool neverRound : {false, true}) {
            const RoundingOptions options{autoRounding, neverRound};
            QByteArray input;
            std::vector<std::size_t> which;
            for (std::size_t i = 0; i < cases.size(); ++i) {
                const Case& c = cases[i];
                if (!(c.options == options))
                    continue;
                input += '"' + c.amount + "\" " + QByteArray::number(c.category) + ':' +
                         QByteArray::number(c.from) + ' ' + QByteArray::number(c.category) + ':' +
                         QByteArray::number(c.to) + '\n';
                which.push_back(i);
            }
            const Run run = runConvert(QStringList{"--data", folder.filePath("MNSX.DAT")} +
                                           optionArguments(options) + QStringList{"-"},
                                       input);
            QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
            const QList<QByteArray> lines = run.out.split('\n');
            QCOMPARE(lines.size(), qsizetype(which.size()) + 1);
            for (std::size_t k = 0; k < which.size(); ++k) {
                const Case& c = cases[which[k]];
                const QByteArray what =
                    "\"" + c.amount + "\" " + QByteArray::number(c.category) + ":" +
                    QByteArray::number(c.from) + " -> " + QByteArray::number(c.to) + " auto " +
                    QByteArray::number(autoRounding) + " never " + QByteArray::number(neverRound);
                QVERIFY2(
                    lines[qsizetype(k)] == shown[which[k]],
                    (what + ": mnsx-convert " + lines[qsizetype(k)] + ", window " + shown[which[k]])
                        .constData());
            }
        }
    }
}

QTEST_MAIN(TestConvertWindow)
#include "tst_convertwindow.moc"
