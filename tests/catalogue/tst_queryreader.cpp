// Reading conversion queries, over a catalogue small enough to see every reading: the
// forms people type, the choices where a query could mean two things, and the limits.

#include "catalogue/queryreader.h"
#include "catalogue/readingresult.h"

#include <QLocale>
#include <QTest>

#include <memory>

using namespace mnsx;

namespace {

// Windows-1252, as the data file holds it. Temperature is category 7, as the formulas
// need it.
std::unique_ptr<Catalogue> queryCatalogue()
{
    // The factor is text saying how many of the unit make one of the category's first unit, so 100
    // for the centimetre beside the metre. The temperatures leave it empty, since their scales
    // convert by formula.
    struct Unit {
        const char* name;
        const char* factor;
    };
    struct Category {
        const char* name;
        std::vector<Unit> units;
    };
    // The order is part of the tests: expectations name units by position, counted from 1, so 1:6
    // is the mile and 4:4 the pound. Inserting a unit or category anywhere but at the end shifts
    // the numbers below. The repeated symbols matter too: ft, c, L and mL each stand for two
    // units, which gives the reader something to choose between.
    const std::vector<Category> table = {
        {"&Distance",
         {{"Metre [m]", "1"},
          {"Kilometre [km]", ".001"},
          {"Centimetre [cm]", "100"},
          {"Inch [in]", "39.37007874015748"},
          {"Foot [ft]", "3.2808398950131235"},
          {"Mile [mi]", ".0006213711922373339"},
          {"Foot (US survey) [ft]", "3.2808333333333333"},
          {"Point (desktop, 1/72 in) [pt]", "2834.6456692913384"},
          {"@ Foot (Roman)", "3.3783783783783785"}}},
        {"A&rea", {{"Square metre [m\xB2]", "1"}, {"Square foot [ft\xB2]", "10.763910416709722"}}},
        {"&Volume",
         {{"Litre [L]", "1"},
          {"Millilitre [mL]", "1000"},
          {"Megalitre [ML]", ".000001"},
          {"Cup (US) [c]", "4.226752837730375"},
          {"Cup (metric, 250 mL) [c]", "4"},
          {"Cubic foot [ft\xB3]", ".035314666721488586"},
          {"Gallon (US) [gal]", ".26417205235814845"}}},
        {"Weig&ht",
         {{"Kilogram [kg]", "1"},
          {"Gram [g]", "1000"},
          {"Milligram [mg]", "1000000"},
          {"Pound [lb]", "2.2046226218487757"},
          {"Ounce [oz]", "35.27396194958041"}}},
        {"Pre&ssure",
         {{"Pascal [Pa]", "1"},
          {"Megapascal [MPa]", ".000001"},
          {"Pound-force per square inch [psi]", ".00014503773773020923"},
          {"Bar [bar]", ".00001"}}},
        {"T&ime",
         {{"Second [s]", "1"},
          {"Minute [min]", "0.016666666666666666"},
          {"Hour [h]", "0.0002777777777777778"}}},
        {"&Temp", {{"Celsius", ""}, {"Fahrenheit", ""}, {"Kelvin", ""}, {"Rankine", ""}}},
        {"&Velocity",
         {{"Kilometre per hour [km/h]", "3.6"}, {"Mile per hour [mph]", "2.2369362920544025"}}},
        {"&Charge",
         {{"Coulomb [C]", "1"}, {"Faraday (1 mole of electrons) [F]", "1.0364272140124167E-05"}}},
        {"&Luminance", {{"Lambert [L]", "1"}, {"Millilambert [mL]", "1000"}}},
        {"&Angle",
         {{"Degree [\xB0]", "1"}, {"Minute of arc [']", "60"}, {"Second of arc [\"]", "3600"}}},
        {"&Density",
         {{"Kilogram per cubic metre [kg/m\xB3]", "1"},
          {"Relative density (water = 1 g/cm\xB3) [RD]", ".001"}}},
    };
    auto catalogue = std::make_unique<Catalogue>();
    int c = 0;
    for (const Category& category : table) {
        // Both counters are raised before use, as categories and units count from 1, and u starts
        // again for each category. After the loop c is the number of categories, 12.
        catalogue->setCategoryName(++c, category.name);
        int u = 0;
        for (const Unit& unit : category.units)
            catalogue->setUnit(++u, c, unit.name, unit.factor);
    }
    catalogue->setCategoryCount(static_cast<std::int16_t>(c));
    return catalogue;
}

// A reading in one line: "CATEGORY:FROM>TO amount", the parts of a compound amount
// joined by "+", "?" after the target the reader chose.
QString written(const QueryReading& reading)
{
    // Only the positions of the source terms are written, since the category in front covers them
    // all. "5 ft 11 in to cm" comes out as "1:5+4>3 71": foot and inch to centimetre, 71 inches.
    // An empty amount leaves a blank at the end, which the expected text must have too.
    QStringList from;
    for (const QueryTerm& term : reading.terms)
        from << QString::number(term.unit.position);
    return QStringLiteral("%1:%2>%3%4 %5")
        .arg(reading.category)
        .arg(from.join(u'+'))
        .arg(reading.toPosition)
        .arg(reading.suggested ? QStringLiteral("?") : QString())
        .arg(QString::fromStdString(reading.amount));
}

// Keeps the order, so comparing the lists checks the ranking of the readings as well as their
// content.
QStringList written(const std::vector<QueryReading>& readings)
{
    QStringList lines;
    for (const QueryReading& reading : readings)
        lines << written(reading);
    return lines;
}

} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once for
// each row. The tests share one catalogue and one reader, built before the first of them, so the
// outcome of a query must not depend on those read before it.
class TestQueryReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readings_data();
    void readings();
    void ambiguity_data();
    void ambiguity();
    void whyAQueryHasNoReading_data();
    void whyAQueryHasNoReading();
    void threeFields_data();
    void threeFields();
    void compoundAmountsConvertTheirSum();
    void hostileQueriesReadAsNothing_data();
    void hostileQueriesReadAsNothing();
    void unicodeQueries_data();
    void unicodeQueries();

