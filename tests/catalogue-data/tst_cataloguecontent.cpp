// What the standard catalogue must offer, checked on the built MNSX.DAT as the program
// loads it: the categories and their order, enough units, names that fit the window,
// and conversions through the program's own arithmetic and rendering.

#include "standardcatalogue.h"

#include "catalogue/buttoncolumns.h"
#include "conversion/conversion.h"
#include "conversion/numberreader.h"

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

// A caption as the button shows it: no access-key ampersand, and no leading digit
// key ("&1 Concentration" shows the digit, but the category is Concentration).
QString categoryWord(const std::string& name)
{
    // The ampersand goes first because it can stand in front of the digit: "&1 Concentration"
    // becomes "1 Concentration", and only then does the pattern, anchored at the start, find the
    // digit and its blank and leave "Concentration".
    QString text = shown(name);
    text.remove(u'&');
    text.remove(QRegularExpression(QStringLiteral("^[0-9] ")));
    return text;
}

// Finds a category by its plain word, so that a test row can say "Energy" without knowing the
// position or which letter carries the access key. Returns the 1-based position of the first
// match, or 0 when no caption matches; callers must rule out 0 before they use the result as a
// position.
int categoryNamed(const Catalogue& catalogue, const QString& word)
{
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        if (categoryWord(catalogue.categoryName(c)) == word) {
            return c;
        }
    }
    return 0;
}

// The whole name must match, with its symbol and any old-measure mark: "Foot" does not find "Foot
// [ft]". Only the listed units of category c are searched, and 0 again means not found.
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

