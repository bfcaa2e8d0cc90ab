// The batch's cache of resolved unit pairs: each pair found again as long as it is held,
// and never more held than its budget allows, however many new pairs a batch brings.

#include "paircache.h"

#include <QTest>

using mnsx::convertcli::PairCache;
using mnsx::convertcli::ResolvedPair;

class TestPairCache : public QObject {
    Q_OBJECT

private slots:
    void findsWhatItHolds();
    void staysWithinItsBudget_data();
    void staysWithinItsBudget();
};

void TestPairCache::findsWhatItHolds()
{
    PairCache cache;
    QVERIFY(cache.find("mile", "ft") == nullptr);
    cache.add("mile", "ft", {{1, 5}, {1, 3}, {}});
    cache.add("mi", "leftover", {{}, {}, "no unit matches"});
    const ResolvedPair* mile = cache.find("mile", "ft");
    QVERIFY(mile != nullptr);
    QVERIFY(mile->from == (mnsx::convertcli::UnitRef{1, 5}));
    QVERIFY(mile->to == (mnsx::convertcli::UnitRef{1, 3}));
    // The two texts stay apart: "mi" and "leftover" are not "mile" and "ft".
    QCOMPARE(cache.find("mi", "leftover")->error, std::string("no unit matches"));
    QVERIFY(cache.find("mileft", "") == nullptr);
    QCOMPARE(cache.size(), std::size_t{2});
}

void TestPairCache::staysWithinItsBudget_data()
{
    QTest::addColumn<int>("textLength"); // of each unit text and each message
    QTest::newRow("short unknown units, each with its message") << 10;
    QTest::newRow("long unit texts") << 5000;
}

void TestPairCache::staysWithinItsBudget()
{
    QFETCH(int, textLength);
    constexpr std::size_t Budget = 64 * 1024;
    PairCache cache(Budget);
    const auto text = [&](const char* kind, int i) {
        std::string t = kind + std::to_string(i);
        t.resize(static_cast<std::size_t>(textLength), 'x');
        return t;
    };
    // A pair the script keeps coming back to, among 100,000 that it names once each.
    std::size_t mostHeld = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string from = text("from", i);
        const std::string to = text("to", i);
        QVERIFY(cache.find(from, to) == nullptr);
        const ResolvedPair& added = cache.add(from, to, {{}, {}, text("no unit matches ", i)});
        QCOMPARE(added.error, text("no unit matches ", i));
        QVERIFY2(cache.find(from, to) == &added, "a pair just added is found");
        QVERIFY2(cache.bytes() <= Budget, qPrintable(QString::number(cache.bytes())));
        mostHeld = std::max(mostHeld, cache.size());
    }
    QVERIFY2(mostHeld < 100000 / 10, qPrintable(QString::number(mostHeld)));
    QVERIFY(mostHeld > 1);
}

QTEST_GUILESS_MAIN(TestPairCache)
#include "tst_paircache.moc"
