/*
 * Exercises the in-memory tables of categories and units through their setters and getters, with
 * no file involved. Positions count from 1, up to MaxUnits within MaxCategories, and each test
 * builds its own catalogue, so nothing carries over between tests. The cases cover what a cell
 * reads before anything is stored, how positions outside the tables behave, where the count of
 * listed units stops, and what a reset leaves standing. Functions ending in _data supply the rows
 * that the function of the same name fetches.
 */
#include "catalogue/catalogue.h"

#include <QLocale>
#include <QTest>

#include <memory>

using mnsx::Catalogue;

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Pinning the default locale to C keeps QLocale-based formatting the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void startsUnloaded()
    {
        const auto catalogue = std::make_unique<Catalogue>();
        QCOMPARE(int(catalogue->categoryCount()), 0);
        for (int c = 1; c <= Catalogue::MaxCategories; ++c) {
            QCOMPARE(QByteArray::fromStdString(catalogue->categoryName(c)), QByteArray());
            QCOMPARE(catalogue->listedUnitCount(c), 0);
            for (int u = 1; u <= Catalogue::MaxUnits; ++u) {
                // An unloaded unit name reads as a single blank, not as an empty string, while
                // factors and category names start out empty.
                QCOMPARE(QByteArray::fromStdString(catalogue->unitName(u, c)), QByteArray(" "));
                QCOMPARE(QByteArray::fromStdString(catalogue->unitFactor(u, c)), QByteArray());
            }
        }
    }

    void unitPositionsOutsideTheTablesReadUnloadedAndIgnoreWrites_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("category");
        QTest::newRow("unit 0") << 0 << 1;
        // One past MaxUnits. In a flat table of 150 cells per category, an unchecked write here
        // would land on unit 1 of category 2.
        QTest::newRow("unit 151") << 151 << 1;
        QTest::newRow("category 0") << 1 << 0;
        QTest::newRow("category 31") << 1 << 31;
        QTest::newRow("both negative") << -1 << -1;
    }

    void unitPositionsOutsideTheTablesReadUnloadedAndIgnoreWrites()
    {
        QFETCH(int, unit);
        QFETCH(int, category);
        const auto catalogue = std::make_unique<Catalogue>();
        catalogue->setUnit(unit, category, "Metre", "1");
        QCOMPARE(QByteArray::fromStdString(catalogue->unitName(unit, category)), QByteArray(" "));
        QCOMPARE(QByteArray::fromStdString(catalogue->unitFactor(unit, category)), QByteArray());
        // No neighbouring cell inside the tables took the write either.
        for (int c = 1; c <= Catalogue::MaxCategories; ++c) {
            // The count starts at position 1, so a write that strayed into the first cell of a
            // category would raise it from 0 to 1.
            QCOMPARE(catalogue->listedUnitCount(c), 0);
        }
    }

    void categoryNumbersOutsideTheTablesReadEmptyAndIgnoreWrites_data()
    {
        QTest::addColumn<int>("category");
        QTest::newRow("0") << 0;
        QTest::newRow("31") << 31;
        QTest::newRow("-30") << -30;
    }

    void categoryNumbersOutsideTheTablesReadEmptyAndIgnoreWrites()
    {
        QFETCH(int, category);
        const auto catalogue = std::make_unique<Catalogue>();
        catalogue->setCategoryName(category, "Distance");
        QCOMPARE(QByteArray::fromStdString(catalogue->categoryName(category)), QByteArray());
        // Asking for the count of a category that does not exist gives 0, not an error.
        QCOMPARE(catalogue->listedUnitCount(category), 0);
        for (int c = 1; c <= Catalogue::MaxCategories; ++c) {
            QCOMPARE(QByteArray::fromStdString(catalogue->categoryName(c)), QByteArray());
        }
    }

    void listedUnitsEndAtTheFirstBlankName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("listed");
        QTest::newRow("two names") << QStringList{"Metre", "Mile"} << 2;
        QTest::newRow("empty second name") << QStringList{"Metre", "", "Mile"} << 1;
        // A blank name is one that is empty or made of spaces only. The walk stops at the first
        // such name, so Mile at position 3 is stored but not listed.
        QTest::newRow("three blanks second") << QStringList{"Metre", "   ", "Mile"} << 1;
        QTest::newRow("blank first") << QStringList{" ", "Mile"} << 0;
        QTest::newRow("blanks around a name count as a name") << QStringList{"  Metre  "} << 1;
        QTest::newRow("a tab is no blank") << QStringList{"Metre", "\t"} << 2;
        // The string is built from a QChar because a plain literal would end at the NUL and give
        // an empty name. As one character it survives the conversion to std::string and counts as
        // a name.
        QTest::newRow("a NUL byte is no blank") << QStringList{QString(QChar(0))} << 1;
    }

    void listedUnitsEndAtTheFirstBlankName()
    {
        QFETCH(QStringList, names);
        QFETCH(int, listed);
        const auto catalogue = std::make_unique<Catalogue>();
        for (int u = 1; u <= names.size(); ++u) {
            // Catalogue positions start at 1 and list indexes at 0, hence u - 1.
            catalogue->setUnit(u, 3, names[u - 1].toStdString(), "1");
        }
        QCOMPARE(catalogue->listedUnitCount(3), listed);
        QCOMPARE(catalogue->listedUnitCount(2), 0);
    }

    void aFullCategoryListsAllItsUnits()
    {
        const auto catalogue = std::make_unique<Catalogue>();
        for (int u = 1; u <= Catalogue::MaxUnits; ++u) {
            catalogue->setUnit(u, Catalogue::MaxCategories, "U" + std::to_string(u), "1");
        }
        // With every position filled there is no blank name to stop the walk, so the count must
        // end at MaxUnits by itself.
        QCOMPARE(catalogue->listedUnitCount(Catalogue::MaxCategories), Catalogue::MaxUnits);
        QCOMPARE(QByteArray::fromStdString(
                     catalogue->unitName(Catalogue::MaxUnits, Catalogue::MaxCategories)),
                 QByteArray("U150"));
    }

    // The tables hold only what was stored; every other position of 1..150 x 1..30,
    // also those between stored ones, still reads as the unloaded cell.
    void positionsNeverStoredReadUnloaded()
    {
        const auto catalogue = std::make_unique<Catalogue>();
        catalogue->setUnit(3, 2, "Yard", "1.0936");
        // An empty factor does not make the cell unloaded: the name is still read back below.
        catalogue->setUnit(7, 2, "Rod", "");
        catalogue->setUnit(1, 30, "Metre", "1");
        for (int c = 1; c <= Catalogue::MaxCategories; ++c) {
            for (int u = 1; u <= Catalogue::MaxUnits; ++u) {
                const bool stored = (c == 2 && (u == 3 || u == 7)) || (c == 30 && u == 1);
                if (stored)
                    continue;
                QCOMPARE(QByteArray::fromStdString(catalogue->unitName(u, c)), QByteArray(" "));
                QCOMPARE(QByteArray::fromStdString(catalogue->unitFactor(u, c)), QByteArray());
            }
        }
        QCOMPARE(QByteArray::fromStdString(catalogue->unitName(7, 2)), QByteArray("Rod"));
        QCOMPARE(QByteArray::fromStdString(catalogue->unitFactor(3, 2)), QByteArray("1.0936"));
        QCOMPARE(catalogue->listedUnitCount(2), 0); // position 1 is still blank
        QCOMPARE(catalogue->listedUnitCount(30), 1);
        // Filling positions 1 and 2 joins them to Yard at 3, so the count jumps from 0 to 3.
        // Position 4 is still blank, which keeps Rod at 7 out of the list.
        catalogue->setUnit(1, 2, "Metre", "1");
        catalogue->setUnit(2, 2, "Foot", "3.2808");
        QCOMPARE(catalogue->listedUnitCount(2), 3);
    }

    void resetRestoresUnitNamesOnly()
    {
        const auto catalogue = std::make_unique<Catalogue>();
        catalogue->setCategoryCount(2);
        catalogue->setCategoryName(2, "Area");
        catalogue->setUnit(5, 2, "Acre", "247.1");
        // The reset blanks the unit names and also sets the category count to 0. Category names
        // and factors stay, so a factor can outlive the name it belonged to.
        catalogue->resetUnitNames();
        QCOMPARE(QByteArray::fromStdString(catalogue->unitName(5, 2)), QByteArray(" "));
        QCOMPARE(int(catalogue->categoryCount()), 0);
        QCOMPARE(QByteArray::fromStdString(catalogue->categoryName(2)), QByteArray("Area"));
        QCOMPARE(QByteArray::fromStdString(catalogue->unitFactor(5, 2)), QByteArray("247.1"));
    }
};

// The appless main runs the tests without creating an application object. The moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