private:
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<QueryReader> m_reader;
};

void TestQueryReader::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_catalogue = queryCatalogue();
    m_reader = std::make_unique<QueryReader>(*m_catalogue);
}

void TestQueryReader::readings_data()
{
    // Bytes rather than a QString, because the catalogue's names are Windows-1252: the superscript
    // two has to arrive as the single byte B2.
    QTest::addColumn<QByteArray>("query"); // Windows-1252
    QTest::addColumn<QStringList>("readings");

    // Separators.
    QTest::newRow("to") << QByteArray("5 km to mi") << QStringList{"1:2>6 5"};
    QTest::newRow("in") << QByteArray("70 kg in lb") << QStringList{"4:1>4 70"};
    // Two units carry the symbol ft, the foot (5) and the US survey foot (7), so there are two
    // readings, the plain unit first. The Roman foot (9) has no symbol and joins them only when
    // the word is spelled out.
    QTest::newRow("into") << QByteArray("3 ft into cm") << QStringList{"1:5>3 3", "1:7>3 3"};
    QTest::newRow("as") << QByteArray("2 h as min") << QStringList{"6:3>2 2"};
    QTest::newRow("->") << QByteArray("1 mi -> km") << QStringList{"1:6>2 1"};
    QTest::newRow("-> against the units") << QByteArray("1mi->km") << QStringList{"1:6>2 1"};
    QTest::newRow("=") << QByteArray("1 bar = psi") << QStringList{"5:4>3 1"};
    QTest::newRow("no separator") << QByteArray("1 mi km") << QStringList{"1:6>2 1"};
    QTest::newRow("a name of two words, no separator")
        << QByteArray("2 square foot square metre") << QStringList{"2:2>1 2"};
    QTest::newRow("a name with a number in it")
        << QByteArray("1 Point (desktop, 1/72 in) [pt] to Metre [m]") << QStringList{"1:8>1 1"};

    // "in": a separator where that gives a pair, the inch otherwise.
    QTest::newRow("5 in in cm") << QByteArray("5 in in cm") << QStringList{"1:4>3 5"};
    QTest::newRow("in to cm") << QByteArray("1 in to cm") << QStringList{"1:4>3 1"};
    // Taking "in" as the separator here would leave no source unit, so it has to be the inch. In
    // "70 kg in lb" it stands between two weights and separates them.
    QTest::newRow("in cm, no separator") << QByteArray("1 in cm") << QStringList{"1:4>3 1"};
    QTest::newRow("IN in capitals") << QByteArray("70 KG IN LB") << QStringList{"4:1>4 70"};

    // The unit against its number.
    QTest::newRow("350F in C") << QByteArray("350F in C") << QStringList{"7:2>1 350", "9:2>1 350"};
    QTest::newRow("5ft") << QByteArray("5ft to m") << QStringList{"1:5>1 5", "1:7>1 5"};
    QTest::newRow("2.5kg") << QByteArray("2.5kg in g") << QStringList{"4:1>2 2.5"};
    QTest::newRow("a negative amount")
        << QByteArray("-40 C to F") << QStringList{"7:1>2 -40", "9:1>2 -40"};
    QTest::newRow("an exponent") << QByteArray("1e3 m to km") << QStringList{"1:1>2 1e3"};

    // Unit words.
    QTest::newRow("plurals") << QByteArray("3 miles to feet")
                             << QStringList{"1:6>5 3", "1:6>7 3", "1:6>9 3"};
    QTest::newRow("inches") << QByteArray("12 inches in cm") << QStringList{"1:4>3 12"};
    QTest::newRow("US spelling") << QByteArray("2 kilometers to meters") << QStringList{"1:2>1 2"};
    QTest::newRow("sq ft") << QByteArray("10 sq ft to m2") << QStringList{"2:2>1 10"};
    QTest::newRow("ft2") << QByteArray("10 ft2 to m\xB2") << QStringList{"2:2>1 10"};
    QTest::newRow("ft^2") << QByteArray("10 ft^2 to m^2") << QStringList{"2:2>1 10"};
    QTest::newRow("square feet") << QByteArray("10 square feet to square metres")
                                 << QStringList{"2:2>1 10"};
    QTest::newRow("cu ft") << QByteArray("1 cu ft to L") << QStringList{"3:6>1 1"};
    QTest::newRow("kph") << QByteArray("100 kph to mph") << QStringList{"8:1>2 100"};
    QTest::newRow("km/h") << QByteArray("100 km/h to mph") << QStringList{"8:1>2 100"};
    // degF, like the degree sign with F, names the temperature scale alone, while the bare F of
    // "350F in C" also gives the faraday as a second reading.
    QTest::newRow("degF") << QByteArray("350 degF to degC") << QStringList{"7:2>1 350"};
    // The literal is split because a hex escape takes in every hex digit that follows: B0 and F
    // written together would be one escape, too big for a char.
    QTest::newRow("\xB0"
                  "F")
        << QByteArray("350 \xB0"
                      "F to \xB0"
                      "C")
        << QStringList{"7:2>1 350"};
    QTest::newRow("fahrenheit") << QByteArray("350 fahrenheit to celsius")
                                << QStringList{"7:2>1 350"};
    QTest::newRow("K") << QByteArray("300 K to C") << QStringList{"7:3>1 300"};
    // Case decides between milli and mega. mL is exact for the millilitre and the millilambert, so
    // both are read, and ML is exact for the megalitre alone. ml matches no symbol exactly and
    // falls back to the two milli units, but not to ML, which would be off by a factor of a
    // billion.
    QTest::newRow("a symbol in its own case wins: mL")
        << QByteArray("500 mL to L") << QStringList{"3:2>1 500", "10:2>1 500"};
    QTest::newRow("ML is the megalitre") << QByteArray("1 ML to L") << QStringList{"3:3>1 1"};
    QTest::newRow("ml in any case is still not the megalitre")
        << QByteArray("500 ml to l") << QStringList{"3:2>1 500", "10:2>1 500"};
    QTest::newRow("positions") << QByteArray("1 1:1 1:3") << QStringList{"1:1>3 1"};
    QTest::newRow("a name holding =, then ->")
        << QByteArray("2 relative density (water = 1 g/cm\xB3) -> kg/m\xB3")
        << QStringList{"12:2>1 2"};

    // A bare C, F or K beside another temperature word is a temperature scale first.
    QTest::newRow("100 C F") << QByteArray("100 C F") << QStringList{"7:1>2 100", "9:1>2 100"};
    QTest::newRow("C to coulomb's kin")
        << QByteArray("1 C to F") << QStringList{"7:1>2 1", "9:1>2 1"};
    QTest::newRow("C beside a charge unit")
        << QByteArray("2 F to C") << QStringList{"7:2>1 2", "9:2>1 2"};

    // Names with several readings: every reading, the plain unit first.
    QTest::newRow("cup: qualified ones in catalogue order")
        << QByteArray("2 cup to ml") << QStringList{"3:4>2 2", "3:5>2 2"};
    QTest::newRow("foot: plain, then qualified and historical")
        << QByteArray("1 foot to m") << QStringList{"1:5>1 1", "1:7>1 1", "1:9>1 1"};

    // Compound amounts.
    QTest::newRow("5 ft 11 in") << QByteArray("5 ft 11 in to cm") << QStringList{"1:5+4>3 71"};
    // The marks read as foot and inch, and the amount is turned into the last part's unit: 5 * 12
    // + 11 = 71 inches. Both positions are kept in the order typed. Only the plain foot is used,
    // although ft on its own gives two readings.
    QTest::newRow("5'11\"") << QByteArray("5'11\" to cm") << QStringList{"1:5+4>3 71"};
    // Without a target the marks can also be minutes and seconds of arc: 5 * 60 + 11 = 311
    // seconds, offered in degrees. A target of cm, as in the row above, leaves only the length.
    QTest::newRow("5'11\" alone is a length first, then an angle")
        << QByteArray("5'11\"") << QStringList{"1:5+4>3? 71", "11:2+3>1? 311"};
    QTest::newRow("1 h 30 min") << QByteArray("1 h 30 min in s") << QStringList{"6:3+2>1 90"};
    QTest::newRow("2 lb 3 oz") << QByteArray("2 lb 3 oz to kg") << QStringList{"4:4+5>1 35"};
    QTest::newRow("no separator after the parts")
        << QByteArray("1 h 30 min s") << QStringList{"6:3+2>1 90"};

    // One unit: what users convert it to.
    QTest::newRow("5 km") << QByteArray("5 km") << QStringList{"1:2>6? 5"};
    QTest::newRow("70 kg") << QByteArray("70 kg") << QStringList{"4:1>4? 70"};
    QTest::newRow("20 C") << QByteArray("20 C")
                          << QStringList{"7:1>2? 20", "7:1>3? 20", "9:1>2? 20"};
    // Nothing follows "in", and it is not taken for the inch either: the outcome is that of "70
    // kg" alone.
    QTest::newRow("a trailing separator while typing")
        << QByteArray("70 kg in") << QStringList{"4:1>4? 70"};
    QTest::newRow("a unit with no partner: the category's first units")
        << QByteArray("3 Rankine") << QStringList{"7:4>2? 3", "7:4>3? 3"};
    QTest::newRow("one unit in parts") << QByteArray("5 ft 11 in") << QStringList{"1:5+4>3? 71"};
}

