// The mnsx-dat tool as the build and a maintainer use it: compile, dump and check,
// their errors and exit statuses, and the promise that dump and compile undo each
// other byte for byte, for the standard catalogue and for any data file.

#include "standardcatalogue.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace mnsx::test;
using mnsx::Catalogue;

namespace {

// MNSX_DATA_FIXTURES has to be a string literal supplied by the build, because QStringLiteral
// accepts nothing else.
QString fixture(const QString& name)
{
    return QStringLiteral(MNSX_DATA_FIXTURES) + u'/' + name;
}

using ToolRun = ProgramRun;

// With outputFile, standard output goes there instead of a pipe; "-" closes it.
ToolRun runTool(const QStringList& args, const QString& outputFile = {}, int timeoutMs = 30000)
{
    return runProgram(toolPath(), args, outputFile, timeoutMs);
}

// WriteOnly truncates, so a file left by an earlier row is replaced as a whole. The QFile goes out
// of scope on return and closes the file, so the tool started next reads the finished content. A
// short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Data file bytes written field by field, as the format lays them out.
class DatBytes {
public:
    // Appends a 16-bit number, low byte first: 31 becomes 1F 00 and 256 becomes 00 01. It does not
    // check that as many items follow, which lets a test write a file that stops after its count.
    // Returning the object lets calls chain in file order.
    DatBytes& count(int n)
    {
        m_bytes.append(static_cast<char>(n & 0xFF));
        m_bytes.append(static_cast<char>((n >> 8) & 0xFF));
        return *this;
    }
    // Appends the length and then the raw bytes, with no terminator: "One" becomes 03 00 4F 6E 65,
    // and an empty text is just 00 00. The length goes through count(), so a text must stay below
    // 65536 bytes for its length to fit.
    DatBytes& text(const QByteArray& t)
    {
        count(static_cast<int>(t.size()));
        m_bytes.append(t);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Where two texts first part, for a failure message that points at the line.
QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Runs to the end of the longer text. value(i) gives an empty array past the end of a list, so
    // the shorter text is compared as if it went on with empty lines, and no index goes out of
    // range.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            // The two line texts go into one arg() call, which fills both places in a single pass.
            // With separate calls, a "%3" inside the first text would be taken for a place to
            // fill. Lines are reported counting from 1.
            return QStringLiteral("line %1: got '%2', expected '%3'")
                .arg(i + 1)
                .arg(QString::fromUtf8(a.value(i)), QString::fromUtf8(e.value(i)));
        }
    }
    return QStringLiteral("texts are equal");
}

} // namespace

// Qt Test runs the private slots in the order declared here, after initTestCase(). A slot whose
// name ends in _data fills the table for the slot of the same name without the ending, which then
// runs once for each row, so the two must agree on column names and types.
class TestMnsxDat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standardCatalogueDumpsToItsSource();
    void standardCatalogueChecksClean();
    void smallSourceCompilesAndRoundTrips();
    void everyByteSurvivesDumpAndCompile();
    void malformedSourceIsRejected_data();
    void malformedSourceIsRejected();
    void checkFindsUnreachableUnits();
    void checkReportsShares_data();
    void checkReportsShares();
    void plantedShareInTheStandardCatalogue_data();
    void plantedShareInTheStandardCatalogue();
    void commandLine_data();
    void commandLine();
    void failedReadsAndWritesEndWithStatus3_data();
    void failedReadsAndWritesEndWithStatus3();

private:
    // Shared by all tests and deleted with the object. Files stay between tests and between rows,
    // so a test that depends on a file being absent has to remove it first.
    QTemporaryDir m_dir;
};

void TestMnsxDat::initTestCase()
{
    // Keeps Qt's number formatting in this process the same whatever the machine's regional
    // settings are.
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_dir.isValid());
    // A failure in initTestCase() keeps the other tests from running, so a missing tool is
    // reported once, with its path, and not as a failure of each test.
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath() + " is missing"));
}

