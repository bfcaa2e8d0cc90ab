// mnsx-convert as a script uses it: what it prints, what it says on standard error and
// the exit status, over a catalogue of its own.

#include "appfixture.h"
#include "convertrun.h"
#include "support/appfolder.h"

#include <QDir>
#include <QLocale>
#include <QTest>

#include <sys/stat.h>

using namespace mnsx::converttest;
using mnsx::test::AppFolder;

namespace {
// The tests expect status 1 in two cases: a batch in which at least one line was refused, and a
// command line that makes no sense (usageErrors). Success is 0 and is written as such below.
constexpr int BadLines = 1;
constexpr int CannotConvert = 2;
constexpr int NoCatalogue = 3;
constexpr int InputOutputError = 4;
} // namespace

// Every test starts the program afresh through runConvert and judges it by its outputs and status
// alone. A slot ending in _data fills the table for the slot of the same name, which QTest then
// calls once per row. The tests that need special files make a folder of their own, so the shared
// one stays as initTestCase left it.
class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void convertsAsTheWindowShows_data();
    void convertsAsTheWindowShows();
    void refusesWhatItCannotConvert_data();
    void refusesWhatItCannotConvert();
    void readsQueries_data();
    void readsQueries();
    void batchLinesMayBeQueries();
    void suggestsOnlyUnitsWithinReach_data();
    void suggestsOnlyUnitsWithinReach();
    void warnsOfAnAmountReadOnlyInPart();
    void batchKeepsOneLinePerInputLine();
    void batchNeedsNoArgumentsWithItsOption();
    void findsTheCatalogueAndSettingsWhereTheWindowKeepsThem();
    void bracketedSymbolsAndQualifiers_data();
    void bracketedSymbolsAndQualifiers();
    void saysWhenThereIsNoCatalogue();
    void refusesADataFileThatIsNoRegularFile_data();
    void refusesADataFileThatIsNoRegularFile();
    void batchRefusesEveryLineWithoutANumber_data();
    void batchRefusesEveryLineWithoutANumber();
    void aFailedWriteEndsWithStatus4_data();
    void aFailedWriteEndsWithStatus4();
    void aBatchStopsAtItsFirstFailedWrite();
    void aFailedReadEndsWithStatus4_data();
    void aFailedReadEndsWithStatus4();
    void listsAndSearches_data();
    void listsAndSearches();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();

private:
    // The option goes in front of the arguments: behind a "--" it would be read as a value, as the
    // row with the amount -.5 shows.
    QStringList withData(QStringList arguments) const
    {
        return QStringList{QStringLiteral("--data"), m_folder->filePath("MNSX.DAT")} + arguments;
    }
    // Null until initTestCase fills it, so withData must not be called from a _data slot or a
    // constructor that runs earlier.
    std::unique_ptr<AppFolder> m_folder;
};

void TestConvert::initTestCase()
{
    // This fixes the locale of the test process alone; the program under test is another process
    // and does not inherit it.
    QLocale::setDefault(QLocale::c());
    // When initTestCase fails, QTest runs no other test, so a program that was not built is
    // reported once, with its path, and not as a failure of every row.
    QVERIFY2(QFile::exists(builtProgram()), qPrintable(builtProgram()));
    m_folder = std::make_unique<AppFolder>(namedCatalogue());
}