void TestQueryReader::readings()
{
    QFETCH(QByteArray, query);
    QFETCH(QStringList, readings);
    const QueryOutcome outcome = m_reader->read(query.toStdString());
    QCOMPARE(written(outcome.readings), readings);
    QVERIFY(outcome.unreadAmount.empty());
}

void TestQueryReader::ambiguity_data()
{
    QTest::addColumn<QByteArray>("query");
    // True when the first reading has a rival of equal standing, not merely when there are
    // several: "1 foot to m" has three readings but the plain foot leads, while the two cups are
    // both qualified and neither does.
    QTest::addColumn<bool>("ambiguous");
    QTest::newRow("two cups for one millilitre") << QByteArray("2 cup to mL") << true;
    QTest::newRow("litre and lambert alike") << QByteArray("500 mL to L") << true;
    QTest::newRow("the plain foot is no guess") << QByteArray("1 foot to m") << false;
    QTest::newRow("temperature before charge is no guess") << QByteArray("100 C F") << false;
    QTest::newRow("suggestions are never a guess") << QByteArray("2 cup") << false;
}

void TestQueryReader::ambiguity()
{
    QFETCH(QByteArray, query);
    QFETCH(bool, ambiguous);
    const QueryOutcome outcome = m_reader->read(query.toStdString());
    QVERIFY(!outcome.readings.empty());
    QCOMPARE(outcome.ambiguous, ambiguous);
}

