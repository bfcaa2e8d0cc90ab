// mnsx-convert against the window it stands in for: for many random states (category,
// units, amount, options) of the real main window, the text its UpdateConversion writes
// into ToAmt is exactly the line mnsx-convert prints for the same conversion, named by
// positions or typed as a query.

#include "appfixture.h"
#include "convertrun.h"
#include "support/appfolder.h"
#include "support/window.h"

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "catalogue/queryreader.h"
#include "catalogue/unitsearch.h"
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
// range (but within a double's: the window refuses the others). The first nine are a
// number in one word, as a query begins with one.
constexpr std::size_t OneWordShapes = 9;
QByteArray randomAmount(QRandomGenerator& random, bool oneWord = false)
{
    static const std::array<const char*, 16> Shapes = {
        "%1",   "-%1",   "%1.%2", ".%2", "-%1.%2E%3", "%1E+%3", "%1d-%3", "&H%1",
        "&O%4", "%1 %2", "%1abc", "",    "-",         "1e",     "%1E1%3", "\t%1.%2 "};
    QByteArray amount = Shapes[random.bounded(int(oneWord ? OneWordShapes : Shapes.size()))];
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
    QByteArray amount; // as typed into the window
    RoundingOptions options;
    QByteArray line; // the batch line that names the same conversion
};

QByteArray trimmedName(const std::string& name)
{
    return QByteArray::fromStdString(windows1252ToUtf8(name)).trimmed();
}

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
    void initTestCase();
    void printsWhatTheWindowShows();
    void queriesPrintWhatTheWindowShows();

private:
    // The window's result for each case, through its own handlers, and mnsx-convert's for
    // each case's line, in one batch for each setting of the options.
    void compare(const std::vector<Case>& cases);

    std::unique_ptr<test::AppFolder> m_folder;
    std::unique_ptr<MensurixForm> m_form;
};

void TestConvertWindow::initTestCase()
{
    test::initApplication();
    // The standard catalogue: real factors of every size, and the Temperature formulas.
    QFile standard(QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT"));
    QVERIFY2(standard.open(QIODevice::ReadOnly), qPrintable(standard.fileName()));
    m_folder = std::make_unique<test::AppFolder>();
    m_folder->write(QStringLiteral("MNSX.DAT"), standard.readAll());
    m_form = test::startMainWindow(*m_folder);
    QVERIFY(m_form);
    QVERIFY(m_form->view().catalogue().categoryCount() >= 7);
}

void TestConvertWindow::compare(const std::vector<Case>& cases)
{
    MensurixForm& form = *m_form;
    // The window's results: the category's button, the two list entries, the check
    // marks, then the amount as typed.
    const auto controls = form.view();
    std::vector<QByteArray> shown;
    for (const Case& c : cases) {
        test::categoryButton(form, c.category)->click();
        QVERIFY(form.act().selectUnit(false, c.from - 1));
        QVERIFY(form.act().selectUnit(true, c.to - 1));
        form.act().setRoundingOptions(c.options);
        form.act().setAmount("x");
        form.act().setAmount(c.amount.toStdString());
        QCOMPARE(form.view().category(), c.category);
        QCOMPARE(form.view().fromIndex(), c.from);
        QCOMPARE(form.view().toIndex(), c.to);
        shown.push_back(QByteArray::fromStdString(windows1252ToUtf8(controls.ToAmt.caption())));
    }

    for (const bool autoRounding : {false, true}) {
        for (const bool neverRound : {false, true}) {
            const RoundingOptions options{autoRounding, neverRound};
            QByteArray input;
            std::vector<std::size_t> which;
            for (std::size_t i = 0; i < cases.size(); ++i) {
                if (!(cases[i].options == options))
                    continue;
                input += cases[i].line + '\n';
                which.push_back(i);
            }
            const Run run = runConvert(QStringList{"--data", m_folder->filePath("MNSX.DAT")} +
                                           optionArguments(options) + QStringList{"-"},
                                       input);
            QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
            const QList<QByteArray> lines = run.out.split('\n');
            QCOMPARE(lines.size(), qsizetype(which.size()) + 1);
            for (std::size_t k = 0; k < which.size(); ++k) {
                const Case& c = cases[which[k]];
                const QByteArray what =
                    c.line + " (" + QByteArray::number(c.category) + ":" +
                    QByteArray::number(c.from) + " -> " + QByteArray::number(c.to) + ") auto " +
                    QByteArray::number(autoRounding) + " never " + QByteArray::number(neverRound);
                QVERIFY2(
                    lines[qsizetype(k)] == shown[which[k]],
                    (what + ": mnsx-convert " + lines[qsizetype(k)] + ", window " + shown[which[k]])
                        .constData());
            }
        }
    }
}

void TestConvertWindow::printsWhatTheWindowShows()
{
    const Catalogue& catalogue = m_form->view().catalogue();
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
        c.line = '"' + c.amount + "\" " + QByteArray::number(c.category) + ':' +
                 QByteArray::number(c.from) + ' ' + QByteArray::number(c.category) + ':' +
                 QByteArray::number(c.to);
        cases.push_back(c);
    }
    compare(cases);
}