void TestConvert::convertsAsTheWindowShows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");

    // The option keeps the expected texts independent of any settings file the program may find;
    // findsTheCatalogueAndSettingsWhereTheWindowKeepsThem shows that it replaces one.
    const QString none = QStringLiteral("--no-rounding-options");
    // Factors count units per base unit, so a result is the amount times the target's factor,
    // divided by the source's: 1 × 3.2808398950131233 ÷ .0006213711922373339 = 5280.
    QTest::newRow("names: 1 mile ft")
        << QStringList{none, "1", "mile", "ft"} << QByteArray("5280\n");
    QTest::newRow("symbol then name, any case")
        << QStringList{none, "2.5", "KM", "metre"} << QByteArray("2500\n");
    QTest::newRow("accents fold: angstrom")
        << QStringList{none, "1", "metre", "angstrom"} << QByteArray("10000000000\n");
    QTest::newRow("accents in UTF-8 on the command line")
        << QStringList{none, "1", "metre", "\u00c5ngstr\u00f6m"} << QByteArray("10000000000\n");
    // Megagram and Milligram have symbols that differ in case alone. Mg must give 1 ÷ .001 = 1000
    // kilograms, and mg in the next row 1 ÷ 1000000 = .000001; folding the case would make the two
    // the same.
    QTest::newRow("a symbol in its own case: Mg")
        << QStringList{none, "1", "Mg", "kilogram"} << QByteArray("1000\n");
    QTest::newRow("a symbol in its own case: mg")
        << QStringList{none, "1", "mg", "kilogram"} << QByteArray(".000001\n");
    // Both Foot (ft) and Foot (US survey) have the base name foot. The result tells them apart,
    // since it is below 1 and printed in full: the survey foot would give .304800609601219.
    QTest::newRow("a base name means the unit with a symbol: foot")
        << QStringList{none, "1", "foot", "metre"} << QByteArray(".3048\n");
    // Unlike Mg and mg, PSI has no rival that differs in case, so the wrong case is accepted. 1 ÷
    // .00014503773773020923 is 6894.75729..., shown to four decimals.
    QTest::newRow("PSI in Pascal")
        << QStringList{none, "1", "PSI", "pascal"} << QByteArray("6894.7573\n");
    QTest::newRow("word prefixes: sq ft")
        << QStringList{none, "2", "sq ft", "square metre"} << QByteArray(".18580608\n");
    // Kilometre, Kilogram and Kelvin all begin with k. The other unit, celsius, leaves Kelvin
    // alone, and 1 - 273.15 = -272.15.
    QTest::newRow("an ambiguous prefix settled by the other unit's category")
        << QStringList{none, "1", "k", "celsius"} << QByteArray("-272.15\n");
    // Milligram begins with mi as well, but lies in another category than km. The result is .001 ÷
    // .0006213711922373339 = 1.609344, shown to four decimals.
    QTest::newRow("a prefix that fits one name wholly: mi")
        << QStringList{none, "1", "mi", "km"} << QByteArray("1.6093\n");
    // A position is category:unit, both counted from 1, so 1:3 is Foot (ft). With neither option,
    // a result of 1 or more is cut to four decimals; compare the row below 1.
    QTest::newRow("positions") << QStringList{none, "1", "1:1", "1:3"} << QByteArray("3.2808\n");
    // Never rounding still stops at 15 significant digits: the factor 3.2808398950131233 comes out
    // as 3.28083989501312.
    QTest::newRow("never round") << QStringList{"--never-round", "1", "1:1", "1:3"}
                                 << QByteArray("3.28083989501312\n");
    QTest::newRow("below 1, no options: full precision")
        << QStringList{none, ".1", "1:1", "1:3"} << QByteArray(".328083989501312\n");
    // Auto rounding brings the four decimals to results below 1, which otherwise keep their full
    // precision as in the row above. This pair of rows is what the settings test further down
    // relies on.
    QTest::newRow("below 1, auto rounding: four decimals")
        << QStringList{"--auto-rounding", ".1", "1:1", "1:3"} << QByteArray(".3281\n");
    QTest::newRow("both options: never round wins")
        << QStringList{"--auto-rounding", "--never-round", ".1", "1:1", "1:3"}
        << QByteArray(".328083989501312\n");
    // 100 × 9 ÷ 5 + 32 = 212. Temperatures have an offset, so they cannot go through the factor
    // calculation of the other categories.
    QTest::newRow("temperature ignores the options")
        << QStringList{"--never-round", "100", "celsius", "fahrenheit"} << QByteArray("212\n");
    QTest::newRow("temperature by positions")
        << QStringList{none, "98.6", "7:2", "7:1"} << QByteArray("37\n");
    // A minus sign followed by a number is an amount, not an option, even without "--". As -40 is
    // the same on both scales, this row checks how the sign is read more than the formula.
    QTest::newRow("a negative amount")
        << QStringList{none, "-40", "7:1", "7:2"} << QByteArray("-40\n");
    // Converting a unit to itself shows the amount just as it was read; the text has no 0 before
    // the decimal point.
    QTest::newRow("after --, an amount may look like an option")
        << QStringList{none, "--", "-.5", "1:1", "1:1"} << QByteArray("-.5\n");
    // Position 7:4 is Rankine, whose 0 is absolute zero, -273.15 in Celsius. An amount of 0 is
    // thus told apart from a refusal and from a result of 0.
    QTest::newRow("an empty amount converts as 0")
        << QStringList{none, "", "7:4", "7:1"} << QByteArray("-273.15\n");
    // The digits after &H are hexadecimal, so 10 means 16.
    QTest::newRow("&H amounts") << QStringList{none, "&H10", "1:1", "1:1"} << QByteArray("16\n");
    QTest::newRow("a category of one unit")
        << QStringList{none, "3", "watt", "5:1"} << QByteArray("3\n");
}

void TestConvert::convertsAsTheWindowShows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    const Run run = runConvert(withData(arguments));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.out, output);
    // Standard error has to be empty: a note about a guessed reading fails the row even when the
    // number is right.
    QCOMPARE(run.err, QByteArray());
}

void TestConvert::refusesWhatItCannotConvert_data()
{
    // The strings in the second column are fragments that must all turn up on standard error. Some
    // are cut off early, as "Metre (1:1", which leaves the wording after them free to change.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("an unknown unit names the closest")
        << QStringList{"1", "meeter", "foot"} << QStringList{"\"meeter\"", "closest", "Metre (1:1"};
    // The other unit cannot settle this one: metre is in Distance, while both candidates are in
    // Area.
    QTest::newRow("an ambiguous unit lists the candidates")
        << QStringList{"1", "square", "metre"}
        << QStringList{"\"square\" could be", "Square metre (2:1 Area)", "Square foot (2:2 Area)"};
    // The letter m also begins Metre and Mile; kilogram narrows it to Weight, where Megagram and
    // Milligram are still left. Without --strict, a tie may be settled by a guess and a note, as
    // readsQueries_data shows.
    QTest::newRow("--strict: ambiguous within the other unit's category too")
        << QStringList{"--strict", "1", "m", "kilogram"}
        << QStringList{"\"m\" could be", "Megagram (Mg) (3:2 Weight)", "Milligram (mg) (3:3"};
    // Both names are found here, each without doubt; the refusal comes from the pair, as a length
    // has no weight.
    QTest::newRow("two categories") << QStringList{"1", "metre", "kilogram"}
                                    << QStringList{"two categories", "Metre", "Kilogram"};
    // The largest double is about 1.8e308, so 1e999 has no finite value to convert.
    QTest::newRow("an amount beyond the range of a double")
        << QStringList{"1e999", "metre", "foot"} << QStringList{"\"1e999\"", "range of a double"};
    // The message completes the user's own words into a query that would work, with another unit
    // of the same category as target.
    QTest::newRow("an amount and one unit name no target")
        << QStringList{"1", "metre"}
        << QStringList{"no unit to convert to", "\"1 metre to Kilometre (km)\""};
    // The words after the source unit are joined into one name, so the message speaks of "foot x"
    // and not of x alone.
    QTest::newRow("four words that read as no query")
        << QStringList{"1", "metre", "foot", "x"} << QStringList{"no unit matches \"foot x\""};
    // Distance has seven units, which makes 1:8 the first position past its end. The next two rows
    // do the same for the catalogue, which ends at category 8, and for a category where even unit
    // 1 is missing.
    QTest::newRow("a position beyond the list")
        << QStringList{"1", "1:8", "1:1"} << QStringList{"no unit 1:8"};
    QTest::newRow("a category beyond the catalogue")
        << QStringList{"1", "9:1", "1:1"} << QStringList{"no unit 9:1"};
    QTest::newRow("a category with no unit")
        << QStringList{"1", "6:1", "1:1"} << QStringList{"no unit 6:1"};
    // The window shows no number for these: a script must not take them for results.
    QTest::newRow("a source factor of 0 gives no result")
        << QStringList{"1", "zero", "one"}
        << QStringList{"no result", "factor of Zero (8:1 Broken) reads as 0"};
    // Both the amount and the units are valid; it is the product that overflows: 1e308 × 1E10 ÷
    // .0006213711922373339 is about 1.6e321.
    QTest::newRow("a result beyond the range of a double")
        << QStringList{"1e308", "mile", "angstrom"}
        << QStringList{"the result is beyond the range of a double"};
}

