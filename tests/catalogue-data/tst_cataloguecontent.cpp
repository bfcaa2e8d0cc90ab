// What the standard catalogue must offer, checked on the built MNSX.DAT as the program
// loads it: the categories and their order, enough units, names that fit the window,
// and conversions through the program's own arithmetic and rendering.

#include "standardcatalogue.h"

#include "catalogue/buttoncolumns.h"
#include "catalogue/unitsearch.h"
#include "conversion/conversion.h"
#include "conversion/numberreader.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <map>

using namespace mnsx::test;
using mnsx::Catalogue;

namespace {

// A caption as the finder and mnsx-convert show it: without its access-key mark, by the
// rule they share. A digit used as an access key would stay in it ("5 Velocity").
QString categoryWord(const std::string& name)
{
    // The mark is taken off the stored bytes before shown() turns them into UTF-8, so the result
    // can be compared directly with the plain words in this test.
    return shown(mnsx::withoutAccessKeys(name));
}

// Searches from the first category upwards and returns its number, counted from 1, or 0 when no
// caption matches. Callers must check for 0 before they use the number as an index. The word is
// given without an access-key mark: "Concentration" finds "&Concentration".
int categoryNamed(const Catalogue& catalogue, const QString& word)
{
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        if (categoryWord(catalogue.categoryName(c)) == word) {
            return c;
        }
    }
    return 0;
}

// Matches the whole stored name, including the bracketed symbol and any leading "@ ", and is
// case-sensitive. The result is a position from 1, or 0 when the list has no such unit. The
// category comes first here, while Catalogue::unitName takes the unit first; both are plain ints,
// so a swap would still compile.
int unitNamed(const Catalogue& catalogue, int c, const QString& name)
{
    for (int u = 1; u <= catalogue.listedUnitCount(c); ++u) {
        if (shown(catalogue.unitName(u, c)) == name) {
            return u;
        }
    }
    return 0;
}

// Within one list, each kind of qualifier is written one way.
const std::pair<const char*, const char*> QualifierForms[] = {
    {"square ", "sq. "},
    {"(conventional)", "(conv.)"},
    {"(thermochemical)", "(thermochem.)"},
};

// Units of one list that share a factor on purpose, as data/exceptions.tsv lists them
// with their reasons (names users know for the same unit, units of different fields
// that happen to be equal, the two dose kinds): category, then the units of each set.
// Any other pair of equal factors in a list is an accidental duplicate.
QList<std::pair<QString, QStringList>> deliberatelyEqual()
{
    // A file that cannot be read comes back from readAll as empty bytes and so yields no sets;
    // noAccidentalDuplicates stops on that.
    QList<std::pair<QString, QStringList>> sets;
    for (const QByteArray& line : readAll(dataDir() + "/exceptions.tsv").split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        // More than four fields means the word "factor", a category, at least two units and a
        // closing field. With five fields, mid(2, 2) takes the two unit names and leaves the
        // closing field out. Lines of another kind, and blank ones, are passed over.
        if (fields.size() > 4 && fields.front() == QLatin1String("factor")) {
            sets.append({fields[1], fields.mid(2, fields.size() - 3)});
        }
    }
    return sets;
}

} // namespace

// Checks one loaded catalogue from several sides. Qt Test runs initTestCase first and pairs each
// slot with the _data slot of the same name, so the two must be renamed together. The checks that
// walk whole lists gather their findings in a list and fail once at the end, so one run names
// every offending entry.
class TestCatalogueContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void categoriesInTheirPlaces_data();
    void categoriesInTheirPlaces();
    void temperatureScalesFirst_data();
    void temperatureScalesFirst();
    void positionsLinkClientsUse_data();
    void positionsLinkClientsUse();
    void enoughUnitsAllReachable();
    void unitNamesWellFormedAndDistinct();
    void oneFormForEachQualifier();
    void noAccidentalDuplicates();
    void accessKeysAreLettersAndFree();
    void spotConversions_data();
    void spotConversions();

private:
    // Filled once by initTestCase and then only read, so the tests can run singly or in any order.
    std::unique_ptr<Catalogue> m_catalogue;
};

void TestCatalogueContent::initTestCase()
{
    // Keeps whatever Qt formats or parses by the default locale independent of the machine's
    // settings.
    QLocale::setDefault(QLocale::c());
    m_catalogue = loadStandardCatalogue();
    // The pointer is null both for a missing file and for one the loader refuses. A failure here
    // makes Qt Test skip the remaining test functions, so none of them dereferences a null
    // catalogue.
    QVERIFY2(m_catalogue, qPrintable("cannot load " + standardDatPath()));
}