// Units of one list that share a factor on purpose: names users know for the same
// unit, units of different fields that happen to be equal, and the two dose kinds. Any
// other pair of equal factors in a list is an accidental duplicate.
const QStringList DeliberatelyEqual[] = {
    {"Square mile [mi\u00B2]", "Section (square mile)"},
    {"Decare [daa]", "Dunam (metric)"},
    {"Litre [L]", "Cubic decimetre [dm\u00B3]"},
    {"Millilitre [mL]", "Cubic centimetre [cm\u00B3]"},
    {"Cubic metre [m\u00B3]", "Kilolitre [kL]", "Stere [st]"},
    {"Centilitre [cL]", "Dessertspoon (10 mL)"},
    {"Microlitre [\u00B5L]", "Cubic millimetre [mm\u00B3]"},
    {"Ounce (troy) [oz t]", "Ounce (apothecaries')"},
    {"Pound (troy) [lb t]", "Pound (apothecaries')"},
    {"Pfund (500 g)", "Catty (Chinese jin, 500 g)"},
    {"Kilopascal [kPa]", "@ Pieze"},
    {"Millibar [mbar]", "Hectopascal [hPa]"},
    {"Megapascal [MPa]", "Newton per square millimetre [N/mm\u00B2]"},
    {"Microbar [\u00B5bar]", "Barye (dyne per square centimetre) [Ba]"},
    {"Millimetre of water (conv.) [mmH2O]", "Kilogram-force per square metre"},
    {"Atmosphere (technical) [at]", "Kilogram-force per square centimetre"},
    {"Kilocalorie (thermochemical) [kcal]", "Food calorie (4.184 kJ) [kcal]", "Gram of TNT"},
    {"Lux [lx]", "Lumen per square metre [lm/m\u00B2]"},
    {"Foot-candle [fc]", "Lumen per square foot [lm/ft\u00B2]"},
    {"Phot [ph]", "Lumen per square centimetre [lm/cm\u00B2]"},
    {"Millilux [mlx]", "Nox"},
    {"Kilonewton [kN]", "@ Sthene [sn]"},
    {"Kilogram-force [kgf]", "Kilopond [kp]"},
    {"Gram per litre [g/L]", "Milligram per millilitre [mg/mL]"},
    {"Milligram per litre [mg/L]", "ppm (in water, mg/L)", "Microgram per millilitre [\u00B5g/mL]",
     "Gram per cubic metre [g/m\u00B3]"},
    {"ppb (in water, \u00B5g/L)", "Microgram per litre [\u00B5g/L]",
     "Milligram per cubic metre [mg/m\u00B3]"},
    {"ppt (in water, ng/L)", "Nanogram per litre [ng/L]",
     "Microgram per cubic metre [\u00B5g/m\u00B3]"},
    {"Percent (w/v, g/100 mL) [% w/v]", "Gram per decilitre [g/dL]"},
    {"Abampere (EMU) [abA]", "Biot [Bi]"},
    {"Millilitre per second [mL/s]", "Cubic centimetre per second [cm\u00B3/s]"},
    {"Millilitre per minute [mL/min]", "Cubic centimetre per minute [cm\u00B3/min]"},
    {"Kilogram per cubic metre [kg/m\u00B3]", "Gram per litre [g/L]"},
    {"Gram per cubic centimetre [g/cm\u00B3]", "Gram per millilitre [g/mL]",
     "Kilogram per litre [kg/L]", "Tonne per cubic metre [t/m\u00B3]"},
    {"Centipoise [cP]", "Millipascal second [mPa\u00B7s]"},
    {"Hertz [Hz]", "Cycle per second [cps]", "Revolution per second [rps]"},
    {"Revolution per minute [rpm]", "Cycle per minute [cpm]", "Beat per minute [bpm]"},
    {"Terahertz [THz]", "Fresnel"},
    {"Revolution per hour", "Per hour"},
    {"Millinewton metre [mN\u00B7m]", "Newton millimetre [N\u00B7mm]"},
    {"Centistokes [cSt]", "Square millimetre per second [mm\u00B2/s]"},
    {"Stokes [St]", "Square centimetre per second [cm\u00B2/s]"},
    {"Becquerel [Bq]", "Disintegrations per second [dps]"},
    {"Megabecquerel [MBq]", "Rutherford [Rd]"},
    {"Candela per square metre [cd/m\u00B2]", "Nit [nt]"},
    {"Candela per square centimetre [cd/cm\u00B2]", "Stilb [sb]"},
    {"Gray (absorbed dose) [Gy]", "Sievert (equivalent dose) [Sv]"},
    {"Milligray (absorbed dose) [mGy]", "Millisievert (equivalent dose) [mSv]"},
    {"Microgray (absorbed dose) [\u00B5Gy]", "Microsievert (equivalent dose) [\u00B5Sv]"},
    {"Centigray (absorbed dose) [cGy]", "Rad (absorbed dose) [rad]", "Rem (equivalent dose) [rem]"},
    {"Millirad (absorbed dose) [mrad]", "Millirem (equivalent dose) [mrem]"},
    {"Nanotesla [nT]", "Gamma (1 nT)"},
};

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared here. A slot with
// a twin ending in _data runs once for each row the twin adds. The tests that scan whole lists
// collect their findings in a problems list and fail once at the end, so a single run reports
// everything that needs attention in the catalogue.
class TestCatalogueContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void categoriesInTheirPlaces_data();
    void categoriesInTheirPlaces();
    void temperatureScalesFirst_data();
    void temperatureScalesFirst();
    void enoughUnitsAllReachable();
    void unitNamesWellFormedAndDistinct();
    void oneFormForEachQualifier();
    void noAccidentalDuplicates();
    void accessKeysAreUniqueAndFree();
    void spotConversions_data();
    void spotConversions();

private:
    // Filled once by initTestCase and only read after that. If loading fails, initTestCase fails
    // and Qt Test skips the other tests, which is why they use the pointer without testing it.
    std::unique_ptr<Catalogue> m_catalogue;
};

void TestCatalogueContent::initTestCase()
{
    // Anything that formats or parses through a default QLocale now uses the C locale, whatever
    // the machine's region; the expected texts of spotConversions are written with a decimal
    // point.
    QLocale::setDefault(QLocale::c());
    m_catalogue = loadStandardCatalogue();
    // A null result covers both a file that cannot be read and one that the loader refuses, so the
    // message names the path and leaves the cause open.
    QVERIFY2(m_catalogue, qPrintable("cannot load " + standardDatPath()));
}