void TestConvert::refusesWhatItCannotConvert()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    const Run run = runConvert(withData(QStringList{"--no-rounding-options"} + arguments));
    QVERIFY2(run.finished && run.exitCode == CannotConvert, qPrintable(run.describe()));
    // Nothing may reach standard output on a refusal, since a script that captures it would take
    // the text for a number.
    QCOMPARE(run.out, QByteArray());
    for (const QString& part : said)
        QVERIFY2(run.err.contains(part.toUtf8()), qPrintable(run.describe()));
}

void TestConvert::readsQueries_data()
{
    // On the standard catalogue, as a new user types them.
    QTest::addColumn<QStringList>("arguments");
    // The status is a column here because accepted and refused queries share one table; a guess
    // that is merely noted still ends with 0.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArrayList>("said"); // each on standard error; nothing when none

    const QString none = QStringLiteral("--no-rounding-options");
    // (350 - 32) × 5 ÷ 9 = 176.6667. The next two rows give the same query split by the shell and
    // without the word in, and must give the same number.
    QTest::newRow("one argument") << QStringList{none, "350F in C"} << 0 << QByteArray("176.6667\n")
                                  << QByteArrayList{};
    QTest::newRow("the same in three") << QStringList{none, "350F", "in", "C"} << 0
                                       << QByteArray("176.6667\n") << QByteArrayList{};
    QTest::newRow("a bare F and C are temperatures")
        << QStringList{none, "350", "F", "C"} << 0 << QByteArray("176.6667\n") << QByteArrayList{};
    QTest::newRow("100 C F") << QStringList{none, "100", "C", "F"} << 0 << QByteArray("212\n")
                             << QByteArrayList{};
    QTest::newRow("degrees by symbol") << QStringList{none, "100", "\u00B0C", "\u00B0F"} << 0
                                       << QByteArray("212\n") << QByteArrayList{};
    QTest::newRow("degF") << QStringList{none, "-40 degF to degC"} << 0 << QByteArray("-40\n")
                          << QByteArrayList{};
    // 5 feet 11 inches are 71 inches, and 71 × 2.54 = 180.34. The word in is the inch here, since
    // it follows a number and "to" is what separates the target.
    QTest::newRow("an amount in parts")
        << QStringList{none, "5 ft 11 in to cm"} << 0 << QByteArray("180.34\n") << QByteArrayList{};
    QTest::newRow("in parts, word by word") << QStringList{none, "5", "ft", "11", "in", "to", "cm"}
                                            << 0 << QByteArray("180.34\n") << QByteArrayList{};
    // The first in is the unit and the second separates the target: 5 × 2.54 = 12.7. Taking the
    // first as the separator would leave "in cm" as the target.
    QTest::newRow("in as the inch")
        << QStringList{none, "5 in in cm"} << 0 << QByteArray("12.7\n") << QByteArrayList{};
    QTest::newRow("kph") << QStringList{none, "100 kph to mph"} << 0 << QByteArray("62.1371\n")
                         << QByteArrayList{};
    QTest::newRow("500 mL L") << QStringList{none, "500", "mL", "L"} << 0 << QByteArray(".5\n")
                              << QByteArrayList{};
    QTest::newRow("1 Sv mSv") << QStringList{none, "1", "Sv", "mSv"} << 0 << QByteArray("1000\n")
                              << QByteArrayList{};
    // Several units share the name cup. The first is taken, and the note names both the choice and
    // the rival, so the user can see that it was a guess.
    QTest::newRow("2 cup ml: the first cup, and a note")
        << QStringList{none, "2", "cup", "ml"} << 0 << QByteArray("473.1765\n")
        << QByteArrayList{"note: \"cup\" read as Cup (US customary)", "Cup (imperial)"};
    // The result is below 1 and so printed in full, which also shows the unit that was chosen: the
    // electric horsepower would give .746.
    QTest::newRow("1 hp kW") << QStringList{none, "1", "hp", "kW"} << 0
                             << QByteArray(".74569987158227\n")
                             << QByteArrayList{"\"hp\" read as Horsepower (mechanical) [hp]",
                                               "Horsepower (electric) [hp]"};
    QTest::newRow("1 kWh BTU") << QStringList{none, "1", "kWh", "BTU"} << 0
                               << QByteArray("3412.1416\n")
                               << QByteArrayList{"\"BTU\" read as BTU (IT) [Btu]"};
    QTest::newRow("1 gallon litre")
        << QStringList{none, "1", "gallon", "litre"} << 0 << QByteArray("3.7854\n")
        << QByteArrayList{"\"gallon\" read as Gallon (US liquid)"};
    // The same words as in the cup row above, but --strict turns the guess into a refusal with the
    // candidates listed and no number printed.
    QTest::newRow("--strict keeps the refusal")
        << QStringList{none, "--strict", "2", "cup", "ml"} << CannotConvert << QByteArray()
        << QByteArrayList{"\"cup\" could be Cup (US customary)"};
    // The option refuses guesses, not short names: C and F are settled without a note, so they
    // pass here too.
    QTest::newRow("--strict takes a reading that is no guess")
        << QStringList{none, "--strict", "100", "C", "F"} << 0 << QByteArray("212\n")
        << QByteArrayList{};
    // A millipascal and a megapascal differ by a factor of 1000000000, so a symbol in the wrong
    // case is refused rather than folded, and the message names the unit that was nearly meant.
    QTest::newRow("mPa is not the megapascal")
        << QStringList{none, "1 mPa to Pa"} << CannotConvert << QByteArray()
        << QByteArrayList{"no unit matches \"mPa\" in that case", "Megapascal [MPa]"};
    // The mirror of the row above. With the tests' own catalogue Mg does convert, because a
    // Megagram is listed there.
    QTest::newRow("Mg is not the milligram")
        << QStringList{none, "1", "Mg", "g"} << CannotConvert << QByteArray()
        << QByteArrayList{"no unit matches \"Mg\" in that case", "Milligram [mg]"};
    QTest::newRow("one unit needs a target")
        << QStringList{none, "70 kg"} << CannotConvert << QByteArray()
        << QByteArrayList{"no unit to convert to", "\"70 kg to Pound [lb]\""};
    // The comma is no decimal mark: reading stops in front of it, 1 km becomes 1000 m, and the
    // warning is the sign that .5 km went missing. The status stays 0.
    QTest::newRow("an amount read in part warns, as it always has")
        << QStringList{none, "1,5 km to m"} << 0 << QByteArray("1000\n")
        << QByteArrayList{"warning: ignored \",5\" after the number in the amount \"1,5\""};
}