// The comparison is byte for byte, so catalogue.tsv has to be written exactly as dump writes it. A
// line that spells the same data in another way, such as an escape where dump writes the plain
// character, would compile to the same file and still fail here.
void TestMnsxDat::standardCatalogueDumpsToItsSource()
{
    const ToolRun run = runTool({"dump", standardDatPath()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QByteArray source = readAll(dataDir() + "/catalogue.tsv");
    // Without this check an empty source and an empty dump would count as equal.
    QVERIFY(!source.isEmpty());
    // On failure firstDifference() names the one line where the texts part, so the message does
    // not have to hold two whole catalogues.
    QVERIFY2(run.out == source, qPrintable(firstDifference(run.out, source)));
}

void TestMnsxDat::standardCatalogueChecksClean()
{
    const auto catalogue = loadStandardCatalogue();
    QVERIFY(catalogue);
    // The expected totals are counted from the loaded catalogue, so adding a category or a unit
    // needs no change to this test. Categories are numbered from 1.
    int total = 0;
    for (int c = 1; c <= catalogue->categoryCount(); ++c) {
        total += catalogue->listedUnitCount(c);
    }

    const ToolRun run = runTool({"check", standardDatPath(), dataDir() + "/exceptions.tsv"});
    QVERIFY2(run.exitCode == 0, run.out.constData());
    // The report goes to the test log even when the test passes; noquote() keeps its line breaks
    // readable instead of escaping them.
    qInfo().noquote() << run.out;
    QVERIFY(
        run.out.contains("categories: " + QByteArray::number(catalogue->categoryCount()) + "\n"));
    QVERIFY(run.out.contains("total units: " + QByteArray::number(total) + "\n"));
    QVERIFY(run.out.contains("unreachable units: none\n"));
    QVERIFY(run.out.contains("listed shares the data file does not have: none\n"));
    QVERIFY(run.out.contains("sharing problems: none\n"));
}

void TestMnsxDat::smallSourceCompilesAndRoundTrips()
{
    const QString first = m_dir.filePath("escapes.DAT");
    const ToolRun compiled = runTool({"compile", fixture("escapes.tsv"), first});
    QCOMPARE(compiled.exitCode, 0);
    // The fixture has two categories, so it has no category 7, the only one whose temperatures the
    // program converts. That is worth a warning on standard error, but the exit status stays 0 and
    // the file is written.
    QVERIFY2(compiled.err.contains("warning: no category 7"), compiled.err.constData());

    // The escapes and the Windows-1252 characters land in the file as bytes.
    const auto catalogue = loadCatalogueBytes(readAll(first));
    QVERIFY(catalogue);
    QCOMPARE(catalogue->categoryCount(), 2);
    QCOMPARE(catalogue->categoryName(1), std::string("&&Tools & Co"));
    // Factors are compared as text because the file keeps their spelling: "+4", ".5" and "1E-03"
    // must not come back as 4, 0.5 or 0.001. In the names, 80 and E9 are the Windows-1252 bytes
    // for the euro sign and é. A space or the end of the string has to follow each hex escape,
    // since a hex digit there would become part of it.
    const std::pair<std::string, std::string> units[] = {
        {"Tab\tinside", "1"},
        {" Leading and trailing ", "2.5"},
        {"Euro \x80 and \xE9", "1E-03"},
        {"Back\\slash", "+4"},
        {"Control \x01 and \x81 bytes", ".5"},
    };
    // Checked before the loop so that the loop asks for existing units only. Units count from 1
    // and the array from 0, so unit 1 is compared with units[0]. The accessors take the unit first
    // and the category second.
    QCOMPARE(catalogue->listedUnitCount(1), 5);
    for (int u = 1; u <= 5; ++u) {
        QCOMPARE(catalogue->unitName(u, 1), units[u - 1].first);
        QCOMPARE(catalogue->unitFactor(u, 1), units[u - 1].second);
    }
    // A category without units is kept, with its name and a count of 0.
    QCOMPARE(catalogue->categoryName(2), std::string("Empty"));
    QCOMPARE(catalogue->listedUnitCount(2), 0);

    // The dump writes every field in its one canonical form and compiles back to the
    // same bytes.
    const ToolRun dumped = runTool({"dump", first});
    QCOMPARE(dumped.exitCode, 0);
    QVERIFY(dumped.out.contains("\ncategory\t&&Tools & Co\n"));
    // Only the outer spaces become \x20, where they would be hard to see or easy to lose in an
    // editor; those between the words stay plain.
    QVERIFY(dumped.out.contains("\nunit\t\\x20Leading and trailing\\x20\t2.5\n"));
    // Windows-1252 assigns no character to 81, so the dump can show it only as an escape, as it
    // does the control byte 01.
    QVERIFY(dumped.out.contains("\nunit\tControl \\x01 and \\x81 bytes\t.5\n"));
    // The dump is UTF-8: the single byte 80 of the data file comes out as E2 82 AC, and E9 as C3
    // A9.
    QVERIFY(dumped.out.contains("\nunit\tEuro \xE2\x82\xAC and \xC3\xA9\t1E-03\n"));
    const QString source = m_dir.filePath("escapes.dump.tsv");
    QVERIFY(writeFile(source, dumped.out));
    const QString second = m_dir.filePath("escapes2.DAT");
    QCOMPARE(runTool({"compile", source, second}).exitCode, 0);
    QCOMPARE(readAll(second), readAll(first));
}

void TestMnsxDat::everyByteSurvivesDumpAndCompile()
{
    // All 256 byte values in one text. Its length is written as 00 01, so the high byte of a
    // length is exercised too.
    QByteArray allBytes;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        allBytes.append(static_cast<char>(b));
    }
    // The order is the category count, then for each category its name, its unit count and a name
    // and factor for each unit. Category 1 has two units, category 2 has an empty name and no
    // units, and category 3 is named with the backslash, tab, line feed and carriage return that
    // mean something in the text form. A count changed here needs the matching number of texts
    // after it.
    const QByteArray original = DatBytes()
                                    .count(3)
                                    .text(allBytes)
                                    .count(2)
                                    .text(allBytes)
                                    .text("1")
                                    .text(" x ")
                                    .text("2.5E+300")
                                    .text("")
                                    .count(0)
                                    .text("\\\t\n\r#")
                                    .count(1)
                                    .text("#unit")
                                    .text("1e-3")
                                    .bytes();
    const QString dat = m_dir.filePath("bytes.DAT");
    QVERIFY(writeFile(dat, original));

    const ToolRun dumped = runTool({"dump", dat});
    QCOMPARE(dumped.exitCode, 0);
    const QString source = m_dir.filePath("bytes.tsv");
    QVERIFY(writeFile(source, dumped.out));
    const QString again = m_dir.filePath("bytes2.DAT");
    const ToolRun compiled = runTool({"compile", source, again});
    QVERIFY2(compiled.exitCode == 0, compiled.err.constData());
    // Compared as spaced hex so that a failure shows readable byte values, control bytes included.
    QCOMPARE(readAll(again).toHex(' '), original.toHex(' '));
}

// Each row gives the source, the line the tool must blame, counted from 1 with the header line
// included, and the message that follows "error: ". A row uses either a fixture or generated
// bytes, and leaves the other empty.
void TestMnsxDat::malformedSourceIsRejected_data()
{
    QTest::addColumn<QString>("fixtureName");  // a file in fixtures/, or empty
    QTest::addColumn<QByteArray>("generated"); // the source itself, when too big for a file
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray none;
    QTest::newRow("factor 1E999 overflows") << "factor-overflow.tsv" << none << 4
                                            << "factor \"1E999\" lies beyond the range of a double";
    QTest::newRow("factor 0.000 reads as zero")
        << "factor-zero.tsv" << none << 4 << "factor \"0.000\" reads as zero";
    QTest::newRow("factor abc is no number")
        << "factor-not-number.tsv" << none << 4 << "factor \"abc\" is not a decimal number";
    QTest::newRow("factor 2.5 m has trailing text")
        << "factor-trailing-text.tsv" << none << 4
        << "factor \"2.5 m\" has \" m\" after the number";
    QTest::newRow("factor -3 is negative")
        << "factor-negative.tsv" << none << 4 << "factor \"-3\" is negative";
    QTest::newRow("blank unit name") << "blank-unit-name.tsv" << none << 4 << "a blank unit name";
    QTest::newRow("unit before any category")
        << "unit-before-category.tsv" << none << 2 << "a unit before the first category line";
    QTest::newRow("kind units is unknown")
        << "unknown-kind.tsv" << none << 3 << "unknown kind \"units\"";
    QTest::newRow("unit line with 4 fields")
        << "field-count.tsv" << none << 3
        << "a unit line has 3 fields (unit, name, factor), this one 4";
    QTest::newRow("escape \\q is unknown")
        << "bad-escape.tsv" << none << 3 << "the unit name: unknown escape \\q";
    // The message quotes the name itself, so the expected text holds the omega, and the test
    // decodes the tool's error output as UTF-8 before it searches.
    QTest::newRow("omega has no Windows-1252 form")
        << "not-windows1252.tsv" << none << 3
        << "the unit name: \"Ohm \u03A9 metre\" holds a character that Windows-1252 "
           "cannot hold";
    QTest::newRow("CR LF line ends") << "crlf.tsv" << none << 1 << "carriage return in the line";
    QTest::newRow("header line missing")
        << "missing-header.tsv" << none << 2 << "expected the header line";
    QTest::newRow("Temp as category 2")
        << "temperature-not-seventh.tsv" << none << 4
        << "a temperature category as category 2: the program converts temperatures in "
           "category 7 only";
    QTest::newRow("Kelvin second in Temperature")
        << "temperature-scale-order.tsv" << none << 16
        << "unit 2 of the Temperature category must be fahrenheit";

    QByteArray header = "kind\tname\tfactor\n";
    // A copy that detaches at the first append, so header stays a single line for the two rows
    // built from it further down.
    QByteArray categories = header;
    for (int c = 1; c <= 31; ++c) {
        categories += "category\tC" + QByteArray::number(c) + "\n";
    }
    QTest::newRow("31 categories")
        << "" << categories << 32 << "a 31st category: the data file holds at most 30 categories";
    QByteArray units = header + "category\tMany\n";
    for (int u = 1; u <= 151; ++u) {
        units += "unit\tU" + QByteArray::number(u) + "\t1\n";
    }
    QTest::newRow("151 units") << "" << units << 153
                               << "a 151st unit in category 1: the data file holds at most 150";
    // One byte more than the 32767 that the message gives as the limit, so the row tests the limit
    // itself.
    QTest::newRow("32768-byte name") << "" << header + "category\t" + QByteArray(32768, 'x') + "\n"
                                     << 2
                                     << "the category name is 32768 bytes long; the data file "
                                        "holds at most 32767";
}

void TestMnsxDat::malformedSourceIsRejected()
{
    QFETCH(QString, fixtureName);
    QFETCH(QByteArray, generated);
    QFETCH(int, line);
    QFETCH(QString, message);

    QString source = fixtureName.isEmpty() ? QString() : fixture(fixtureName);
    if (source.isEmpty()) {
        source = m_dir.filePath("generated.tsv");
        QVERIFY(writeFile(source, generated));
    }
    const QString out = m_dir.filePath("rejected.DAT");
    // The name is the same for all rows, so a file left from before would make the last check fail
    // although this run wrote nothing.
    QFile::remove(out);
    const ToolRun run = runTool({"compile", source, out});
    QCOMPARE(run.exitCode, 4);
    // The tool names the source by the path it was given, so source must be the very string passed
    // to it. For the zero factor the text ends in factor-zero.tsv:4: error: factor "0.000" reads
    // as zero.
    const QString expected = QStringLiteral("%1:%2: error: %3").arg(source).arg(line).arg(message);
    QVERIFY2(QString::fromUtf8(run.err).contains(expected),
             qPrintable("expected: " + expected + "\ngot: " + QString::fromUtf8(run.err)));
    QVERIFY2(!QFile::exists(out), "nothing is written from a malformed source");
}

void TestMnsxDat::checkFindsUnreachableUnits()
{
    // Built from bytes because compile rejects a blank unit name, so no source text could produce
    // this file. Category 2 stores a count of 3, but its second name is two spaces.
    const QByteArray bytes = DatBytes()
                                 .count(2)
                                 .text("Fine")
                                 .count(1)
                                 .text("One")
                                 .text("1")
                                 .text("Mixed")
                                 .count(3)
                                 .text("One")
                                 .text("1")
                                 .text("  ")
                                 .text("2")
                                 .text("Three")
                                 .text("3")
                                 .bytes();
    const QString dat = m_dir.filePath("unreachable.DAT");
    QVERIFY(writeFile(dat, bytes));
    const ToolRun run = runTool({"check", dat});
    // Status 1 means that the file could be read and the check found problems in it; a file that
    // breaks the format ends with 4.
    QCOMPARE(run.exitCode, 1);
    // The stored count is 3, yet only the unit before the blank name is counted. With the one unit
    // of "Fine" that makes the total of 2. The blank unit and the one after it are both reported,
    // each with its own reason.
    QVERIFY2(run.out.contains("  2 \"Mixed\": 1 units\n"), run.out.constData());
    QVERIFY(run.out.contains("total units: 2\n"));
    QVERIFY(
        run.out.contains("unreachable units:\n"
                         "  category 2, unit 2 \"\\x20\\x20\": a blank name, which ends the list\n"
                         "  category 2, unit 3 \"Three\": after the blank name at unit 2\n"));
}

// A symbol in two categories and two units of one category with the same factor: each
// is an error until the exceptions file lists exactly that share, and a listed share
// the data file does not have is an error too.
void TestMnsxDat::checkReportsShares_data()
{
    QTest::addColumn<QString>("exceptions"); // a file in fixtures/, or empty for none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArrayList>("lines");

    // The numbers are category:unit, both from 1, so 1:3 is the third unit of category 1. The
    // symbol is the text in square brackets in the unit name.
    const QByteArray symbol = "  \"pt\": 1:3 \"Point [pt]\", 2:2 \"Pint [pt]\"";
    // Sharing a factor does not depend on symbols: the second unit here has none.
    const QByteArray factor = "  1:2 \"Centimetre [cm]\", 1:4 \"Hundredth of a metre\"";
    QTest::newRow("nothing listed: both shares are errors")
        << "" << 1
        << QByteArrayList{symbol + ": error: not listed\n", factor + ": error: not listed\n",
                          "sharing problems: 2\n"};
    QTest::newRow("both listed with their reasons")
        << "shares-listed.tsv" << 0
        << QByteArrayList{symbol + ": listed\n", factor + ": listed\n",
                          "listed shares the data file does not have: none\n",
                          "sharing problems: none\n"};
    QTest::newRow("a wrong set and a share the file lacks")
        << "shares-stale.tsv" << 1
        << QByteArrayList{
               symbol + ": listed\n", factor + ": error: not listed\n",
               "  line 3: symbol \"m\" in \"&Length\", \"&Volume\": error: no such share\n",
               "  line 4: \"&Length\": \"Centimetre [cm]\", \"Metre [m]\": error: no such "
               "share\n",
               "sharing problems: 3\n"};
}

void TestMnsxDat::checkReportsShares()
{
    QFETCH(QString, exceptions);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, lines);

    const QString dat = m_dir.filePath("shares.DAT");
    // compile accepts a source with shared symbols and factors; only check reports them.
    QCOMPARE(runTool({"compile", fixture("shares.tsv"), dat}).exitCode, 0);
    QStringList args{"check", dat};
    if (!exceptions.isEmpty()) {
        args << fixture(exceptions);
    }
    const ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    // Each line has to appear somewhere in the report; their order is not tested.
    for (const QByteArray& line : lines) {
        QVERIFY2(run.out.contains(line), qPrintable("missing: " + line + "\nin:\n" + run.out));
    }
}