void TestConvertWindow::queriesPrintWhatTheWindowShows()
{
    // Queries as people type them: "AMOUNT NAME to NAME", symbols, and amounts in two
    // parts, each read by the core's reader; where it reads a query as the intended
    // conversion, the window is given that conversion and mnsx-convert the query.
    const Catalogue& catalogue = m_form->view().catalogue();
    const QueryReader reader(catalogue);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    std::vector<Case> cases;
    int compounds = 0;
    int tried = 0;
    while (cases.size() < std::size_t(Cases)) {
        ++tried;
        const int category = 1 + random.bounded(int(catalogue.categoryCount()));
        const int units = catalogue.listedUnitCount(category);
        if (units < 2)
            continue;
        auto unitText = [&](int position) {
            const std::string& name = catalogue.unitName(position, category);
            const std::vector<std::string_view> symbols = unitSymbols(name);
            if (!symbols.empty() && name[unitSymbolsAt(name)] == '[' && random.bounded(2) == 1)
                return QByteArray::fromStdString(windows1252ToUtf8(std::string(symbols.front())));
            return trimmedName(name);
        };
        const int from = 1 + random.bounded(units);
        const int to = 1 + random.bounded(units);
        const QByteArray amount = randomAmount(random, true);
        QByteArray query = amount + ' ' + unitText(from);
        std::vector<int> parts{from};
        // An amount in parts: a larger unit's amount, then the last part's.
        if (category != TemperatureCategory && random.bounded(4) == 0) {
            const int last = 1 + random.bounded(units);
            query += ' ' + QByteArray::number(random.bounded(100)) + ' ' + unitText(last);
            parts.push_back(last);
        }
        query += " to " + unitText(to);
        const QueryOutcome outcome = reader.read(queryFromUtf8(query.toStdString()));
        if (outcome.readings.empty() || !outcome.unreadAmount.empty())
            continue;
        const QueryReading& reading = outcome.readings.front();
        std::vector<int> read;
        for (const QueryTerm& term : reading.terms)
            read.push_back(term.unit.position);
        if (outcome.ambiguous || reading.category != category || read != parts ||
            reading.toPosition != to || !readNumber(reading.amount))
            continue; // a name that stands in two categories, or a symbol units share
        Case c{category,
               reading.fromPosition(),
               to,
               QByteArray::fromStdString(reading.amount),
               {random.bounded(2) == 1, random.bounded(2) == 1},
               query};
        compounds += parts.size() > 1;
        cases.push_back(c);
    }
    qInfo("%d queries tried for %zu cases, %d of them in parts", tried, cases.size(), compounds);
    QVERIFY(compounds > 0);
    compare(cases);
}

QTEST_MAIN(TestConvertWindow)
#include "tst_convertwindow.moc"