void TestConvert::readsQueries()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArrayList, said);
    // There is no withData here: without --data the program looks for its catalogue itself, so
    // these rows depend on the standard one and not on namedCatalogue.
    const Run run = runConvert(arguments);
    QVERIFY2(run.finished && run.exitCode == status, qPrintable(run.describe()));
    QCOMPARE(run.out, output);
    // An empty list demands silence, so a row that expects no note also fails on one. The loop
    // below has nothing to do in that case.
    if (said.isEmpty())
        QCOMPARE(run.err, QByteArray());
    for (const QByteArray& part : said)
        QVERIFY2(run.err.contains(part), qPrintable(run.describe()));
}

void TestConvert::batchLinesMayBeQueries()
{
    // The lines mix whole queries with the three-field form. In the third, the quote marks stand
    // for feet and inches and do not open a quoted field, unlike those in
    // batchKeepsOneLinePerInputLine.
    const QByteArray input = "350F in C\n"
                             "1 mile ft\n"
                             "5'11\" to cm\n"
                             "2 cup ml\n"
                             "70 kg\n"
                             "1 h 30 min in s\n";
    const Run run = runConvert({"--no-rounding-options", "-"}, input);
    QVERIFY2(run.finished && run.exitCode == BadLines, qPrintable(run.describe()));
    // The refused fifth line leaves an empty line, which keeps output and input in step. The last
    // is 3600 + 1800 = 5400 seconds.
    QCOMPARE(run.out, QByteArray("176.6667\n5280\n180.34\n473.1765\n\n5400\n"));
    QVERIFY2(run.err.contains("line 4: note: \"cup\" read as") &&
                 run.err.contains("line 5: no unit to convert to") &&
                 !run.err.contains("line 1:") && !run.err.contains("line 6:"),
             qPrintable(run.describe()));
}

void TestConvert::suggestsOnlyUnitsWithinReach_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<bool>("suggested");
    // The catalogue's longest form is "pound per square inch psi", 25 letters.
    QTest::newRow("a near miss") << QByteArray("meeter") << true;
    // A name of 50 letters x resembles nothing in the catalogue, so its length alone decides.
    // Twice 25 still gets a suggestion and 51 does not: the limit itself is within reach.
    QTest::newRow("twice the longest name") << QByteArray(50, 'x') << true;
    QTest::newRow("longer than twice every name") << QByteArray(51, 'x') << false;
    // Measured against every name, this one took seconds; out of reach, it costs its length.
    QTest::newRow("a 400 KB field") << QByteArray(400000, 'x') << false;
}