// Fixes the first 18 positions only. Later categories, such as Charge or Luminance, are looked up
// by word in spotConversions and may change places among themselves.
void TestCatalogueContent::categoriesInTheirPlaces_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("word");

    const QStringList words = {
        "Distance",      "Area",    "Volume",    "Weight",       "Power",        "Pressure",
        "Temp",          "Time",    "Energy",    "Acceleration", "Illumination", "Force",
        "Concentration", "Current", "Flow Rate", "Density",      "Velocity",     "Dyn. Viscosity"};
    // The list counts from 0 and the catalogue from 1, so words[6] becomes the row "category 7 is
    // Temp".
    for (int i = 0; i < words.size(); ++i) {
        QTest::addRow("category %d is %s", i + 1, qPrintable(words[i])) << i + 1 << words[i];
    }
}

void TestCatalogueContent::categoriesInTheirPlaces()
{
    QFETCH(int, position);
    QFETCH(QString, word);
    QVERIFY(m_catalogue->categoryCount() <= Catalogue::MaxCategories);
    QCOMPARE(categoryWord(m_catalogue->categoryName(position)), word);
}

// The first four temperature positions hold scales that convert by formula, not plain factors, so
// each name is tied to its exact place and not merely required somewhere in the list.
void TestCatalogueContent::temperatureScalesFirst_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("unit 1 is Celsius") << 1 << "Celsius";
    QTest::newRow("unit 2 is Fahrenheit") << 2 << "Fahrenheit";
    QTest::newRow("unit 3 is Kelvin") << 3 << "Kelvin";
    QTest::newRow("unit 4 is Rankine") << 4 << "Rankine";
}

void TestCatalogueContent::temperatureScalesFirst()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(shown(m_catalogue->unitName(position, mnsx::TemperatureCategory)), name);
}

// Sets two lower limits, 8 units in each category and 500 overall, and compares the number of
// units the lists reach with the number the table really stores.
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
        // An unused slot reads as a single blank for the name and an empty factor. The walk goes
        // down from the last slot and stops at the first one where either is filled; the test for
        // 0 ends it in a wholly empty category. With 12 listed units, a blank slot 13 and a unit
        // in slot 14, stored ends at 14 against 12 listed, and the hidden unit is reported.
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
    // Printed ahead of the checks, so the counts are in the log of a failing run too.
    qInfo() << m_catalogue->categoryCount() << "categories," << total << "units";
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(total >= 500, qPrintable(QStringLiteral("%1 units, fewer than 500").arg(total)));
}

