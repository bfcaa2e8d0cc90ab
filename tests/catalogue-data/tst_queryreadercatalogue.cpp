// The query reader over the whole standard catalogue: every unit named in full, and
// every symbol that names one unit alone, reads as the pair the query means.

#include "standardcatalogue.h"

#include "catalogue/queryreader.h"
#include "catalogue/unitsearch.h"

#include <QLocale>
#include <QTest>

#include <map>

using namespace mnsx;

namespace {

std::string trimmedName(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// A reading as the names of its two units, for a failure message.
QString readAs(const Catalogue& catalogue, const QueryReading& reading)
{
    return test::shown(catalogue.unitName(reading.fromPosition(), reading.category)) + " -> " +
           test::shown(catalogue.unitName(reading.toPosition, reading.category));
}

} // namespace

class TestQueryReaderCatalogue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNameToEveryOtherName();
    void everyUniqueSymbolToEveryOther();

private:
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<QueryReader> m_reader;
};

void TestQueryReaderCatalogue::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_catalogue = test::loadStandardCatalogue();
    QVERIFY2(m_catalogue, qPrintable(test::standardDatPath()));
    m_reader = std::make_unique<QueryReader>(*m_catalogue);
}

void TestQueryReaderCatalogue::everyNameToEveryOtherName()
{
    // A name may stand in two categories ("Kilogram-force metre" is energy and torque):
    // the pair read must be of the names typed, in whichever category holds both first.
    const Catalogue& c = *m_catalogue;
    int pairs = 0;
    for (int category = 1; category <= c.categoryCount(); ++category) {
        for (int u = 1; u <= c.listedUnitCount(category); ++u) {
            const std::string from = trimmedName(c.unitName(u, category));
            for (int v = 1; v <= c.listedUnitCount(category); ++v) {
                const std::string to = trimmedName(c.unitName(v, category));
                if (v == u)
                    continue;
                const std::string query = "1 " + from + " to " + to;
                const QueryOutcome outcome = m_reader->read(query);
                QVERIFY2(!outcome.readings.empty(), qPrintable(test::shown(query)));
                const QueryReading& first = outcome.readings.front();
                QVERIFY2(trimmedName(c.unitName(first.fromPosition(), first.category)) == from &&
                             trimmedName(c.unitName(first.toPosition, first.category)) == to &&
                             first.category <= category,
                         qPrintable(test::shown(query) + " read as " + readAs(c, first)));
                ++pairs;
            }
        }
    }
    QVERIFY(pairs > 10000);
}

void TestQueryReaderCatalogue::everyUniqueSymbolToEveryOther()
{
    // C, F and K are temperature scales first and ' and " the foot and the inch, beside
    // any unit: they name their own units only where no such reading makes a pair.
    const std::vector<std::string> marks = {"C", "F", "K", "'", "\""};
    const Catalogue& c = *m_catalogue;
    std::map<std::string, std::vector<UnitRef>> owners;
    for (int category = 1; category <= c.categoryCount(); ++category) {
        for (int u = 1; u <= c.listedUnitCount(category); ++u) {
            // The standard catalogue writes symbols in brackets; its parentheses hold
            // qualifiers ("Specific gravity (water = 1 g/cm³)").
            const std::string& name = c.unitName(u, category);
            const std::size_t at = unitSymbolsAt(name);
            if (at == std::string::npos || name[at] != '[')
                continue;
            for (const std::string_view symbol : unitSymbols(name))
                owners[std::string(symbol)].push_back({category, u});
        }
    }
    std::map<int, std::vector<std::pair<std::string, int>>> unique; // per category
    for (const auto& [symbol, units] : owners) {
        if (units.size() == 1 && std::find(marks.begin(), marks.end(), symbol) == marks.end())
            unique[units.front().category].push_back({symbol, units.front().position});
    }
    int pairs = 0;
    for (const auto& [category, symbols] : unique) {
        for (const auto& [from, u] : symbols) {
            for (const auto& [to, v] : symbols) {
                if (u == v)
                    continue;
                const std::string query = "1 " + from + " to " + to;
                const QueryOutcome outcome = m_reader->read(query);
                QVERIFY2(!outcome.readings.empty(), qPrintable(test::shown(query)));
                const QueryReading& first = outcome.readings.front();
                QVERIFY2(first.category == category && first.fromPosition() == u &&
                             first.toPosition == v && !outcome.ambiguous,
                         qPrintable(test::shown(query) + " read as " + readAs(c, first)));
                ++pairs;
            }
        }
    }
    QVERIFY(pairs > 5000);
}

QTEST_GUILESS_MAIN(TestQueryReaderCatalogue)
#include "tst_queryreadercatalogue.moc"