void TestConvert::suggestsOnlyUnitsWithinReach()
{
    QFETCH(QByteArray, unit);
    QFETCH(bool, suggested);
    // The unit travels on standard input, as Linux limits a single command-line argument to 128 KB
    // and the longest row has 400000 bytes.
    const Run run = runConvert(withData({"-"}), "1 " + unit + " foot\n");
    // The description is cut to 500 characters, or a failure of the longest row would print the
    // name in full.
    QVERIFY2(run.finished && run.exitCode == BadLines, qPrintable(run.describe().left(500)));
    // Comparing the first 20 letters, without the closing quote, leaves open whether the program
    // shortens a long name in its message. A shorter one, as meeter, is compared whole.
    QVERIFY2(run.err.startsWith("mnsx-convert: line 1: no unit matches \"" + unit.left(20)),
             run.err.left(200).constData());
    QCOMPARE(run.err.contains("; closest: "), suggested);
}

void TestConvert::warnsOfAnAmountReadOnlyInPart()
{
    // The window converts 12abc as 12, and says nothing; here the user is told.
    const Run run = runConvert(withData({"--no-rounding-options", "1 2abc", "km", "metre"}));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    // The blank inside "1 2abc" is skipped and reading stops at the a, so 12 km are converted: 12
    // ÷ .001 = 12000.
    QCOMPARE(run.out, QByteArray("12000\n"));
    QVERIFY2(run.err.contains("warning") && run.err.contains("\"abc\""), run.err.constData());

    // An exponent letter with no digits is not read either.
    const Run exponent = runConvert(withData({"--no-rounding-options", "2e", "1:1", "1:1"}));
    // Metre to metre shows the amount as it was read: 2, with the e left over for the warning.
    QCOMPARE(exponent.out, QByteArray("2\n"));
    QVERIFY2(exponent.err.contains("\"e\""), exponent.err.constData());
}

void TestConvert::batchKeepsOneLinePerInputLine()
{
    const QByteArray input = "1 mile ft\n"
                             "2 'Square foot' \"square metre\"\n"
                             "\n"
                             "1 metre\n"
                             "1e999 metre foot\n"
                             "1 metre kilogram\n"
                             "\"\" celsius kelvin\r\n"
                             "12abc km metre\n"
                             "100 celsius fahrenheit";
    const Run run = runConvert(withData({"--no-rounding-options", "-"}), input);
    QVERIFY2(run.finished && run.exitCode == BadLines, qPrintable(run.describe()));
    QCOMPARE(run.out, QByteArray("5280\n.18580608\n\n\n\n\n273.15\n12000\n212\n"));
    for (const char* part :
         {"line 3:", "line 4:", "line 5: the amount", "line 6: cannot convert", "line 8: warning"})
        QVERIFY2(run.err.contains(part), qPrintable(run.describe()));
    QVERIFY2(!run.err.contains("line 1:") && !run.err.contains("line 9:"),
             qPrintable(run.describe()));
}

void TestConvert::batchNeedsNoArgumentsWithItsOption()
{
    // The option --batch replaces the lone "-" of the other tests. Every line converts, so the
    // status is 0, and --never-round applies to the lines as it does to a single conversion.
    const Run run = runConvert(withData({"--never-round", "--batch"}), "1 1:1 1:3\n");
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.out, QByteArray("3.28083989501312\n"));
}

void TestConvert::findsTheCatalogueAndSettingsWhereTheWindowKeepsThem()
{
    // A tenth of a metre gives a result below 1, the range where auto rounding changes the text.
    // The output thus tells whether the settings file was read: .3281 if so, all digits if not.
    const QStringList tenthOfAMetre = {".1", "metre", "foot"};
    const QByteArray rounded = ".3281\n";
    const QByteArray full = ".328083989501312\n";
    // In this file -1 means on; the rounded results below depend on it.
    const QByteArray autoRounding = "[Options]\nAutoRounding=-1\nNeverRound=0\n";

    // A copied folder: the program beside its own MNSX.DAT and MNSX.INI.
    AppFolder copied(namedCatalogue());
    copied.write(QStringLiteral("MNSX.INI"), autoRounding);
    // The program has to be a copy in this folder, because the place of its own file is what leads
    // it to the catalogue and the settings.
    const QString beside = copied.filePath(QStringLiteral("mnsx-convert"));
    QVERIFY(copyProgram(beside));
    Run run = runConvert(tenthOfAMetre, {}, beside);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.out, rounded);
    // An option on the command line replaces the settings file.
    QCOMPARE(runConvert(QStringList{"--no-rounding-options"} + tenthOfAMetre, {}, beside).out,
             full);

    // The installed tree: the program and its files in lib/mensurix, this tool in bin.
    AppFolder prefix;
    // An empty name yields the folder itself, from which mkpath makes both levels. The files
    // cannot be written before their folders exist.
    QVERIFY(QDir(prefix.filePath({})).mkpath(QStringLiteral("lib/mensurix")));
    QVERIFY(QDir(prefix.filePath({})).mkpath(QStringLiteral("bin")));
    prefix.write(QStringLiteral("lib/mensurix/MNSX.DAT"), mnsx::uitest::datBytes(namedCatalogue()));
    prefix.write(QStringLiteral("lib/mensurix/MNSX.INI"), autoRounding);
    // Nothing lies beside the program this time; it has to go from bin to the neighbouring
    // lib/mensurix for both files.
    const QString installed = prefix.filePath(QStringLiteral("bin/mnsx-convert"));
    QVERIFY(copyProgram(installed));
    run = runConvert(tenthOfAMetre, {}, installed);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.out, rounded);

    // --data reads another catalogue; the options still come from the window's folder.
    AppFolder other({{"&Only", {{"Metre", "1"}, {"Foot", "3.2808398950131233"}}}});
    // Unit 1:2 is the foot in this catalogue but the kilometre in the installed one, which would
    // give 1000. The .3048 therefore proves that --data was obeyed.
    run = runConvert(QStringList{"--data", other.filePath("MNSX.DAT"), "1", "1:2", "1:1"}, {},
                     installed);
    QCOMPARE(run.out, QByteArray(".3048\n"));
}

