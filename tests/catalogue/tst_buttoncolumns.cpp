/*
 * Checks how category buttons are laid out in columns of four, by running ButtonColumns against a
 * fake host that records its caption, measure, create and place requests as text. A typical test
 * sets the widths the host will report, calls reset, adds the categories in order from 1 and then
 * finishes with their count, since a last column of fewer than four is placed only by that
 * finishing call. One table covers where the columns land and how wide they are, another the
 * 16-bit limit at which a call returns false.
 */
#include "catalogue/buttoncolumns.h"
#include "fakebuttonhost.h"

#include <QLocale>
#include <QTest>

using mnsx::ButtonColumns;
using mnsx::test::FakeButtonHost;

namespace {

std::string nameOf(int i)
{
    return "C" + std::to_string(i);
}

// Categories C1..Cn whose names (with the blank) measure as given.
FakeButtonHost hostFor(const QList<int>& measures)
{
    FakeButtonHost host;
    for (int i = 1; i <= measures.size(); ++i) {
        // Categories count from 1 and the list from 0. The key ends in a blank because that is the
        // text the columns ask to have measured: "C1 " for category 1.
        host.widths[nameOf(i) + " "] = measures[i - 1];
    }
    return host;
}

QStringList column(int first, int last, int left, int width)
{
    // Rows go down from 5520 in steps of 240 and start again at the top for each column, as m -
    // first is 0 for its first button. column(5, 6, 1220, 700) gives place 5 at 1220,5520 and
    // place 6 at 1220,5760, both 700 wide, since a column takes the width of its widest measure.
    QStringList places;
    for (int m = first; m <= last; ++m) {
        places << QStringLiteral("place %1 at %2,%3 width %4")
                      .arg(m)
                      .arg(left)
                      .arg(5520 + 240 * (m - first))
                      .arg(width);
    }
    return places;
}

QList<int> repeated(int count, int measure)
{
    // Parentheses are needed: braces would pick the initializer-list constructor, and repeated(16,
    // 1000) would hold just the two numbers 16 and 1000.
    return QList<int>(count, measure);
}

} // namespace