void TestCatalogueContent::categoriesInTheirPlaces_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("word");

    // Link clients select categories by number: each keeps its place from one edition
    // of the catalogue to the next.
    const QStringList words = {
        "Distance",     "Area",      "Volume",         "Weight",        "Power",
        "Pressure",     "Temp",      "Time",           "Energy",        "Acceleration",
        "Illumination", "Force",     "Concentration",  "Current",       "Flow Rate",
        "Density",      "Velocity",  "Dyn. Viscosity", "Angle",         "Frequency",
        "Torque",       "Data Size", "Kin. Viscosity", "Radioactivity", "Bit Rate",
        "Charge",       "Luminance", "Rad. Dose",      "Flux Density",  "Electric Potential"};
    // Categories count from 1 and the list from 0: index 6 becomes "category 7 is Temp". Inserting
    // a word in the middle would therefore move every expected position after it.
    for (int i = 0; i < words.size(); ++i) {
        QTest::addRow("category %d is %s", i + 1, qPrintable(words[i])) << i + 1 << words[i];
    }
}

// Only the thirty listed places are compared, so a category appended after them passes as long as
// the total stays within MaxCategories. One inserted earlier shifts its successors and fails their
// rows.
void TestCatalogueContent::categoriesInTheirPlaces()
{
    QFETCH(int, position);
    QFETCH(QString, word);
    QVERIFY(m_catalogue->categoryCount() <= Catalogue::MaxCategories);
    QCOMPARE(categoryWord(m_catalogue->categoryName(position)), word);
}

// The four scales convert by formula according to their position, not their name. If two of them
// changed places, the names would still look right in the lists while the results followed the
// wrong formula.
void TestCatalogueContent::temperatureScalesFirst_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("unit 1 is Celsius") << 1 << "Celsius [\u00B0C]";
    QTest::newRow("unit 2 is Fahrenheit") << 2 << "Fahrenheit [\u00B0F]";
    QTest::newRow("unit 3 is Kelvin") << 3 << "Kelvin [K]";
    QTest::newRow("unit 4 is Rankine") << 4 << "Rankine [\u00B0R]";
}

void TestCatalogueContent::temperatureScalesFirst()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(shown(m_catalogue->unitName(position, mnsx::TemperatureCategory)), name);
}

// A link client selects units by position ("mnsx-link convert 1 8 6 1" is a mile in
// feet): the everyday units of the first design keep their places from one edition of
// the catalogue to the next. docs/catalogue-changes.md lists every place that moved.
void TestCatalogueContent::positionsLinkClientsUse_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    const struct {
        int category, position;
        const char* name;
    } rows[] = {
        {1, 1, "Metre [m]"},
        {1, 6, "Foot [ft]"},
        {1, 8, "Mile [mi]"},
        {2, 11, "Acre [ac]"},
        {3, 1, "Litre [L]"},
        {3, 5, "Gallon (US liquid) [gal]"},
        {3, 14, "Tablespoon (US) [tbsp]"},
        {4, 3, "Pound [lb]"},
        {4, 11, "Nanogram [ng]"},
        {5, 3, "Horsepower (mechanical) [hp]"},
        {6, 5, "Pound-force per square inch [psi]"},
        {8, 3, "Hour [h]"},
        {9, 6, "Kilowatt-hour [kWh]"},
        {9, 7, "BTU (IT) [Btu]"},
        {12, 4, "Pound-force [lbf]"},
        {17, 3, "Mile per hour [mph]"},
    };
    for (const auto& row : rows) {
        // The tag reads like the numbers a link client sends, for example "1:8 Mile [mi]", so a
        // failing row shows at once which place has moved.
        QTest::addRow("%d:%d %s", row.category, row.position, row.name)
            << row.category << row.position << QString::fromUtf8(row.name);
    }
}

void TestCatalogueContent::positionsLinkClientsUse()
{
    QFETCH(int, category);
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(shown(m_catalogue->unitName(position, category)), name);
}