void TestConvert::bracketedSymbolsAndQualifiers_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("said"); // on standard error; nothing when empty
    // Both kinds of foot have the symbol ft, and the one without a qualifier is meant. The survey
    // foot would give 5279.9894, so the four decimals are enough to tell.
    QTest::newRow("a shared symbol means the unqualified unit")
        << QStringList{"mile", "ft"} << 0 << QByteArray("5280\n") << QByteArray();
    QTest::newRow("a base name means the unqualified unit")
        << QStringList{"foot", "inch"} << 0 << QByteArray("12\n") << QByteArray();
    // Pound (apothecaries') has no symbol in brackets, but its parentheses still count as a
    // qualifier, so the plain Pound wins: 1 ÷ 2.2046226218487757 = .45359237.
    QTest::newRow("bracketed plainness wins over parenthesised words")
        << QStringList{"pound", "kg"} << 0 << QByteArray(".45359237\n") << QByteArray();
    // Both gallons are qualified, so no plain one can win. Catalogue order decides, and the result
    // 3.7854 is the US gallon; the imperial one would give 4.5461.
    QTest::newRow("a symbol every unit shares with a qualifier: the first, and a note")
        << QStringList{"gal", "L"} << 0 << QByteArray("3.7854\n")
        << QByteArray("mnsx-convert: note: \"gal\" read as Gallon (US) [gal] (3:2 Volume); it "
                      "could also be Gallon (imperial) [gal] (3:3 Volume)\n");
    // The same tie under --strict, refused instead of settled. The expected text stops inside the
    // second candidate's entry.
    QTest::newRow("--strict: a symbol every unit shares with a qualifier stays ambiguous")
        << QStringList{"--strict", "gal", "L"} << CannotConvert << QByteArray()
        << QByteArray("\"gal\" could be Gallon (US) [gal] (3:2 Volume), Gallon (imperial)");
}

void TestConvert::bracketedSymbolsAndQualifiers()
{
    QFETCH(QStringList, units);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, said);
    // Symbols in brackets, qualifiers in parentheses, as the standard catalogue writes them.
    const AppFolder folder({{"&Distance",
                             {{"Metre [m]", "1"},
                              {"Foot [ft]", "3.2808398950131233"},
                              {"Foot (US survey) [ft]", "3.2808333333333333"},
                              {"Inch [in]", "39.370078740157481"},
                              {"Mile [mi]", "6.2137119223733397E-04"}}},
                            {"Weig&ht",
                             {{"Kilogram [kg]", "1"},
                              {"Pound [lb]", "2.2046226218487757"},
                              {"Pound (apothecaries')", "2.6792288807189795"}}},
                            {"&Volume",
                             {{"Litre [L]", "1"},
                              {"Gallon (US) [gal]", ".26417205235814842"},
                              {"Gallon (imperial) [gal]", ".21996924829908778"}}}});
    // The amount 1 is added here, so a row holds the two units, with --strict in front where it is
    // wanted; an option is still accepted after the amount.
    const Run run = runConvert(
        QStringList{"--no-rounding-options", "--data", folder.filePath("MNSX.DAT"), "1"} + units);
    QVERIFY2(run.finished && run.exitCode == status, qPrintable(run.describe()));
    // A refused row must print nothing, whatever its output column holds.
    QCOMPARE(run.out, status == 0 ? output : QByteArray());
    if (said.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(said), run.err.constData());
}

void TestConvert::saysWhenThereIsNoCatalogue()
{
    // The copied program is the only file in this folder, and no lib/mensurix lies next to the
    // folder, so both places where it could look are empty.
    AppFolder empty;
    const QString alone = empty.filePath(QStringLiteral("mnsx-convert"));
    QVERIFY(copyProgram(alone));
    Run run = runConvert({"1", "1:1", "1:2"}, {}, alone);
    QVERIFY2(run.finished && run.exitCode == NoCatalogue, qPrintable(run.describe()));
    QVERIFY2(run.err.contains("MNSX.DAT") && run.err.contains("--data"), run.err.constData());
    // Nothing is created where the window would create an empty catalogue.
    QVERIFY(!empty.exists(QStringLiteral("MNSX.DAT")));

    // The length is passed because the second byte is a NUL, at which a plain string would end.
    // The file stops right after its count, so the promised categories are not there.
    empty.write(QStringLiteral("broken.dat"), QByteArray("\x1F\x00", 2)); // 31 categories
    // The same copy is used, so a damaged file named by --data is reported by its own name, with
    // the same status as a missing catalogue.
    run = runConvert({"--data", empty.filePath("broken.dat"), "1", "1:1", "1:2"}, {}, alone);
    QVERIFY2(run.finished && run.exitCode == NoCatalogue, qPrintable(run.describe()));
    QVERIFY2(run.err.contains("broken.dat"), run.err.constData());
}

void TestConvert::refusesADataFileThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("said");
    // Read as a stream, a FIFO waits for a writer for ever, and /dev/zero fills memory
    // at gigabytes a second: only a regular file is a catalogue, as for the window.
    QTest::newRow("a FIFO") << "fifo" << QByteArray("is not a regular file");
    QTest::newRow("a link to /dev/zero") << "zero" << QByteArray("is not a regular file");
    QTest::newRow("/dev/urandom") << "urandom" << QByteArray("is not a regular file");
    QTest::newRow("a folder") << "folder" << QByteArray("is not a regular file");
    QTest::newRow("a missing file, which is not created")
        << "missing" << QByteArray("is missing: No such file or directory");
}