void TestCatalogueContent::unitNamesWellFormedAndDistinct()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        // A fresh set for each category: names must differ within a list, but the same name may
        // stand in two lists, as "Gram per litre [g/L]" does in Concentration and Density.
        QSet<QString> seen;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            const QString where = shown(m_catalogue->categoryName(c)) + " / " + name;
            // A symbol, where the unit has one, stands last in brackets.
            static const QRegularExpression symbolForm(
                QStringLiteral("^[^\\[\\]]+( \\[[^\\[\\]]+\\])?$"));
            // The pattern wants text without brackets, then at most one bracketed symbol after a
            // blank. "Foot [ft]" and "Nox" match; "Foot[ft]" and "Foot [ft] (US)" do not.
            if (!symbolForm.match(name).hasMatch()) {
                problems << where + ": brackets other than one symbol at the end";
            }
            if (seen.contains(name)) {
                problems << where + ": twice in its category";
            }
            // Inserted after the lookup, or each name would find itself. A name that occurs three
            // times is reported twice, once for each repeat.
            seen.insert(name);
            // A label would take "&" as an access key, and the lists show it as it is.
            if (name.contains(u'&')) {
                problems << where + ": an ampersand";
            }
            // The mark of an old or ancient measure stands first, followed by a blank.
            if (name.contains(u'@') &&
                (!name.startsWith(QLatin1String("@ ")) || name.count(u'@') != 1)) {
                // "@ Pieze" passes, "@Pieze" fails for the missing blank, and "@ Pieze @" fails
                // for the second mark.
                problems << where + ": the old-measure mark must be a leading \"@ \"";
            }
            if (name != name.trimmed()) {
                problems << where + ": blanks at either end";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueContent::oneFormForEachQualifier()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        // All names of the category go into one text, each closed by a line break, so that a
        // qualifier cannot be found across the border of two names.
        QString names;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            names += shown(m_catalogue->unitName(u, c)) + u'\n';
        }
        for (const auto& [longForm, shortForm] : QualifierForms) {
            // Case is ignored because a qualifier can open a name: "Square mile" must count as a
            // use of "square ". Only the two forms together in one category are a problem;
            // different categories may each choose their own.
            if (names.contains(QLatin1String(longForm), Qt::CaseInsensitive) &&
                names.contains(QLatin1String(shortForm), Qt::CaseInsensitive)) {
                problems << shown(m_catalogue->categoryName(c)) + ": both \"" + longForm +
                                "\" and \"" + shortForm + "\"";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// Groups the units of each category by factor value and accepts a group of two or more only if it
// is one of the sets in DeliberatelyEqual. A second part then compares Concentration with Density
// by name.
void TestCatalogueContent::noAccidentalDuplicates()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        if (c == mnsx::TemperatureCategory) {
            continue; // positions 1 to 4 hold degree sizes, not factors
        }
        // The key is the parsed number, not its text, so "1" and "1.0" fall together. Doubles are
        // compared exactly here: two factors that differ only in the last digit count as different
        // units.
        std::map<double, QStringList> byValue;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            // A factor that readNumber cannot read is filed under 0.0, so two of them in one
            // category form a group and are reported.
            byValue[mnsx::readNumber(m_catalogue->unitFactor(u, c)).value_or(0.0)] << name;
        }
        for (const auto& [value, names] : byValue) {
            if (names.size() < 2) {
                continue;
            }
            // The sizes must agree and each name must be in the known set; as names within a list
            // are distinct, this means the same set in any order. Cubic metre, Kilolitre and Stere
            // pass together, but two of them alone fail, and so does a fourth unit of equal value.
            // Adding or removing such a unit therefore calls for a change to DeliberatelyEqual as
            // well.
            const bool deliberate = std::any_of(
                std::begin(DeliberatelyEqual), std::end(DeliberatelyEqual),
                [&](const QStringList& known) {
                    return known.size() == names.size() &&
                           std::all_of(names.cbegin(), names.cend(),
                                       [&](const QString& n) { return known.contains(n); });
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
    // Both lookups give 0 when the word is not found, so this must hold before the results serve
    // as positions below.
    QVERIFY(concentration > 0 && density > 0);
    for (int u = 1; u <= m_catalogue->listedUnitCount(concentration); ++u) {
        const QString name = shown(m_catalogue->unitName(u, concentration));
        if (unitNamed(*m_catalogue, density, name) > 0 &&
            name != QLatin1String("Gram per litre [g/L]")) {
            problems << name + " in both Concentration and Density";
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueContent::accessKeysAreUniqueAndFree()
{
    // Alt with these letters already belongs to the menus (&Edit, &Copy, &Paste,
    // Optio&ns, &About, What's &New?) and to the From label.
    QSet<QChar> taken = {u'e', u'c', u'p', u'n', u'a', u'f'};
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        const QString name = shown(m_catalogue->categoryName(c));
        const qsizetype amp = name.indexOf(u'&');
        // The second condition also keeps the read of name[amp + 1] in range when the ampersand is
        // the last character. In "Weig&ht" the ampersand has index 4 and the key is "h". A failed
        // check leaves the test at once, so only the first bad category is reported.
        QVERIFY2(amp >= 0 && amp + 1 < name.size() && name.count(u'&') == 1,
                 qPrintable(name + ": needs exactly one access key"));
        // Alt shortcuts do not tell upper from lower case, so "&Distance" claims "d"; the letters
        // in taken are lower case to match.
        const QChar key = name[amp + 1].toLower();
        QVERIFY2(!taken.contains(key), qPrintable(name + ": access key " + key + " is taken"));
        // Each accepted key joins the reserved ones, so the same lookup catches a clash with a
        // menu and a clash with an earlier category.
        taken.insert(key);
    }
}

// Each row names its category by plain word and its units by their full names. The expected value
// is text, so a row checks the rendering as well as the arithmetic: whole numbers carry no
// separators, and values below 1 start with the point, as in ".0001".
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
    row("1 US gallon in litres", "Volume", "Gallon (US) [gal]", "Litre [L]", "1", "3.785411784");
    row("1 atmosphere in pascals", "Pressure", "Atmosphere (standard) [atm]", "Pascal [Pa]", "1",
        "101325");
    row("1 thermochemical calorie in joules", "Energy", "Calorie (thermochemical) [cal]",
        "Joule [J]", "1", "4.184");
    row("1 food calorie in kilojoules", "Energy", "Food calorie (4.184 kJ) [kcal]",
        "Kilojoule [kJ]", "1", "4.184");
    // A dekatherm is 10 therms and a US therm is 100000 BTU at 59 °F, which gives 1000000.
    row("1 dekatherm in BTU of the US therm", "Energy", "Dekatherm (US) [Dth]",
        "BTU (59 \u00B0F) [Btu]", "1", "1000000");
    row("1 million BTU in BTU", "Energy", "Million BTU (IT) [MMBtu]", "BTU (IT) [Btu]", "1",
        "1000000");
    // To 15 significant digits the value is 745.699871582270; the expected text has no closing
    // zero.
    row("1 mechanical horsepower in watts", "Power", "Horsepower (mechanical) [hp]", "Watt [W]",
        "1", "745.69987158227");
    // A knot is 1852 metres in 3600 seconds, 0.51444 and so on without end, which the expected
    // text cuts at 15 digits.
    row("1 knot in metres per second", "Velocity", "Knot [kn]", "Metre per second [m/s]", "1",
        ".514444444444444");
    // Kelvin is one of the four formula scales and Millikelvin is not, so this row and the next
    // cross from one kind of temperature unit to the other.
    row("1 kelvin in millikelvin", "Temp", "Kelvin", "Millikelvin [mK]", "1", "1000");
    row("1 kelvin in megakelvin", "Temp", "Kelvin", "Megakelvin [MK]", "1", ".000001");
    row("1 century in Gregorian years", "Time", "Century (Gregorian)", "Year (Gregorian)", "1",
        "100");
    row("1 olympiad in Julian years", "Time", "@ Olympiad (Greek, 4 Julian years)",
        "Year (Julian) [a]", "1", "4");
    row("1 ampere-hour in coulombs", "Charge", "Ampere-hour [Ah]", "Coulomb [C]", "1", "3600");
    row("1 gauss in tesla", "Flux Density", "Gauss [G]", "Tesla [T]", "1", ".0001");
    row("1 rem in sievert", "Rad. Dose", "Rem (equivalent dose) [rem]",
        "Sievert (equivalent dose) [Sv]", "1", ".01");
    row("1 byte per second in bits per second", "Bit Rate", "Byte per second [B/s]",
        "Bit per second [bit/s]", "1", "8");
    // A foot-lambert is 1/pi candela per square foot, and a square foot is 0.09290304 square
    // metres: 0.318309886 / 0.09290304 is about 3.426259.
    row("1 foot-lambert in candela per square metre", "Luminance", "Foot-lambert [fL]",
        "Candela per square metre [cd/m\u00B2]", "1", "3.42625909963539");
}

// Turns the names of a row into positions, takes both factor texts from the catalogue and passes
// them with the amount to mnsx::convert.
void TestCatalogueContent::spotConversions()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, amount);
    QFETCH(QString, expected);

    const int c = categoryNamed(*m_catalogue, category);
    // A missing name gives 0, which must be ruled out before it is used as a position. Separate
    // messages show whether the category or one of the two units was renamed.
    QVERIFY2(c > 0, qPrintable("no category " + category));
    const int fromIndex = unitNamed(*m_catalogue, c, from);
    const int toIndex = unitNamed(*m_catalogue, c, to);
    QVERIFY2(fromIndex > 0, qPrintable("no unit " + from));
    QVERIFY2(toIndex > 0, qPrintable("no unit " + to));

    const std::string amountText = amount.toStdString();
    const mnsx::ConversionInput input{c,
                                      fromIndex,
                                      toIndex,
                                      m_catalogue->unitFactor(fromIndex, c),
                                      m_catalogue->unitFactor(toIndex, c),
                                      amountText,
                                      mnsx::RoundingOptions{false, true}};
    mnsx::ConversionResults results;
    // The comparison is on the text that convert returns; results is only there to receive its
    // other output.
    QCOMPARE(QString::fromStdString(mnsx::convert(input, results)), expected);
}

QTEST_GUILESS_MAIN(TestCatalogueContent)
#include "tst_cataloguecontent.moc"