// Compares two counts for each category: the units the lists offer, and the highest slot that
// holds anything at all. They must agree, since a unit behind a gap takes up a slot but cannot be
// selected.
void TestCatalogueContent::enoughUnitsAllReachable()
{
    int total = 0;
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        const int listed = m_catalogue->listedUnitCount(c);
        total += listed;
        if (listed < 8) {
            problems << shown(m_catalogue->categoryName(c)) +
                            QStringLiteral(" has %1 units, fewer than 8").arg(listed);
        }
        // Nothing stored after the last listed unit: a blank name would hide it.
        int stored = Catalogue::MaxUnits;
        // Walks down from the last slot while both the name is a single blank and the factor is
        // empty; a slot with either one filled counts as stored. With twelve units, a gap at 13
        // and a unit at 14, the walk stops at 14 while the list ends at 12, and the category is
        // reported.
        while (stored > 0 && m_catalogue->unitName(stored, c) == " " &&
               m_catalogue->unitFactor(stored, c).empty()) {
            --stored;
        }
        if (stored != listed) {
            problems << shown(m_catalogue->categoryName(c)) +
                            QStringLiteral(" stores %1 units, but the lists reach only %2")
                                .arg(stored)
                                .arg(listed);
        }
    }
    qInfo() << m_catalogue->categoryCount() << "categories," << total << "units";
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Checked after the problem list, so a category that is cut short is named before the total is
    // blamed.
    QVERIFY2(total >= 500, qPrintable(QStringLiteral("%1 units, fewer than 500").arg(total)));
}