void TestConvert::refusesADataFileThatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, said);
    AppFolder folder;
    // Each kind puts something else at this path. For "missing" no branch below applies and the
    // path stays free; for "urandom" the device itself is named, so a link and a direct path are
    // both tried.
    QString path = folder.filePath(QStringLiteral("MNSX.DAT"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("urandom"))
        path = QStringLiteral("/dev/urandom");
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(folder.filePath({})).mkdir(QStringLiteral("MNSX.DAT")));
    // Listing, a single conversion and a batch all need the catalogue, so the check on the file
    // has to come first in each of them.
    for (const QStringList& arguments :
         {QStringList{"--list"}, QStringList{"1", "1:1", "1:1"}, QStringList{"-"}}) {
        Streams streams;
        // A program that opened the FIFO and waited would be killed after five seconds instead of
        // thirty, and finished would then be false.
        streams.timeoutMs = 5000;
        const Run run =
            runConvert(QStringList{"--data", path} + arguments, {}, builtProgram(), streams);
        QVERIFY2(run.finished && run.exitCode == NoCatalogue, qPrintable(run.describe()));
        QCOMPARE(run.out, QByteArray());
        // The message begins with the path as the user gave it, not with the target of a link, and
        // ends with the reason for its kind.
        QVERIFY2(
            run.err.startsWith("mnsx-convert: The unit data file " + QFile::encodeName(path)) &&
                run.err.contains(said),
            qPrintable(run.describe()));
    }
    // Checked after all three runs, since any one of them might have created the file.
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
}

void TestConvert::batchRefusesEveryLineWithoutANumber_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("said");
    // Read as a blank, the NUL made "mi le" of "mi\0le", and that matched "Mile".
    QTest::newRow("a NUL byte inside a unit")
        << QByteArray("1 mi\0le ft", 10) << QByteArray("holds a NUL byte");
    QTest::newRow("a NUL byte inside the amount")
        << QByteArray("1\0002 mile ft", 12) << QByteArray("holds a NUL byte");
    QTest::newRow("a NUL byte between the fields")
        << QByteArray("1 mile\0ft", 10) << QByteArray("holds a NUL byte");
    // The same two refusals as in refusesWhatItCannotConvert, now as batch lines: there they end
    // the run with CannotConvert, here they cost one line and give BadLines.
    QTest::newRow("a source factor of 0")
        << QByteArray("1 zero one") << QByteArray("no result: the factor of Zero");
    QTest::newRow("a result beyond the range of a double")
        << QByteArray("1e308 mile angstrom") << QByteArray("beyond the range of a double");
}

void TestConvert::batchRefusesEveryLineWithoutANumber()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, said);
    // A sound line follows the refused one, to show that the batch goes on after it.
    const Run run = runConvert(withData({"--no-rounding-options", "-"}), line + "\n1 mile ft\n");
    QVERIFY2(run.finished && run.exitCode == BadLines, qPrintable(run.describe()));
    // The refused line leaves an empty line and the next result follows in its own place.
    QCOMPARE(run.out, QByteArray("\n5280\n"));
    QVERIFY2(run.err.startsWith("mnsx-convert: line 1: ") && run.err.contains(said) &&
                 !run.err.contains("line 2"),
             qPrintable(run.describe()));
}

void TestConvert::aFailedWriteEndsWithStatus4_data()
{
    // The rows cover the ways of producing output, help and version included, since a script may
    // redirect any of them to a full disk.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("one conversion") << QStringList{"1", "mile", "ft"} << QByteArray();
    QTest::newRow("a batch") << QStringList{"-"} << QByteArray("1 mile ft\n");
    QTest::newRow("--list") << QStringList{"--list"} << QByteArray();
    QTest::newRow("--list CATEGORY") << QStringList{"--list", "1"} << QByteArray();
    QTest::newRow("--search") << QStringList{"--search", "ft"} << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << QByteArray();
}

void TestConvert::aFailedWriteEndsWithStatus4()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    AppFolder folder;
    QByteArray inputPath;
    if (!input.isEmpty()) {
        // The batch reads its line from a file that takes the place of the pipe. With an empty
        // inputPath the pipe stays and ends at once.
        folder.write(QStringLiteral("input.txt"), input);
        inputPath = QFile::encodeName(folder.filePath(QStringLiteral("input.txt")));
    }
    // Two ways for a write to fail: /dev/full opens normally and then refuses every write for lack
    // of space, while a closed descriptor is not there at all. The system's reason differs, the
    // status does not.
    for (const bool closed : {false, true}) {
        Streams streams;
        streams.inputPath = inputPath;
        streams.outputPath = closed ? QByteArray() : QByteArray("/dev/full");
        streams.closedOutput = closed;
        const Run run = runConvert(withData(arguments), {}, builtProgram(), streams);
        QVERIFY2(run.finished && run.exitCode == InputOutputError,
                 qPrintable(QStringLiteral("closed %1: ").arg(closed) + run.describe()));
        // The comparison is with the end of standard error, so something said earlier does not
        // fail the row, but the write error has to come last.
        QVERIFY2(run.err.endsWith(closed ? "mnsx-convert: cannot write standard output: Bad file "
                                           "descriptor\n"
                                         : "mnsx-convert: cannot write standard output: No space "
                                           "left on device\n"),
                 qPrintable(run.describe()));
    }
}