void TestQueryReader::whyAQueryHasNoReading_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QStringList>("sources"); // "text=found" for each source part
    QTest::addColumn<QString>("target");

    QTest::newRow("an unknown unit")
        << QByteArray("5 furlongs to m") << QStringList{"furlongs=none"} << "m=exact";
    QTest::newRow("two categories")
        << QByteArray("5 km to kg") << QStringList{"km=exact"} << "kg=exact";
    // Reading this as MPa would be wrong by a factor of a billion, so the phrase is reported as
    // found in the wrong case and gives no reading.
    QTest::newRow("mPa is not the megapascal")
        << QByteArray("1 mPa to Pa") << QStringList{"mPa=wrong case"} << "Pa=exact";
    QTest::newRow("Mg is not the milligram")
        << QByteArray("1 Mg to g") << QStringList{"Mg=wrong case"} << "g=exact";
    // Each unit is known, yet temperatures on scales with different zeros cannot be added up as
    // parts, so there is no reading.
    QTest::newRow("a temperature in parts")
        << QByteArray("1 C 3 F to K") << QStringList{"C=exact", "F=exact"} << "K=exact";
}

void TestQueryReader::whyAQueryHasNoReading()
{
    QFETCH(QByteArray, query);
    QFETCH(QStringList, sources);
    QFETCH(QString, target);
    const QueryOutcome outcome = m_reader->read(query.toStdString());
    QVERIFY(outcome.readings.empty());
    auto describe = [](const QueryPhrase& phrase) {
        // Indexed by the numeric value of found, so the strings must stand in the order of that
        // enum's values. A value added there needs a string here, or the index would run past the
        // array.
        static const char* const Found[] = {"exact", "loose", "wrong case", "none"};
        return QString::fromStdString(phrase.text) + u'=' +
               QLatin1String(Found[static_cast<int>(phrase.words.found)]);
    };
    QStringList said;
    for (const QueryPhrase& phrase : outcome.sources)
        said << describe(phrase);
    QCOMPARE(said, sources);
    QCOMPARE(describe(outcome.target), target);
}