void TestCatalogueContent::unitNamesWellFormedAndDistinct()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        // A fresh set for each category: the same name may stand in two categories, but within one
        // list a second entry could never be found by unitNamed, which returns the first match.
        QSet<QString> seen;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            const QString where = shown(m_catalogue->categoryName(c)) + " / " + name;
            // A symbol, where the unit has one, stands last in brackets.
            static const QRegularExpression symbolForm(
                QStringLiteral("^[^\\[\\]]+( \\[[^\\[\\]]+\\])?$"));
            // The pattern wants text without brackets, then optionally a blank and one bracketed,
            // non-empty symbol. "Metre [m]" passes; "Metre[m]", "Metre []" and "Metre [m] long" do
            // not, and neither does an empty name.
            if (!symbolForm.match(name).hasMatch()) {
                problems << where + ": brackets other than one symbol at the end";
            }
            if (seen.contains(name)) {
                problems << where + ": twice in its category";
            }
            seen.insert(name);
            // A label would take "&" as an access key, and the lists show it as it is.
            if (name.contains(u'&')) {
                problems << where + ": an ampersand";
            }
            // The mark of an old or ancient measure stands first, followed by a blank.
            if (name.contains(u'@') &&
                (!name.startsWith(QLatin1String("@ ")) || name.count(u'@') != 1)) {
                problems << where + ": the old-measure mark must be a leading \"@ \"";
            }
            // The bracket pattern accepts blanks at the outer ends of a name without a symbol, so
            // they need a check of their own.
            if (name != name.trimmed()) {
                problems << where + ": blanks at either end";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// The rule holds within one category; two categories may each use a different form.
void TestCatalogueContent::oneFormForEachQualifier()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        QString names;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            // The line break keeps a qualifier from matching across the end of one name and the
            // start of the next.
            names += shown(m_catalogue->unitName(u, c)) + u'\n';
        }
        for (const auto& [longForm, shortForm] : QualifierForms) {
            // The search ignores case and covers any part of a name, so "Roofing square (100 ft²)"
            // counts as a use of "square " just as "Square foot [ft²]" does. One "sq. " in the
            // same list would be reported.
            if (names.contains(QLatin1String(longForm), Qt::CaseInsensitive) &&
                names.contains(QLatin1String(shortForm), Qt::CaseInsensitive)) {
                problems << shown(m_catalogue->categoryName(c)) + ": both \"" + longForm +
                                "\" and \"" + shortForm + "\"";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueContent::noAccidentalDuplicates()
{
    const QList<std::pair<QString, QStringList>> listedSets = deliberatelyEqual();
    // Without this check an unreadable file would show up as a long list of supposed duplicates
    // instead of its real cause.
    QVERIFY2(!listedSets.isEmpty(), "data/exceptions.tsv lists no equal factors");
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        if (c == mnsx::TemperatureCategory) {
            continue; // positions 1 to 4 hold degree sizes, not factors
        }
        // The caption keeps its access-key mark here, unlike the result of categoryWord. The
        // category field in exceptions.tsv must therefore carry the "&" in the same place, or its
        // sets match nothing.
        const QString category = shown(m_catalogue->categoryName(c));
        std::map<double, QStringList> byValue;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            // Grouping goes by the parsed double, so two spellings of one number fall together
            // while values that differ in the last digit stay apart. A factor that cannot be read
            // counts as 0, so two such units in a list are reported as equal.
            byValue[mnsx::readNumber(m_catalogue->unitFactor(u, c)).value_or(0.0)] << name;
        }
        for (const auto& [value, names] : byValue) {
            if (names.size() < 2) {
                continue;
            }
            const bool deliberate =
                std::any_of(listedSets.cbegin(), listedSets.cend(), [&](const auto& known) {
                    // The sizes must agree and every name must be listed, in any order. A listed
                    // set of three does not excuse two units that are equal, nor a fourth that
                    // joins them, so the table has to follow each change to the catalogue.
                    return known.first == category && known.second.size() == names.size() &&
                           std::all_of(names.cbegin(), names.cend(),
                                       [&](const QString& n) { return known.second.contains(n); });
                });
            if (!deliberate) {
                problems << shown(m_catalogue->categoryName(c)) + ": " + names.join(" = ");
            }
        }
    }
    // Mass concentration and density measure the same thing for different uses; only the
    // unit that is both lists' reference stands in both.
    const int concentration = categoryNamed(*m_catalogue, QStringLiteral("Concentration"));
    const int density = categoryNamed(*m_catalogue, QStringLiteral("Density"));
    QVERIFY(concentration > 0 && density > 0);
    for (int u = 1; u <= m_catalogue->listedUnitCount(concentration); ++u) {
        const QString name = shown(m_catalogue->unitName(u, concentration));
        // Compares full names, not factors: the same unit under another spelling is not noticed
        // here.
        if (unitNamed(*m_catalogue, density, name) > 0 &&
            name != QLatin1String("Gram per litre [g/L]")) {
            problems << name + " in both Concentration and Density";
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueContent::accessKeysAreLettersAndFree()
{
    // Alt with these letters already belongs to the menu bar (&Edit, Optio&ns, &About,
    // What's &New?) and to the From label. &Copy and &Paste are items of the Edit menu,
    // whose keys work only while it is open.
    const QSet<QChar> taken = {u'e', u'n', u'a', u'f'};
    // Maps each lower-case letter to the categories that use it. The loop below goes upwards, so
    // each list is in ascending order and its front is the lowest category number.
    QHash<QChar, QList<int>> users;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        const QString name = shown(m_catalogue->categoryName(c));
        // Looks at the first character alone. A digit right after a leading "&" gets past this
        // line and is caught by the letter check further down.
        QVERIFY2(name.isEmpty() || !name[0].isDigit(),
                 qPrintable(name + ": a caption that begins with a digit reads as a count"));
        const qsizetype amp = name.indexOf(u'&');
        if (amp < 0) {
            continue; // no letter left for it: reached with Tab or the mouse
        }
        // Must come before the key is read: it guarantees that a character follows the mark. A
        // doubled "&&" is refused as well, since it counts as two marks.
        QVERIFY2(amp + 1 < name.size() && name.count(u'&') == 1,
                 qPrintable(name + ": at most one access key"));
        // Lower case makes "&Concentration" and "Dyn. Vis&cosity" meet under the same "c".
        const QChar key = name[amp + 1].toLower();
        QVERIFY2(key.isLetter(), qPrintable(name + ": access key " + key + " is not a letter"));
        QVERIFY2(!taken.contains(key), qPrintable(name + ": access key " + key + " is taken"));
        users[key] << c;
    }
    // A repeated key moves the focus from one button to the next instead of clicking:
    // only categories that have no letter of their own left may share one, never the
    // twelve of the first design.
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        if (it.value().size() > 1) {
            // The front is the smallest number, so if it is above 12 all the others are too.
            // Concentration (13) and Dyn. Viscosity (18) may share "c"; a letter shared by 4 and
            // 18 would fail.
            QVERIFY2(it.value().front() > 12,
                     qPrintable(QStringLiteral("access key %1 of category %2 is shared")
                                    .arg(it.key())
                                    .arg(it.value().front())));
        }
    }
}

// Unit names must be written exactly as stored, and the expected text exactly as the program
// renders it: no leading zero (".01"), no grouping ("1000000") and no exponent (".000001").
void TestCatalogueContent::spotConversions_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* tag, const char* category, const char* from, const char* to,
                  const char* amount, const char* expected) {
        QTest::newRow(tag) << category << from << to << amount << expected;
    };
    row("1 mile in feet", "Distance", "Mile [mi]", "Foot [ft]", "1", "5280");
    row("1 inch in centimetres", "Distance", "Inch [in]", "Centimetre [cm]", "1", "2.54");
    row("1 megaparsec in parsecs", "Distance", "Megaparsec [Mpc]", "Parsec [pc]", "1", "1000000");
    row("1 rack unit in inches", "Distance", "Rack unit (1.75 in) [U]", "Inch [in]", "1", "1.75");
    row("1 pound in grams", "Weight", "Pound [lb]", "Gram [g]", "1", "453.59237");
    row("1 US gallon in litres", "Volume", "Gallon (US liquid) [gal]", "Litre [L]", "1",
        "3.785411784");
    row("1 legal cup in millilitres", "Volume", "Cup (US legal, 240 mL)", "Millilitre [mL]", "1",
        "240");
    row("1 US beer barrel in US gallons", "Volume", "Barrel (US beer, 31 gal) [bbl]",
        "Gallon (US liquid) [gal]", "1", "31");
    row("1 metric tablespoon in teaspoons", "Volume", "Tablespoon (metric, 15 mL) [tbsp]",
        "Teaspoon (metric, 5 mL) [tsp]", "1", "3");
    row("1 roofing square in square feet", "Area", "Roofing square (100 ft\u00B2)",
        "Square foot [ft\u00B2]", "1", "100");
    row("1 jugerum in actus quadratus", "Area", "@ Jugerum (Roman)", "@ Actus quadratus (Roman)",
        "1", "2");
    row("1 printer's pica in printer's points", "Distance", "Pica (printer's, 12 points)",
        "Point (printer's, 1/72.27 in)", "1", "12");
    row("1 inch in CSS pixels", "Distance", "Inch [in]", "Pixel (CSS, 1/96 in) [px]", "1", "96");
    row("1 Hong Kong catty in taels", "Weight", "Catty (Hong Kong, 4/3 lb)",
        "Tael (Hong Kong, 1/16 catty)", "1", "16");
    row("1 jin in liang", "Weight", "Jin (Chinese catty, 500 g)", "Liang (Chinese tael, 50 g)", "1",
        "10");
    row("1 kilopound in pounds", "Weight", "Kilopound (1000 lb)", "Pound [lb]", "1", "1000");
    // A day has 86400 seconds and a food kilocalorie 4184 joules: 86400 / 4184 =
    // 20.65009560229446, shown with fifteen significant digits.
    row("1 watt in food kilocalories a day", "Power", "Watt [W]",
        "Kilocalorie (food) per day [kcal/d]", "1", "20.6500956022945");
    row("specific gravity 1.2 in kilograms per cubic metre", "Density", "Specific gravity [SG]",
        "Kilogram per cubic metre [kg/m\u00B3]", "1.2", "1200");
    row("1 standard gravity in metres per second squared", "Acceleration",
        "Standard gravity (g-force) [gn]", "Metre per second squared [m/s\u00B2]", "1", "9.80665");
    row("1 sverdrup in cubic metres per second", "Flow Rate", "Sverdrup",
        "Cubic metre per second [m\u00B3/s]", "1", "1000000");
    row("1 hour angle in degrees", "Angle", "Hour angle", "Degree [\u00B0]", "1", "15");
    row("1 rad in gray", "Rad. Dose", "Rad (absorbed dose)", "Gray (absorbed dose) [Gy]", "1",
        ".01");
    row("1 volt in millivolts", "Electric Potential", "Volt [V]", "Millivolt [mV]", "1", "1000");
    row("1 kilovolt in volts", "Electric Potential", "Kilovolt [kV]", "Volt [V]", "1", "1000");
    row("1 statvolt in volts", "Electric Potential", "Statvolt (ESU) [statV]", "Volt [V]", "1",
        "299.792458");
    // An abvolt is 1e-8 volt and a microvolt 1e-6 volt, hence a hundredth.
    row("1 abvolt in microvolts", "Electric Potential", "Abvolt (EMU) [abV]", "Microvolt [\u00B5V]",
        "1", ".01");
    row("1 atomic unit of potential in volts", "Electric Potential",
        "Atomic unit of electric potential", "Volt [V]", "1", "27.211386245988");
    row("1 atmosphere in pascals", "Pressure", "Atmosphere (standard) [atm]", "Pascal [Pa]", "1",
        "101325");
    row("1 thermochemical calorie in joules", "Energy", "Calorie (thermochemical) [cal]",
        "Joule [J]", "1", "4.184");
    row("1 food calorie in kilojoules", "Energy", "Food calorie (4.184 kJ) [Cal]", "Kilojoule [kJ]",
        "1", "4.184");
    row("1 dekatherm in BTU of the US therm", "Energy", "Dekatherm (US) [Dth]",
        "BTU (59 \u00B0F) [Btu]", "1", "1000000");
    row("1 million BTU in BTU", "Energy", "Million BTU (IT) [MMBtu]", "BTU (IT) [Btu]", "1",
        "1000000");
    // The fifteenth digit of 745.699871582270 is a zero, which the rendering drops.
    row("1 mechanical horsepower in watts", "Power", "Horsepower (mechanical) [hp]", "Watt [W]",
        "1", "745.69987158227");
    // A knot is 1852 metres in 3600 seconds, or .5144 with the 4 repeating, cut at fifteen digits.
    row("1 knot in metres per second", "Velocity", "Knot [kn]", "Metre per second [m/s]", "1",
        ".514444444444444");
    // Pairs one of the four formula scales with a unit listed after them, in both this row and the
    // next.
    row("1 kelvin in millikelvin", "Temp", "Kelvin [K]", "Millikelvin [mK]", "1", "1000");
    row("1 kelvin in megakelvin", "Temp", "Kelvin [K]", "Megakelvin [MK]", "1", ".000001");
    // Goes through the scale formula, with its offset as well as its ratio: 100 × 9 / 5 + 32 =
    // 212.
    row("100 degrees Celsius in Fahrenheit", "Temp", "Celsius [\u00B0C]", "Fahrenheit [\u00B0F]",
        "100", "212");
    row("1 century in Gregorian years", "Time", "Century (Gregorian)", "Year (Gregorian)", "1",
        "100");
    row("1 olympiad in Julian years", "Time", "@ Olympiad (Greek, 4 Julian years)", "Year (Julian)",
        "1", "4");
    row("1 ampere-hour in coulombs", "Charge", "Ampere-hour [Ah]", "Coulomb [C]", "1", "3600");
    row("1 gauss in tesla", "Flux Density", "Gauss [G]", "Tesla [T]", "1", ".0001");
    row("1 rem in sievert", "Rad. Dose", "Rem (equivalent dose) [rem]",
        "Sievert (equivalent dose) [Sv]", "1", ".01");
    row("1 byte per second in bits per second", "Bit Rate", "Byte per second [B/s]",
        "Bit per second [bit/s]", "1", "8");
    // A foot-lambert is 1/π candela per square foot: 0.318309886 / 0.09290304 gives the 3.426
    // expected here.
    row("1 foot-lambert in candela per square metre", "Luminance", "Foot-lambert [fL]",
        "Candela per square metre [cd/m\u00B2]", "1", "3.42625909963539");
}