// The standard catalogue with one share planted: its own exceptions do not cover it.
void TestMnsxDat::plantedShareInTheStandardCatalogue_data()
{
    // The line is appended to the end of the source, where it belongs to whichever category comes
    // last, so the rows do not depend on that category's name or number.
    QTest::addColumn<QByteArray>("unitLine"); // added to the last category
    QTest::addColumn<QByteArray>("reported");
    // The expected text stops after the comma because the planted unit's position changes as the
    // catalogue grows. The factor 7 must not occur already in the last category, or a shared
    // factor would be reported as a second problem.
    QTest::newRow("the litre's symbol in another category")
        << QByteArray("unit\tPlanted litre [L]\t7\n") << QByteArray("  \"L\": 3:1 \"Litre [L]\", ");
    // The planted name has no symbol in brackets, so the factor 1 is all that it can share.
    QTest::newRow("the reference unit's factor again")
        << QByteArray("unit\tPlanted reference\t1\n")
        << QByteArray("\"Planted reference\": error: not listed\n");
}

void TestMnsxDat::plantedShareInTheStandardCatalogue()
{
    QFETCH(QByteArray, unitLine);
    QFETCH(QByteArray, reported);
    const QString source = m_dir.filePath("planted.tsv");
    QVERIFY(writeFile(source, readAll(dataDir() + "/catalogue.tsv") + unitLine));
    const QString dat = m_dir.filePath("planted.DAT");
    QCOMPARE(runTool({"compile", source, dat}).exitCode, 0);
    const ToolRun run = runTool({"check", dat, dataDir() + "/exceptions.tsv"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(reported), run.out.constData());
    // Exactly one problem also shows that the exceptions still cover the other shares of the
    // catalogue.
    QVERIFY(run.out.contains("sharing problems: 1\n"));
}

void TestMnsxDat::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    // The rows fix what each status means: 0 for success, 2 for a wrong command line, 3 for a file
    // that cannot be read or written, and 4 for a file whose content is refused. Status 1 is left
    // to check, for problems found in a readable file.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output"); // stdout and stderr together

    const QString refused = m_dir.filePath("refused.DAT");
    // Just the two bytes 1F 00. The count alone must be enough for the refusal, since no category
    // follows it.
    QVERIFY(writeFile(refused, DatBytes().count(31).bytes()));
    // Only a path: nothing may create this file, or the rows built on it would no longer test a
    // missing one.
    const QString missing = m_dir.filePath("missing.DAT");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Exit status:");
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray("a command is needed");
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << 2 << QByteArray("unknown command 'frobnicate'");
    QTest::newRow("compile without OUT.DAT")
        << QStringList{"compile", fixture("escapes.tsv")} << 2 << QByteArray("compile takes");
    QTest::newRow("dump of a missing file")
        << QStringList{"dump", missing} << 3 << QByteArray("is missing");
    QTest::newRow("compile of a missing source")
        << QStringList{"compile", missing + ".tsv", m_dir.filePath("x.DAT")} << 3
        << QByteArray("cannot open");
    // The source is valid, so the failure can come only from writing the output.
    QTest::newRow("compile into a missing folder")
        << QStringList{"compile", fixture("escapes.tsv"), m_dir.filePath("no/such/x.DAT")} << 3
        << QByteArray("cannot write");
    QTest::newRow("dump of a file with 31 categories")
        << QStringList{"dump", refused} << 4 << QByteArray("31 categories");
    QTest::newRow("check of a file with 31 categories")
        << QStringList{"check", refused} << 4 << QByteArray("31 categories");
    QTest::newRow("check with an exceptions line of unknown kind")
        << QStringList{"check", standardDatPath(), fixture("shares-malformed.tsv")} << 4
        << QByteArray("shares-malformed.tsv:3: error: unknown kind \"share\"");
    QTest::newRow("check with an exceptions line without a reason")
        << QStringList{"check", standardDatPath(), fixture("shares-malformed.tsv")} << 4
        << QByteArray("shares-malformed.tsv:4: error: no reason given");
    QTest::newRow("check with a missing exceptions file")
        << QStringList{"check", standardDatPath(), missing + ".tsv"} << 3
        << QByteArray("cannot open");
    QTest::newRow("check with two exceptions files")
        << QStringList{"check", standardDatPath(), fixture("shares-listed.tsv"),
                       fixture("shares-listed.tsv")}
        << 2 << QByteArray("check takes IN.DAT and optionally EXCEPTIONS");
}

