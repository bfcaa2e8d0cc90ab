// Finding units by part of their names, over a catalogue small enough to see every hit.

#include "catalogue/unitsearch.h"

#include <QLocale>
#include <QTest>

#include <memory>

using mnsx::Catalogue;
using mnsx::UnitHit;
using mnsx::UnitIndex;
using mnsx::UnitMatch;

// Registers the type with Qt's meta-type system, so that a vector of hits can be a test data
// column and be read with QFETCH.
Q_DECLARE_METATYPE(std::vector<UnitHit>)

namespace {

// Windows-1252 bytes, as the data file holds them.
//  1 &Distance   Metre, Kilometre (km), Foot (ft), Foot (US survey), Ångström,
//                Square mile, Mile, @ Mile (Roman), " ", Hidden beyond the blank
//  2 Pre&ssure   Pascal, Pound per square inch (psi), Bar
//  3 A&rea       Square foot, Square metre, Rod (pole, perch)
//  4 &Temp       Celsius, Kelvin
std::unique_ptr<Catalogue> tinyCatalogue()
{
    auto catalogue = std::make_unique<Catalogue>();
    // The width of 10 is just enough for the first row: its caption, eight names and the closing
    // nullptr. Another unit in that row needs a larger bound.
    const char* const table[][10] = {
        {"&Distance", "Metre", "Kilometre (km)", "Foot (ft)", "Foot (US survey)", "\xC5ngstr\xF6m",
         "Square mile", "Mile", "@ Mile (Roman)", nullptr},
        {"Pre&ssure", "Pascal", "Pound per square inch (psi)", "Bar", nullptr},
        {"A&rea", "Square foot", "Square metre", "Rod (pole, perch)", nullptr},
        {"&Temp", "Celsius", "Kelvin", nullptr},
    };
    int c = 0;
    for (const auto& row : table) {
        ++c;
        catalogue->setCategoryName(c, row[0]);
        int u = 0;
        // Starts after the caption and runs to the nullptr. Because u is raised before use, the
        // first name goes to position 1.
        for (const char* const* name = row + 1; *name != nullptr; ++name)
            catalogue->setUnit(++u, c, *name, "1");
    }
    // Past a blank name the lists stop, and so does the search.
    catalogue->setUnit(10, 1, "Hidden beyond the blank", "1");
    // The index covers only the categories within this count, so a row added to the table needs a
    // higher number here.
    catalogue->setCategoryCount(4);
    return catalogue;
}

UnitHit hit(int category, int position, UnitMatch match)
{
    return {category, position, match};
}

} // namespace

namespace QTest {
// QCOMPARE uses this to print hits when they differ. Each hit appears as category:position/match,
// with the match as its enum number.
template <> char* toString(const std::vector<UnitHit>& hits)
{
    QByteArray text;
    for (const UnitHit& h : hits)
        text += QByteArray::number(h.category) + ":" + QByteArray::number(h.position) + "/" +
                QByteArray::number(int(h.match)) + " ";
    // QTest frees the returned text with delete[], so it must be a copy made by qstrdup and not a
    // pointer into the local QByteArray.
    return qstrdup(text.constData());
}
} // namespace QTest

class TestUnitSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Exact matches of a name, a symbol or a base name come first, then words that are begun or
    // abbreviated, then plain substrings. Within one rank the catalogue order decides.
    void findsBestRankFirstThenInCatalogueOrder_data()
    {
        using M = UnitMatch;
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<std::vector<UnitHit>>("hits");

        // Square metre in category 3 comes ahead of Kilometre in category 1, because beginning a
        // word outranks lying inside one.
        QTest::newRow("whole name, any case")
            << QByteArray("METRE")
            << std::vector{hit(1, 1, M::Name), hit(3, 2, M::WordPrefix), hit(1, 2, M::Substring)};
        QTest::newRow("accents fold: angstrom")
            << QByteArray("angstrom") << std::vector{hit(1, 5, M::Name)};
        // Query and names are folded alike: the bytes C1 and D6 become a and o, which meets the
        // folded form of the stored name.
        QTest::newRow("an accented query folds too")
            << QByteArray("\xC1NGSTR\xD6M") << std::vector{hit(1, 5, M::Name)};
        QTest::newRow("a symbol in any case: PSI")
            << QByteArray("PSI") << std::vector{hit(2, 2, M::Symbol)};
        QTest::newRow("each piece of the parentheses is a symbol")
            << QByteArray("perch") << std::vector{hit(3, 3, M::Symbol)};
        QTest::newRow("the base name before the parentheses")
            << QByteArray("kilometre") << std::vector{hit(1, 2, M::Base)};
        // Square mile sits at position 6, before the other two, yet comes last because it only has
        // a word beginning with the query.
        QTest::newRow("exact before word prefixes, each rank in catalogue order")
            << QByteArray("mile")
            << std::vector{hit(1, 7, M::Name), hit(1, 8, M::Base), hit(1, 6, M::WordPrefix)};
        // "sq" begins "square", but "ft" is not a prefix of "foot" and matches only as its
        // abbreviation, so the whole hit is marked Abbreviation.
        QTest::newRow("every query word begins a word: sq ft")
            << QByteArray("sq ft") << std::vector{hit(3, 1, M::Abbreviation)};
        QTest::newRow("words in any order")
            << QByteArray("foot square") << std::vector{hit(3, 1, M::WordPrefix)};
        // Foot (US survey) does not contain "ft" and is found through the word Foot, while Foot
        // (ft) has it as a symbol and so comes first.
        QTest::newRow("an abbreviation ranks with the word prefixes")
            << QByteArray("ft")
            << std::vector{hit(1, 3, M::Symbol), hit(1, 4, M::Abbreviation),
                           hit(3, 1, M::Abbreviation)};
        QTest::newRow("substring last")
            << QByteArray("scal") << std::vector{hit(2, 1, M::Substring)};
        QTest::newRow("punctuation and blanks are word breaks")
            << QByteArray("  per-square ") << std::vector{hit(2, 2, M::WordPrefix)};
        // The @ and the parentheses fold away on both sides, leaving "mile roman", which equals
        // the whole name and not just its base.
        QTest::newRow("the historic marker is no letter")
            << QByteArray("@ mile roman") << std::vector{hit(1, 8, M::Name)};
        // "square" begins a word in four of the units, but one query word without a match rules a
        // unit out.
        QTest::newRow("a word that begins nothing fails the word rank")
            << QByteArray("square x") << std::vector<UnitHit>{};
        QTest::newRow("nothing beyond the first blank name")
            << QByteArray("hidden") << std::vector<UnitHit>{};
        // This query folds to nothing. It must not count as a substring of every name, so the
        // result is empty.
        QTest::newRow("no letter or digit matches nothing")
            << QByteArray(" -() ") << std::vector<UnitHit>{};
        QTest::newRow("empty") << QByteArray() << std::vector<UnitHit>{};
    }

    void findsBestRankFirstThenInCatalogueOrder()
    {
        QFETCH(QByteArray, query);
        QFETCH(std::vector<UnitHit>, hits);
        const auto catalogue = tinyCatalogue();
        const UnitIndex index(*catalogue);
        QCOMPARE(index.search(query.toStdString()), hits);
    }

    void oneLetterFindsEveryWordStartBeforeEveryInnerLetter()
    {
        const auto catalogue = tinyCatalogue();
        // Kilometre qualifies more than once but is returned once, with its best match.
        const std::vector<UnitHit> hits = UnitIndex(*catalogue).search("k");
        using M = UnitMatch;
        // "k" is Kilometre's and Kelvin's initial, and lies inside Kilometre's "km" too.
        QCOMPARE(hits, (std::vector{hit(1, 2, M::WordPrefix), hit(4, 2, M::WordPrefix)}));
    }

    void indexHoldsOnlyListedUnitsOfLoadedCategories()
    {
        auto catalogue = tinyCatalogue();
        // The terms are the listed units of each category. Position 9 of category 1 is blank, so
        // the hidden unit at 10 is not among the 8.
        QCOMPARE(UnitIndex(*catalogue).size(), std::size_t(8 + 3 + 3 + 2));
        // Lowering the count leaves the names of categories 3 and 4 in the tables, so the new
        // index has to go by the count and not by what is stored.
        catalogue->setCategoryCount(2);
        QCOMPARE(UnitIndex(*catalogue).size(), std::size_t(8 + 3));
        QVERIFY(UnitIndex(*catalogue).search("celsius").empty());
    }

    void folding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("folded");
        // The e after DF is written as \x65 because a hex escape takes in all hex digits that
        // follow, and a plain e would become part of it.
        QTest::newRow("ligatures and sharp s") << QByteArray("\xC6ther \x9C\x75vre Stra\xDF\x65")
                                               << QByteArray("aether oeuvre strasse");
        QTest::newRow("superscripts are digits")
            << QByteArray("m\xB2 and m\xB3") << QByteArray("m2 and m3");
        QTest::newRow("micro") << QByteArray("\xB5m") << QByteArray("um");
        // Apostrophes, straight or as the byte 92, and the & are dropped without a break, so the
        // letters around them stay one word.
        QTest::newRow("apostrophes and access keys vanish")
            << QByteArray("Gunter's Gunter\x92s Ener&gy") << QByteArray("gunters gunters energy");
        QTest::newRow("caron letters") << QByteArray("\x8A\x9A\x8E\x9E\x9F") << QByteArray("sszzy");
        // Other signs become a blank: the slash separates 1 from 72, and the multiplication sign
        // D7 separates "in" from "x".
        QTest::newRow("signs break words") << QByteArray("1/72 in\xD7x") << QByteArray("1 72 in x");
    }

    void folding()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, folded);
        QCOMPARE(QByteArray::fromStdString(mnsx::foldForSearch(text.toStdString())), folded);
    }

    void symbolsOfAName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("bracketed") << QByteArray("Kilometre [km]") << QStringList{"km"};
        // Closing square brackets take precedence, so the text in parentheses before them is not
        // taken as a symbol.
        QTest::newRow("a qualifier before the brackets")
            << QByteArray("Foot (US survey) [ft]") << QStringList{"ft"};
        // Brackets count only at the end of the name, apart from trailing blanks as in the Bar
        // row.
        QTest::newRow("brackets within the name are no symbol")
            << QByteArray("Gallon [US] per minute") << QStringList{};
        QTest::newRow("parenthesised pieces, trimmed")
            << QByteArray("Rod ( pole, perch )") << QStringList{"pole", "perch"};
        QTest::newRow("trailing blanks") << QByteArray("Bar [bar]  ") << QStringList{"bar"};
        QTest::newRow("no symbol") << QByteArray("Metre") << QStringList{};
        // A name that is nothing but brackets has no base for the symbol to belong to, so none is
        // reported.
        QTest::newRow("nothing before the brackets") << QByteArray("[m]") << QStringList{};
    }
    void symbolsOfAName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QStringList, symbols);
        // The symbols come back as string_views, which own no bytes, so the text is kept in a
        // variable that outlives the loop.
        const std::string text = name.toStdString();
        QStringList found;
        for (const std::string_view symbol : mnsx::unitSymbols(text))
            found << QString::fromLatin1(symbol.data(), qsizetype(symbol.size()));
        QCOMPARE(found, symbols);
    }
    void captionsLoseTheirAccessKeys()
    {
        QCOMPARE(mnsx::withoutAccessKeys("Pre&ssure"), std::string("Pressure"));
        // A doubled && stands for one literal ampersand and is kept as such. A single & is
        // removed, also at the very end, where no letter follows it.
        QCOMPARE(mnsx::withoutAccessKeys("R&&D &Cost&"), std::string("R&D Cost"));
    }
};

QTEST_APPLESS_MAIN(TestUnitSearch)
#include "tst_unitsearch.moc"