void TestQueryReader::threeFields_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QByteArray>("unread");
    QTest::newRow("names of several words")
        << QByteArray("2") << QByteArray("square foot") << QByteArray("square metre")
        << QStringList{"2:2>1 2"} << QByteArray();
    // The number stops at the comma: ",5" is reported as unread, while the reading keeps the
    // amount as typed.
    QTest::newRow("an amount read in part converts as the window reads it")
        << QByteArray("1,5") << QByteArray("km") << QByteArray("mi") << QStringList{"1:2>6 1,5"}
        << QByteArray(",5");
    // An empty amount field still gives readings, whereas a query typed without an amount, such as
    // "km to mi", gives none.
    QTest::newRow("an empty amount") << QByteArray("") << QByteArray("C") << QByteArray("F")
                                     << QStringList{"7:1>2 ", "9:1>2 "} << QByteArray();
    // The fields come already apart, so there is no separator to look for and "in" can only be the
    // inch.
    QTest::newRow("a separator word is a unit here")
        << QByteArray("1") << QByteArray("in") << QByteArray("cm") << QStringList{"1:4>3 1"}
        << QByteArray();
}

void TestQueryReader::threeFields()
{
    QFETCH(QByteArray, amount);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, readings);
    QFETCH(QByteArray, unread);
    const QueryOutcome outcome =
        m_reader->readFields(amount.toStdString(), from.toStdString(), to.toStdString());
    QCOMPARE(written(outcome.readings), readings);
    QCOMPARE(QByteArray::fromStdString(outcome.unreadAmount), unread);
}