void TestConvert::aBatchStopsAtItsFirstFailedWrite()
{
    // The output fills its buffer many times over before the last line; a batch that
    // went on converting after the first failed write would get to the last line, and
    // say what is wrong with it.
    AppFolder folder;
    // 100000 lines of ten bytes make about 1 MB of input and would make 500 KB of output, five
    // bytes for each 5280 and its line end.
    QByteArray input = QByteArray("1 mile ft\n").repeated(100000);
    input += "1 nosuchunit ft\n";
    folder.write(QStringLiteral("input.txt"), input);
    Streams streams;
    streams.inputPath = QFile::encodeName(folder.filePath(QStringLiteral("input.txt")));
    streams.outputPath = "/dev/full";
    const Run run = runConvert(withData({"-"}), {}, builtProgram(), streams);
    QVERIFY2(run.finished && run.exitCode == InputOutputError, qPrintable(run.describe()));
    // The whole text is compared: a word about nosuchunit, or a second report of the failed write,
    // breaks the equality.
    QCOMPARE(run.err, QByteArray("mnsx-convert: cannot write standard output: No space left on "
                                 "device\n"));
}

void TestConvert::aFailedReadEndsWithStatus4_data()
{
    QTest::addColumn<QByteArray>("inputPath");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("reason");
    // A folder can be opened for reading, but reading from it fails, so the error comes from the
    // read and not from the open.
    QTest::newRow("standard input is a folder")
        << QByteArray("/") << false << QByteArray("Is a directory");
    QTest::newRow("standard input is closed")
        << QByteArray() << true << QByteArray("Bad file descriptor");
}

void TestConvert::aFailedReadEndsWithStatus4()
{
    QFETCH(QByteArray, inputPath);
    QFETCH(bool, closed);
    QFETCH(QByteArray, reason);
    Streams streams;
    streams.inputPath = inputPath;
    streams.closedInput = closed;
    // A failed read must not pass for an empty input, which would be a batch without lines and no
    // error.
    const Run run = runConvert(withData({"-"}), {}, builtProgram(), streams);
    QVERIFY2(run.finished && run.exitCode == InputOutputError, qPrintable(run.describe()));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "mnsx-convert: cannot read standard input: " + reason + "\n");
}

void TestConvert::listsAndSearches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    // Fields are separated by tabs: position, name and number of units. The & that marks a letter
    // in the stored names is left out, and the category without units is listed with 0.
    QTest::newRow("--list: categories, names as shown, unit counts")
        << QStringList{"--list"}
        << QByteArray("1\tDistance\t7\n2\tArea\t3\n3\tWeight\t3\n4\tPressure\t2\n5\tPower\t1\n"
                      "6\tEmpty\t0\n7\tTemp\t4\n8\tBroken\t2\n");
    // The name is stored as Pre&ssure; the prefix is compared without the mark and without regard
    // to case. Lines begin with the position that a conversion accepts.
    QTest::newRow("--list by name prefix")
        << QStringList{"--list", "pre"}
        << QByteArray("4:1\tPascal\n4:2\tPound per square inch (psi)\n");
    QTest::newRow("--list by number") << QStringList{"--list", "5"} << QByteArray("5:1\tWatt\n");
    // The unit with ft as its symbol comes first. Fahrenheit contains no "ft", just an f and a
    // later t, so letters that stand apart count as a match too, ranked last.
    QTest::newRow("--search: best first, UTF-8 out")
        << QStringList{"--search", "ft"}
        << QByteArray("1:3\tFoot (ft)\tDistance\n1:4\tFoot (US survey)\tDistance\n"
                      "2:2\tSquare foot\tArea\n7:2\tFahrenheit\tTemp\n");
    // Finding nothing is no error: the output is empty and the status still 0.
    QTest::newRow("--search for nothing") << QStringList{"--search", "xyz"} << QByteArray();
}

void TestConvert::listsAndSearches()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    const Run run = runConvert(withData(arguments));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.out, output);
}

void TestConvert::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--round", "1", "metre", "foot"};
    QTest::newRow("--data without a file") << QStringList{"--data"};
    QTest::newRow("--batch with values") << QStringList{"--batch", "1", "metre", "foot"};
    QTest::newRow("- with units") << QStringList{"-", "metre", "foot"};
    QTest::newRow("--search without text") << QStringList{"--search"};
    QTest::newRow("--list with two") << QStringList{"--list", "1", "2"};
}

void TestConvert::usageErrors()
{
    QFETCH(QStringList, arguments);
    // The arguments go in as they are, for withData would add an option and the row "nothing"
    // would no longer be an empty command line.
    const Run run = runConvert(arguments);
    // BadLines has the value 1, which is also the status for a command line that cannot be
    // understood.
    QVERIFY2(run.finished && run.exitCode == BadLines, qPrintable(run.describe()));
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("mnsx-convert --help"), run.err.constData());
}

void TestConvert::helpAndVersion()
{
    const Run help = runConvert({"--help"});
    QVERIFY2(help.finished && help.exitCode == 0, qPrintable(help.describe()));
    // The text that is missing serves as the failure message, so it is plain which part of the
    // help went.
    for (const char* part : {"AMOUNT FROM TO", "--never-round", "--batch", "--list", "--search",
                             "--data FILE", "Exit status"})
        QVERIFY2(help.out.contains(part), part);
    const Run version = runConvert({"--version"});
    QCOMPARE(version.out, QByteArray("mnsx-convert 5.02\n"));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The class with
// Q_OBJECT is defined in this source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