void TestMnsxDat::failedReadsAndWritesEndWithStatus3_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QByteArray>("said");

    // Read as streams, a FIFO waited for a writer for ever and /dev/zero filled memory;
    // a folder read as an empty file.
    const QString fifo = m_dir.filePath("fifo.DAT");
    // mkfifo() fails if the name exists, so a leftover is removed first. The link to /dev/zero
    // below needs the same.
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = m_dir.filePath("zero.DAT");
    QFile::remove(zero);
    // The path is a link in an ordinary folder, so the tool has to judge the file that the link
    // leads to.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString standard = QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT");
    const QByteArray notRegular = "is not a regular file";
    // The end of the text is the system's own message for the error, so it shows that the cause of
    // the failed write reaches the user.
    const QByteArray full = "mnsx-dat: cannot write standard output: No space left on device";

    QTest::newRow("dump of a FIFO") << QStringList{"dump", fifo} << QString() << notRegular;
    QTest::newRow("check of a link to /dev/zero")
        << QStringList{"check", zero} << QString() << notRegular;
    QTest::newRow("dump of a folder")
        << QStringList{"dump", m_dir.path()} << QString() << notRegular;
    QTest::newRow("compile from a folder")
        << QStringList{"compile", m_dir.path(), m_dir.filePath("x.DAT")} << QString()
        << QByteArray("cannot read " + QFile::encodeName(m_dir.path()) + ": Is a directory");
    // /dev/full opens normally and fails on writing with "no space left", so the error appears
    // only if the tool checks its writes. Output as short as the help text may sit in a buffer
    // until the end, so the final flush has to be checked too.
    QTest::newRow("dump to a full disk") << QStringList{"dump", standard} << "/dev/full" << full;
    QTest::newRow("check to a full disk") << QStringList{"check", standard} << "/dev/full" << full;
    QTest::newRow("--help to a full disk") << QStringList{"--help"} << "/dev/full" << full;
    // The data file must not take the closed stream's place.
    QTest::newRow("dump with standard output closed")
        << QStringList{"dump", standard} << "-"
        << QByteArray("mnsx-dat: cannot write standard output: Bad file descriptor");
}

void TestMnsxDat::failedReadsAndWritesEndWithStatus3()
{
    QFETCH(QStringList, args);
    QFETCH(QString, outputFile);
    QFETCH(QByteArray, said);
    // Short: a tool that reads /dev/zero as a stream fills memory at gigabytes a second.
    const ToolRun run = runTool(args, outputFile, 5000);
    QCOMPARE(run.exitCode, 3);
    // Only standard error is searched, because in several rows standard output is the very stream
    // that fails.
    QVERIFY2(run.err.contains(said), run.err.constData());
}

void TestMnsxDat::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);

    const ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    // Both streams are joined, so a row does not have to say which of them carries its text.
    QVERIFY2((run.out + run.err).contains(output), (run.out + run.err).constData());
}

// Provides main() with a QCoreApplication, so the test needs no display. The .moc include below is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMnsxDat)
#include "tst_mnsxdat.moc"