// Looks the units up by name, so a row survives a change of position within its list; the places
// themselves are held by positionsLinkClientsUse and temperatureScalesFirst.
void TestCatalogueContent::spotConversions()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, amount);
    QFETCH(QString, expected);

    const int c = categoryNamed(*m_catalogue, category);
    QVERIFY2(c > 0, qPrintable("no category " + category));
    const int fromIndex = unitNamed(*m_catalogue, c, from);
    const int toIndex = unitNamed(*m_catalogue, c, to);
    // A position of 0 must not reach unitFactor below, and the message names the unit whose
    // spelling no longer matches.
    QVERIFY2(fromIndex > 0, qPrintable("no unit " + from));
    QVERIFY2(toIndex > 0, qPrintable("no unit " + to));

    const std::string amountText = amount.toStdString();
    // The fields are filled by position: category, from, to, then the two factors in the same
    // order, then the amount. Swapping from and to in just one of the pairs would compile and
    // combine a unit with the other one's factor.
    const mnsx::ConversionInput input{c,
                                      fromIndex,
                                      toIndex,
                                      m_catalogue->unitFactor(fromIndex, c),
                                      m_catalogue->unitFactor(toIndex, c),
                                      amountText,
                                      mnsx::RoundingOptions{false, true}};
    mnsx::ConversionResults results;
    // The returned text is compared character by character, so a change in rendering fails here
    // even when the number is right. The contents of results are not examined.
    QCOMPARE(QString::fromStdString(mnsx::convert(input, results)), expected);
}

// Runs on a core application without a GUI, so this test needs no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestCatalogueContent)
#include "tst_cataloguecontent.moc"