class TestButtonColumns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void placesColumnsOfFour_data()
    {
        QTest::addColumn<QList<int>>("measures");
        QTest::addColumn<QStringList>("placements");
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<int>("rightEdge");

        QTest::newRow("900 1000 950 1100 make one column 1100 wide at 120")
            << QList<int>{900, 1000, 950, 1100} << column(1, 4, 120, 1100) << QStringList() << 1220;
        QTest::newRow("a fifth name starts the second column at 1220")
            << QList<int>{900, 1000, 950, 1100, 700}
            << column(1, 4, 120, 1100) + column(5, 5, 1220, 700) << QStringList() << 1920;
        // The widest measures are 800, 900 and 350, so the lefts are 120, 120 + 800 = 920 and 920
        // + 900 = 1820, and the right edge is 1820 + 350 = 2170.
        QTest::newRow("10 categories leave a third column of two")
            << QList<int>{500, 600, 800, 700, 900, 400, 400, 400, 300, 350}
            << column(1, 4, 120, 800) + column(5, 8, 920, 900) + column(9, 10, 1820, 350)
            << QStringList() << 2170;
        QTest::newRow("16 categories fill four columns, creating nothing")
            << repeated(16, 1000)
            << column(1, 4, 120, 1000) + column(5, 8, 1120, 1000) + column(9, 12, 2120, 1000) +
                   column(13, 16, 3120, 1000)
            << QStringList() << 4120;
        QTest::newRow("17 categories put button 17 alone in a fifth column")
            << repeated(16, 1000) + QList<int>{1234}
            << column(1, 4, 120, 1000) + column(5, 8, 1120, 1000) + column(9, 12, 2120, 1000) +
                   column(13, 16, 3120, 1000) + column(17, 17, 4120, 1234)
            << QStringList{"create 17"} << 5354;
        QTest::newRow("18 categories put buttons 17 and 18 in the fifth column")
            << repeated(16, 1000) + QList<int>{1234, 1500}
            << column(1, 4, 120, 1000) + column(5, 8, 1120, 1000) + column(9, 12, 2120, 1000) +
                   column(13, 16, 3120, 1000) + column(17, 18, 4120, 1500)
            << QStringList{"create 17", "create 18"} << 5620;
        QTest::newRow("a long name widens its own column and shifts the next only")
            << QList<int>{100, 100, 100, 100, 100, 3000, 100, 100, 100}
            << column(1, 4, 120, 100) + column(5, 8, 220, 3000) + column(9, 9, 3220, 100)
            << QStringList() << 3320;
        // With no column placed the right edge is 0, not the starting left of 120.
        QTest::newRow("no categories move nothing")
            << QList<int>() << QStringList() << QStringList() << 0;
    }

    void placesColumnsOfFour()
    {
        QFETCH(QList<int>, measures);
        QFETCH(QStringList, placements);
        QFETCH(QStringList, created);
        QFETCH(int, rightEdge);
        FakeButtonHost host = hostFor(measures);
        ButtonColumns columns(host);
        columns.reset();
        for (int i = 1; i <= measures.size(); ++i) {
            QVERIFY(columns.AddCategoryButton(i, nameOf(i)));
        }
        QVERIFY(columns.FinishButtonColumns(static_cast<int>(measures.size())));
        QCOMPARE(host.eventsStartingWith("place"), placements);
        QCOMPARE(host.eventsStartingWith("create"), created);
        QCOMPARE(host.eventsStartingWith("caption").size(), measures.size());
        QCOMPARE(columns.rightEdge(), rightEdge);
    }

    void eachButtonIsCaptionedMeasuredThenPlacedWithItsColumn()
    {
        FakeButtonHost host = hostFor(repeated(17, 500));
        ButtonColumns columns(host);
        columns.reset();
        for (int i = 1; i <= 17; ++i) {
            QVERIFY(columns.AddCategoryButton(i, nameOf(i)));
        }
        QVERIFY(columns.FinishButtonColumns(17));
        // The last twelve events show both ways a column is closed: buttons 13 to 16 are placed as
        // soon as the 16th is measured, while 17 waits for the finishing call. The lefts are 120 +
        // 3 * 500 = 1620 and then 2120. A button has to be created before it can be captioned.
        const QStringList tail = host.events.mid(host.events.size() - 12);
        const QStringList expected{
            "caption 15 'C15'",
            "measure 'C15 '",
            "caption 16 'C16'",
            "measure 'C16 '",
            "place 13 at 1620,5520 width 500",
            "place 14 at 1620,5760 width 500",
            "place 15 at 1620,6000 width 500",
            "place 16 at 1620,6240 width 500",
            "create 17",
            "caption 17 'C17'",
            "measure 'C17 '",
            "place 17 at 2120,5520 width 500",
        };
        QCOMPARE(tail, expected);
    }

    void anEmptyNameMeasuresTheBlankAlone()
    {
        FakeButtonHost host;
        host.widths[" "] = 45;
        ButtonColumns columns(host);
        columns.reset();
        QVERIFY(columns.AddCategoryButton(1, ""));
        QVERIFY(columns.FinishButtonColumns(1));
        QCOMPARE(host.events,
                 (QStringList{"caption 1 ''", "measure ' '", "place 1 at 120,5520 width 45"}));
    }

    void captionIsTheNameExactly()
    {
        FakeButtonHost host;
        ButtonColumns columns(host);
        columns.reset();
        QVERIFY(columns.AddCategoryButton(1, " &Distance @ "));
        QCOMPARE(host.events.first(), QStringLiteral("caption 1 ' &Distance @ '"));
        QCOMPARE(host.events.at(1), QStringLiteral("measure ' &Distance @  '"));
    }

    void resetStartsAgainAtTheFirstColumn()
    {
        FakeButtonHost host = hostFor(repeated(4, 2000));
        ButtonColumns columns(host);
        columns.reset();
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(columns.AddCategoryButton(i, nameOf(i)));
        }
        // This fifth call leaves a column open, so reset has to drop the widest measure so far as
        // well as the left edge. If it kept the measure, the next column would be 2000 wide
        // instead of 200.
        QVERIFY(columns.AddCategoryButton(1, nameOf(1))); // widest is now 2000, left 2120
        columns.reset();
        host.events.clear();
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(columns.AddCategoryButton(i, "x"));
        }
        // The name x has no width set above, so 200 is the fake host's own answer for "x ".
        QCOMPARE(host.eventsStartingWith("place"), column(1, 4, 120, 200));
        QCOMPARE(columns.rightEdge(), 320); // the earlier run's 2120 is forgotten
    }

    // Geometry is 16-bit signed twips: a measure or a column edge past 32767 cannot be
    // held, and the call that meets it reports false without placing the column.
    void refusesGeometryBeyondSixteenBits_data()
    {
        QTest::addColumn<QList<int>>("measures");
        QTest::addColumn<int>("failingCategory"); // 0: none, -1: the finishing call

        QTest::newRow("right edge exactly 32767") << repeated(4, 32647) << 0;
        QTest::newRow("right edge 32768") << repeated(4, 32648) << 4;
        QTest::newRow("measure 32768") << QList<int>{32768} << 1;
        // The measure fits, but the edge 120 + 32767 = 32887 does not. One button does not fill a
        // column, so the finishing call is the one to report it.
        QTest::newRow("measure 32767 alone passes the measure, fails the edge")
            << QList<int>{32767} << -1;
        // The second column starts at 120 + 16000 = 16120, so a width of 16647 ends it at 32767
        // exactly.
        QTest::newRow("second column ends at 32767")
            << repeated(4, 16000) + repeated(4, 16647) << 0;
        QTest::newRow("second column ends at 32768")
            << repeated(4, 16000) + repeated(4, 16648) << 8;
        QTest::newRow("partial last column ends at 32768")
            << repeated(4, 16000) + QList<int>{16648} << -1;
    }

    void refusesGeometryBeyondSixteenBits()
    {
        QFETCH(QList<int>, measures);
        QFETCH(int, failingCategory);
        FakeButtonHost host = hostFor(measures);
        ButtonColumns columns(host);
        columns.reset();
        for (int i = 1; i <= measures.size(); ++i) {
            const bool ok = columns.AddCategoryButton(i, nameOf(i));
            // With 0 or -1 no i matches, so every add must succeed; otherwise the run ends at the
            // category that fails.
            QCOMPARE(ok, i != failingCategory);
            if (!ok) {
                QVERIFY(host.eventsStartingWith(QStringLiteral("place %1 ").arg(i)).isEmpty());
                return;
            }
        }
        QCOMPARE(columns.FinishButtonColumns(static_cast<int>(measures.size())),
                 failingCategory != -1);
        const int last = static_cast<int>(measures.size());
        // The last button is placed exactly when finishing succeeds. In the rows of full columns
        // its place event came earlier, from the fourth or eighth add.
        QCOMPARE(host.eventsStartingWith(QStringLiteral("place %1 ").arg(last)).isEmpty(),
                 failingCategory == -1);
    }

    void finishingANegativeCountMovesNothing()
    {
        FakeButtonHost host;
        ButtonColumns columns(host);
        columns.reset();
        QVERIFY(columns.FinishButtonColumns(-3));
        QVERIFY(host.events.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestButtonColumns)
#include "tst_buttoncolumns.moc"