void TestQueryReader::compoundAmountsConvertTheirSum()
{
    // The parts are summed in the last part's unit by the window's arithmetic, and the sum
    // converts as the window converts the amount it is given.
    const QueryOutcome outcome = m_reader->read("5 ft 11 in to cm");
    QVERIFY(!outcome.readings.empty());
    const QueryReading& reading = outcome.readings.front();
    QCOMPARE(QByteArray::fromStdString(reading.amount), QByteArray("71"));
    // The factors count units per metre: 71 / 39.37007874015748 is 1.8034 metres, and times 100
    // that is 180.34 centimetres.
    QCOMPARE(QByteArray::fromStdString(readingResult(*m_catalogue, reading, {})),
             QByteArray("180.34"));
    const QueryOutcome part = m_reader->read("1,5 km to mi");
    QCOMPARE(QByteArray::fromStdString(part.unreadAmount), QByteArray(",5"));
}

void TestQueryReader::hostileQueriesReadAsNothing_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("no amount") << QByteArray("km to mi");
    QTest::newRow("nothing") << QByteArray("");
    QTest::newRow("a long query") << QByteArray("1 m to ") + QByteArray(100000, 'x');
    QTest::newRow("many words") << QByteArray("1 m") + QByteArray(" to m").repeated(400);
    // Repeating without a blank runs each unit into the next number, as in "1 m1 m1 m".
    QTest::newRow("many numbers") << QByteArray("1 m").repeated(100);
    // The explicit length is the number of bytes in the literal, and has to change with it.
    QTest::newRow("control bytes") << QByteArray("1 \x01\x02 to \x7f", 9);
    QTest::newRow("only separators") << QByteArray("1 -> = to in");
}

void TestQueryReader::hostileQueriesReadAsNothing()
{
    QFETCH(QByteArray, query);
    QVERIFY(m_reader->read(query.toStdString()).readings.empty());
}

void TestQueryReader::unicodeQueries_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QStringList>("readings");
    QTest::newRow("arrow") << QByteArray("1 mi \xE2\x86\x92 km") << QStringList{"1:6>2 1"};
    // The literal is split so that the digits 11 are not taken into the escape before them. Once
    // converted, the prime marks read just as ' and " do.
    QTest::newRow("prime marks") << QByteArray("5\xE2\x80\xB2"
                                               "11\xE2\x80\xB3 to cm")
                                 << QStringList{"1:5+4>3 71"};
    // The expected amount starts with an ASCII hyphen, so the Unicode minus has to be converted.
    // The degree signs leave only the temperature reading, where a plain "-40 C to F" also gives
    // the charge one.
    QTest::newRow("minus sign") << QByteArray("\xE2\x88\x92"
                                              "40 \xC2\xB0"
                                              "C to \xC2\xB0"
                                              "F")
                                << QStringList{"7:1>2 -40"};
    // The catalogue's encoding cannot hold this character, so no unit may match it, and the query
    // must not be read as if the character were not there.
    QTest::newRow("characters with no Windows-1252 form")
        << QByteArray("5 \xE4\xB8\x80 to km") << QStringList{};
}

void TestQueryReader::unicodeQueries()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QStringList, readings);
    // The reader works on Windows-1252 bytes, so UTF-8 text goes through queryFromUtf8 first;
    // without that a degree sign would arrive as two characters.
    QCOMPARE(written(m_reader->read(queryFromUtf8(utf8.toStdString())).readings), readings);
}

QTEST_GUILESS_MAIN(TestQueryReader)
#include "tst_queryreader.moc"
