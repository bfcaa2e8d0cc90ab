/*
 * Checks the path from catalogue bytes to filled tables and placed buttons, and back to bytes
 * through the writer. Most cases load the same bytes twice, from a file and from memory, into a
 * Catalogue and a FakeButtonHost that records each call as a text event, then compare the tables
 * as readable lines. Other cases feed damaged counts and lengths, names too wide for the layout,
 * and paths that are missing or are not regular files. Loads that might hang or read without end
 * run in a child process, which hands its result back as a string.
 */
#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogueloader.h"
#include "fakebuttonhost.h"
#include "hexfixture.h"
#include "support/bytes.h"
#include "support/datafile.h"
#include "support/forkedcall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using mnsx::ButtonColumns;
using mnsx::Catalogue;
using mnsx::LoadStatus;
using mnsx::test::asBytes;
using mnsx::test::DatWriter;
using mnsx::test::FakeButtonHost;
using mnsx::test::hexFixture;

namespace {

// Passing the size keeps NUL bytes, and Latin-1 maps each byte to one character, so no byte is
// lost or merged. The quotes make leading and trailing blanks visible in a failure message.
QString quoted(const std::string& text)
{
    return "'" + QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())) + "'";
}

// Each loaded category as one line: its name, then its units up to the first cell that
// loading left alone (single-blank name, empty factor).
QStringList describe(const Catalogue& catalogue)
{
    QStringList lines;
    // The stored count can be negative, as after a file starting with FF FF; the loop then does
    // not run and the result is empty.
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        QString line = quoted(catalogue.categoryName(c));
        for (int u = 1; u <= Catalogue::MaxUnits; ++u) {
            // Both conditions are needed. A blank name with a factor was loaded and must be shown,
            // and an empty name differs from the single blank of an untouched cell, so it prints
            // as ''=''.
            if (catalogue.unitName(u, c) == " " && catalogue.unitFactor(u, c).empty()) {
                break;
            }
            line +=
                " " + quoted(catalogue.unitName(u, c)) + "=" + quoted(catalogue.unitFactor(u, c));
        }
        lines << line;
    }
    return lines;
}

// Complements describe(), which goes on past blank names: for blanks.hex it shows three units in
// category 1, while the listed count is 1.
QList<int> listedCounts(const Catalogue& catalogue)
{
    QList<int> counts;
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        counts << catalogue.listedUnitCount(c);
    }
    return counts;
}

// A realistic full catalogue: 30 categories of 150 units.
QByteArray fullFile()
{
    DatWriter file;
    file.number(Catalogue::MaxCategories);
    for (int c = 1; c <= Catalogue::MaxCategories; ++c) {
        file.text("Category " + std::to_string(c)).number(Catalogue::MaxUnits);
        for (int u = 1; u <= Catalogue::MaxUnits; ++u) {
            // Each text depends on both numbers, so a unit stored in the wrong cell is noticed.
            // Unit 3 of category 1 gets the factor "3.1E-3".
            file.text("Unit " + std::to_string(u) + " of " + std::to_string(c))
                .text(std::to_string(u) + "." + std::to_string(c) + "E-3");
        }
    }
    return file.bytes();
}

// Keeps together what a load leaves behind: the tables, the recorded host events and the status.
// The status has no initializer here; loadFile() and readBytes() assign it before they return.
struct Loaded {
    std::unique_ptr<Catalogue> catalogue = std::make_unique<Catalogue>();
    FakeButtonHost host;
    LoadStatus status;
};

// Loads through the file system, so opening, creating and rejecting the path are covered as well
// as the parsing.
std::unique_ptr<Loaded> loadFile(const QString& path)
{
    auto loaded = std::make_unique<Loaded>();
    // The columns refer to the host inside loaded and live only for this call. The events remain
    // readable afterwards because they belong to the host.
    ButtonColumns columns(loaded->host);
    loaded->status = mnsx::loadCatalogue(path.toStdString(), *loaded->catalogue, columns.placing());
    return loaded;
}

// Parses bytes without touching the disk. The last argument takes the place of the path in error
// messages, which is why the fatal cases look for "the test".
std::unique_ptr<Loaded> readBytes(const QByteArray& bytes)
{
    auto loaded = std::make_unique<Loaded>();
    ButtonColumns columns(loaded->host);
    loaded->status =
        mnsx::readCatalogue(asBytes(bytes), *loaded->catalogue, columns.placing(), "the test");
    return loaded;
}

} // namespace

class TestCatalogueLoader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call reuses the same path, so a test must finish with one file before it writes the
    // next. Truncating removes the tail of a longer file left by an earlier row.
    QString writeDat(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath("MNSX.DAT");
        QFile file(path);
        // A short write counts as a failure too. It ends in qFatal because QVERIFY returns without
        // a value, which a function returning QString cannot do.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_dir.isValid());
    }

    void loadsFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("categoryCount");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QList<int>>("listed");

        // Each row gives the stored category count, the lines expected from describe() and the
        // listed counts, one per category.
        QTest::newRow("distance.hex: one category, two units")
            << "distance.hex" << 1 << QStringList{"'Distance' 'Metre'='1' 'Centimetre'='100'"}
            << QList<int>{2};
        QTest::newRow("empty-count.hex: 00 00 loads no category")
            << "empty-count.hex" << 0 << QStringList() << QList<int>();
        // The count is a signed 16-bit number, so FF FF is -1. The load succeeds and the -1 itself
        // stays in the catalogue.
        QTest::newRow("negative-count.hex: FF FF loads no category")
            << "negative-count.hex" << -1 << QStringList() << QList<int>();
        // Bytes missing at the end read as zero. The half that is present still gives a count of
        // 2, and both units get zero-length texts. Their empty names are blank, so the listed
        // count is 0.
        QTest::newRow("cut-in-count.hex: half a unit count, units read as empty")
            << "cut-in-count.hex" << 1 << QStringList{"'Distance' ''='' ''=''"} << QList<int>{0};
        // The first unit keeps its name and gets an empty factor. The second is read wholly past
        // the end, and its empty name stops the list at 1.
        QTest::newRow("cut-in-length.hex: half a factor length")
            << "cut-in-length.hex" << 1 << QStringList{"'Distance' 'Metre'='' ''=''"}
            << QList<int>{1};
        // The unit count after the shortened name is also past the end, so it reads as 0 and the
        // category has no units.
        QTest::newRow("cut-in-text.hex: a name cut short keeps its bytes")
            << "cut-in-text.hex" << 1 << QStringList{"'Dist'"} << QList<int>{0};
        QTest::newRow("cut-after-count.hex: 30 categories from a 2-byte file")
            << "cut-after-count.hex" << 30 << QStringList(30, "''") << QList<int>(30, 0);
        QTest::newRow("trailing-bytes.hex: bytes after the last record are not read")
            << "trailing-bytes.hex" << 1 << QStringList{"'Area' 'Square Mile'='1'"}
            << QList<int>{1};
        // The second unit's name is two blanks, so the listed count stops at 1, yet that unit and
        // Mile after it are stored. Category 2 has an empty name and still keeps its number.
        QTest::newRow("blanks.hex: blanks kept, blank name ends the list")
            << "blanks.hex" << 3
            << QStringList{"' Distance ' ' Metre '=' 1 ' '  '='2' 'Mile'='3'", "''", "'Time'"}
            << QList<int>{1, 0, 0};
    }

    void loadsFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(int, categoryCount);
        QFETCH(QStringList, categories);
        QFETCH(QList<int>, listed);
        const QByteArray bytes = hexFixture(fixture);
        const QString path = writeDat(bytes);

        const auto fromDisk = loadFile(path);
        const auto fromMemory = readBytes(bytes);
        // One set of expectations serves both ways in, so the disk path and the in-memory path
        // cannot drift apart unnoticed.
        for (const Loaded* loaded : {fromDisk.get(), fromMemory.get()}) {
            QVERIFY2(loaded->status.ok, loaded->status.message.c_str());
            QCOMPARE(int(loaded->catalogue->categoryCount()), categoryCount);
            QCOMPARE(describe(*loaded->catalogue), categories);
            QCOMPARE(listedCounts(*loaded->catalogue), listed);
            // Nothing past the declared categories was filled.
            const int first = std::max(categoryCount, 0) + 1;
            // For a count of -1 the first untouched category is max(-1, 0) + 1 = 1, so the whole
            // table is checked.
            for (int c = first; c <= Catalogue::MaxCategories; ++c) {
                QCOMPARE(mnsx::test::bytes(loaded->catalogue->categoryName(c)), QByteArray());
                QCOMPARE(mnsx::test::bytes(loaded->catalogue->unitName(1, c)), QByteArray(" "));
            }
        }
        QCOMPARE(fromDisk->host.events, fromMemory->host.events);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes); // read only, never written
    }

    void theFortyOneByteExampleReadsAndWritesByteForByte()
    {
        // Counts and lengths are two bytes, low byte first: 0A00 is 10, the length of
        // "Centimetre". The size adds up as 2 for the category count, 2 + 8 for the name, 2 for
        // the unit count, 2 + 5 and 2 + 1 for Metre, and 2 + 10 and 2 + 3 for Centimetre, which
        // makes 41.
        const QByteArray example =
            QByteArray::fromHex("0100 0800 44697374616E6365 0200 0500 4D65747265 0100 31"
                                " 0A00 43656E74696D65747265 0300 313030");
        QCOMPARE(example.size(), 41);
        QCOMPARE(hexFixture("distance.hex"), example);

        const auto loaded = readBytes(example);
        QVERIFY(loaded->status.ok);
        QCOMPARE(mnsx::test::bytes(mnsx::writeCatalogue(*loaded->catalogue)), example);

        // The same bytes must come from a catalogue filled by hand, so the writer depends on the
        // tables alone and not on a previous load.
        auto built = std::make_unique<Catalogue>();
        built->setCategoryCount(1);
        built->setCategoryName(1, "Distance");
        built->setUnit(1, 1, "Metre", "1");
        built->setUnit(2, 1, "Centimetre", "100");
        QCOMPARE(mnsx::test::bytes(mnsx::writeCatalogue(*built)), example);
    }

    void fatalErrorsNameTheFileAndStoreNothingPastTheFault_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("messageParts");
        QTest::addColumn<QStringList>("categories"); // what stands in the tables after

        // The limit is checked before the count is stored, so the catalogue still has no
        // categories and describe() returns nothing.
        QTest::newRow("too-many-categories.hex: 31 categories")
            << hexFixture("too-many-categories.hex") << QStringList{"31 categories", "30"}
            << QStringList();
        // The name of category 2 is stored before its unit count is rejected, so 'Area' stands
        // there without units.
        QTest::newRow("too-many-units.hex: 151 units in category 2")
            << hexFixture("too-many-units.hex") << QStringList{"151 units", "category 2"}
            << QStringList{"'Distance' 'Metre'='1'", "'Area'"};
        // A unit is stored only once both its texts are read. The one with the bad factor length
        // therefore leaves its cell untouched, and the line ends after Metre.
        QTest::newRow("negative-length.hex: factor length FF FF")
            << hexFixture("negative-length.hex") << QStringList{"negative", "category 1"}
            << QStringList{"'Distance' 'Metre'='1'"};
        // The count of 2 is already stored when the second name fails, so describe() still prints
        // a line for category 2, with the empty name of an untouched cell.
        QTest::newRow("name length 80 00 is -32768")
            << DatWriter().number(2).text("Area").number(0).number(-32768).bytes()
            << QStringList{"negative", "category 2"} << QStringList{"'Area'", "''"};
        QTest::newRow("32767 categories") << DatWriter().number(32767).bytes()
                                          << QStringList{"32767 categories"} << QStringList();
    }

    void fatalErrorsNameTheFileAndStoreNothingPastTheFault()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messageParts);
        QFETCH(QStringList, categories);
        const QString path = writeDat(bytes);
        const auto fromDisk = loadFile(path);
        QVERIFY(!fromDisk->status.ok);
        const QString message = QString::fromStdString(fromDisk->status.message);
        QVERIFY2(message.contains(path), qPrintable(message));
        for (const QString& part : messageParts) {
            QVERIFY2(message.contains(part), qPrintable(message));
        }
        // The count itself was stored only when it fits; describe() shows what got in.
        QCOMPARE(describe(*fromDisk->catalogue), categories);
        // In none of the rows does a unit of category 2 get stored, whether the fault comes before
        // that category or inside it.
        QCOMPARE(mnsx::test::bytes(fromDisk->catalogue->unitName(1, 2)), QByteArray(" "));

        const auto fromMemory = readBytes(bytes);
        QVERIFY(!fromMemory->status.ok);
        QVERIFY(QString::fromStdString(fromMemory->status.message).contains("the test"));
        QCOMPARE(describe(*fromMemory->catalogue), categories);
    }

    void namesTooWideForTheButtonsAreFatal_data()
    {
        QTest::addColumn<int>("categoryCount");
        QTest::addColumn<int>("wideCategory");
        QTest::addColumn<int>("measure");
        QTest::addColumn<QString>("named");
        // Other names measure 100 twips a byte ("Cn " is 300 or 400).
        QTest::newRow("a measure of 40000") << 2 << 1 << 40000 << "category 1";
        // Columns hold four buttons and are placed when full. Column 1 starts at 120 and is 300
        // wide, so column 2 starts at 420; with category 6 at 32500 it would end at 32920. The
        // message names category 8, the one that completes the column, not the wide one.
        QTest::newRow("column 2 ends past 32767 at category 8") << 8 << 6 << 32500 << "category 8";
        // Category 5 is alone in column 2, which is placed after the last record: 420 + 32700 =
        // 33120, again past 32767.
        QTest::newRow("partial last column past 32767") << 5 << 5 << 32700 << "category 5";
    }

    void namesTooWideForTheButtonsAreFatal()
    {
        QFETCH(int, categoryCount);
        QFETCH(int, wideCategory);
        QFETCH(int, measure);
        QFETCH(QString, named);
        DatWriter file;
        file.number(categoryCount);
        for (int c = 1; c <= categoryCount; ++c) {
            file.text("C" + std::to_string(c)).number(0);
        }
        const QString path = writeDat(file.bytes());
        auto catalogue = std::make_unique<Catalogue>();
        FakeButtonHost host;
        // The key ends in a blank because the loader measures each caption with one blank added.
        // Without it the fake would fall back to its normal width and nothing would be too wide.
        host.widths["C" + std::to_string(wideCategory) + " "] = measure;
        ButtonColumns columns(host);
        const LoadStatus status =
            mnsx::loadCatalogue(path.toStdString(), *catalogue, columns.placing());
        QVERIFY(!status.ok);
        const QString message = QString::fromStdString(status.message);
        QVERIFY2(message.contains("too wide") && message.contains(named) && message.contains(path),
                 qPrintable(message));
    }

    void aMissingFileIsCreatedEmpty()
    {
        // A fresh folder is needed, since m_dir may still hold a MNSX.DAT from an earlier test.
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.DAT");
        const auto loaded = loadFile(path);
        QVERIFY2(loaded->status.ok, loaded->status.message.c_str());
        QCOMPARE(int(loaded->catalogue->categoryCount()), 0);
        // With no categories the host is not called at all: nothing is captioned, measured or
        // placed.
        QVERIFY(loaded->host.events.isEmpty());
        QFileInfo created(path);
        QVERIFY(created.exists() && created.isFile());
        QCOMPARE(created.size(), 0);
    }

    // Running as root ignores folder permissions, so a missing folder stands for a
    // place where the file cannot be made.
    void aFileThatCannotBeCreatedOrOpenedIsFatal_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("reason");
        QTest::newRow("in a missing folder") << "missing/MNSX.DAT"
                                             << "cannot be created";
        QTest::newRow("a folder named MNSX.DAT") << "folder/MNSX.DAT"
                                                 << "cannot be opened";
    }

    void aFileThatCannotBeCreatedOrOpenedIsFatal()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Makes a folder whose own name is MNSX.DAT, so the path exists but cannot be opened as a
        // file. The row with the missing folder simply ignores it.
        QVERIFY(QDir(dir.path()).mkpath("folder/MNSX.DAT"));
        const QString path = dir.filePath(relativePath);
        const auto loaded = loadFile(path);
        QVERIFY(!loaded->status.ok);
        const QString message = QString::fromStdString(loaded->status.message);
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        // Creating the missing file must not extend to creating its parent folder.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    // Only a regular file is a catalogue. The open never waits (a FIFO held it until a
    // writer came) and nothing is read from anything else (/dev/zero never ends). Each
    // load runs in a child process with a time limit and capped memory, so a hang or
    // an endless read fails the test instead of stalling it.
    void whatIsNotARegularFileIsFatal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a symbolic link to a FIFO") << "link to fifo";
        QTest::newRow("a symbolic link to /dev/zero") << "link to zero";
    }

    void whatIsNotARegularFileIsFatal()
    {
        QFETCH(QString, kind);
        // Without a cap, a loader that did read /dev/zero would go on taking memory, so only this
        // row is skipped; a FIFO can block but does not supply data.
        if (kind == "link to zero" && !mnsx::test::childMemoryCapped)
            QSKIP("no memory cap in this build: a loader that read on would eat the machine's");
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.DAT");
        // For the plain FIFO the node is the catalogue path itself. For the link rows it is a
        // separate name that the catalogue path will point to.
        const QString node = kind.startsWith("link") ? dir.filePath("node") : path;
        if (kind.endsWith("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0666), 0);
        if (kind == "link to zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (node != path) {
            // Reached only for the link to a FIFO: the link takes the catalogue's name and the
            // FIFO already exists as its target.
            QVERIFY(QFile::link(node, path));
        }

        const std::string file = path.toStdString();
        // The load happens in another process, so its objects are out of reach here and the
        // outcome has to travel as text. The memory cap is 1 << 30 bytes, or 1 GiB.
        const mnsx::test::ForkedResult result = mnsx::test::inChild(
            [&] {
                const auto loaded = loadFile(path);
                return (loaded->status.ok ? "loaded: " : "fatal: ") + loaded->status.message +
                       " events: " + std::to_string(loaded->host.events.size());
            },
            5000, rlim_t(1) << 30);
        QVERIFY2(result.finished, "the load did not finish in time, or ran out of memory");
        const QString output = QString::fromStdString(result.output);
        // Zero events show that the refusal came before any button was touched.
        QVERIFY2(output.startsWith("fatal: ") && output.contains(path) &&
                     output.contains("is not a regular file") && output.endsWith(" events: 0"),
                 qPrintable(output));
        struct stat info {};
        // lstat looks at the link itself and does not follow it. The check shows that the loader
        // did not replace the FIFO or the link with a regular file of its own.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(node == path ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
    }

    // The loader reads the fields the file declares and nothing after them: a file far
    // larger than its records (64 GiB of holes after them) loads at once in little
    // memory, directly or through a symbolic link.
    void aFileIsReadNoFurtherThanItsRecords_data()
    {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("the file itself") << false;
        QTest::newRow("through a symbolic link") << true;
    }

    void aFileIsReadNoFurtherThanItsRecords()
    {
        QFETCH(bool, throughALink);
        if (!mnsx::test::childMemoryCapped)
            QSKIP("no memory cap in this build: a loader that read on would eat the machine's");
        QTemporaryDir dir;
        // In the link case the data sits under another name, so the path being loaded is purely a
        // link.
        const QString real = dir.filePath(throughALink ? "catalogue.bin" : "MNSX.DAT");
        {
            // The file object lives in its own block so that it is flushed and closed before the
            // child opens the path.
            QFile file(real);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray records = hexFixture("distance.hex");
            QCOMPARE(file.write(records), records.size());
            // Growing the file leaves a hole that takes up hardly any disk space. The 64 is
            // widened to qint64 before the shift, because 64 << 30 does not fit in an int.
            if (!file.resize(qint64(64) << 30))
                QSKIP("this file system does not take a 64 GiB sparse file");
        }
        if (throughALink)
            QVERIFY(QFile::link(real, dir.filePath("MNSX.DAT")));
        const QString path = dir.filePath("MNSX.DAT");
        // The cap of 256 MiB is far below the file's 64 GiB, so reading the whole file into memory
        // would fail the load.
        const mnsx::test::ForkedResult result = mnsx::test::inChild(
            [&] {
                const auto loaded = loadFile(path);
                // On success the child returns the described catalogue, on failure the message, so
                // a single comparison checks both the status and the contents.
                return loaded->status.ok ? describe(*loaded->catalogue).join("|").toStdString()
                                         : "fatal: " + loaded->status.message;
            },
            5000, rlim_t(256) << 20);
        QVERIFY2(result.finished, "the load did not finish in time, or ran out of memory");
        QCOMPARE(QString::fromStdString(result.output),
                 QString("'Distance' 'Metre'='1' 'Centimetre'='100'"));
    }

    void aFullCatalogueLoadsCompletely()
    {
        const QByteArray bytes = fullFile();
        const auto loaded = loadFile(writeDat(bytes));
        QVERIFY2(loaded->status.ok, loaded->status.message.c_str());
        const Catalogue& catalogue = *loaded->catalogue;
        QCOMPARE(int(catalogue.categoryCount()), 30);
        for (int c = 1; c <= 30; ++c) {
            QCOMPARE(mnsx::test::bytes(catalogue.categoryName(c)),
                     mnsx::test::bytes("Category " + std::to_string(c)));
            QCOMPARE(catalogue.listedUnitCount(c), 150);
            for (int u = 1; u <= 150; ++u) {
                QCOMPARE(
                    mnsx::test::bytes(catalogue.unitName(u, c)),
                    mnsx::test::bytes("Unit " + std::to_string(u) + " of " + std::to_string(c)));
                QCOMPARE(mnsx::test::bytes(catalogue.unitFactor(u, c)),
                         mnsx::test::bytes(std::to_string(u) + "." + std::to_string(c) + "E-3"));
            }
        }
        // Of the 30 buttons placed, 14 are created during the load; the other 16 are used without
        // a create event.
        QCOMPARE(loaded->host.eventsStartingWith("create").size(), 14);
        // Category 30 is the second button of column 8, as 30 = 7 * 4 + 2. Its left edge is 120 +
        // 2 * 1100 + 5 * 1200 = 8320, and its top is one row of 240 below 5520, which gives 5760.
        QCOMPARE(loaded->host.eventsStartingWith("place").size(), 30);
        // Columns 1100, 1100 and then 1200 wide ("Category 10 " has 12 bytes) from 120.
        QCOMPARE(loaded->host.eventsStartingWith("place 30 "),
                 QStringList{"place 30 at 8320,5760 width 1200"});
        QCOMPARE(mnsx::test::bytes(mnsx::writeCatalogue(catalogue)), bytes);
    }

    void anyByteAndTheLongestTextSurvive()
    {
        // Covers the values that text handling tends to disturb, such as NUL, line ends and bytes
        // above 127.
        std::string everyByte;
        for (int b = 0; b <= 255; ++b) {
            everyByte += static_cast<char>(b);
        }
        // 32767 is the largest length a signed 16-bit field can hold; one more would read back as
        // negative.
        const std::string longest(32767, '\xE9');
        const QByteArray bytes =
            DatWriter().number(1).text(everyByte).number(1).text(longest).text(everyByte).bytes();
        const auto loaded = readBytes(bytes);
        QVERIFY2(loaded->status.ok, loaded->status.message.c_str());
        QCOMPARE(mnsx::test::bytes(loaded->catalogue->categoryName(1)),
                 mnsx::test::bytes(everyByte));
        QCOMPARE(loaded->catalogue->unitName(1, 1).size(), std::size_t(32767));
        QCOMPARE(mnsx::test::bytes(loaded->catalogue->unitName(1, 1)), mnsx::test::bytes(longest));
        QCOMPARE(mnsx::test::bytes(loaded->catalogue->unitFactor(1, 1)),
                 mnsx::test::bytes(everyByte));
        QCOMPARE(mnsx::test::bytes(mnsx::writeCatalogue(*loaded->catalogue)), bytes);
    }

    // Captions and measures alternate category by category, and placing waits until the column is
    // complete. Each measured text is the caption plus one blank, so an empty caption is measured
    // as ' '. The widest, " Distance " with its extra blank, has 11 bytes and gives all three
    // buttons 1100.
    void theLoaderCaptionsMeasuresAndPlacesInFileOrder()
    {
        const auto loaded = loadFile(writeDat(hexFixture("blanks.hex")));
        QVERIFY(loaded->status.ok);
        const QStringList expected{
            "caption 1 ' Distance '",
            "measure ' Distance  '",
            "caption 2 ''",
            "measure ' '",
            "caption 3 'Time'",
            "measure 'Time '",
            "place 1 at 120,5520 width 1100",
            "place 2 at 120,5760 width 1100",
            "place 3 at 120,6000 width 1100",
        };
        QCOMPARE(loaded->host.events, expected);
    }

    // The loader's first step resets the unit names only; category names and factors
    // from an earlier load stay where the new file does not reach.
    void aSecondLoadResetsUnitNamesAndTheLayout()
    {
        auto catalogue = std::make_unique<Catalogue>();
        FakeButtonHost host;
        // Both loads share these columns, so any position or width kept from the first would show
        // in the second.
        ButtonColumns columns(host);
        QVERIFY(mnsx::readCatalogue(asBytes(fullFile()), *catalogue, columns.placing()).ok);
        // Dropping the events of the first load leaves only the second load's placements for the
        // check at the end.
        host.events.clear();
        QVERIFY(
            mnsx::readCatalogue(asBytes(hexFixture("distance.hex")), *catalogue, columns.placing())
                .ok);
        QCOMPARE(int(catalogue->categoryCount()), 1);
        QCOMPARE(mnsx::test::bytes(catalogue->categoryName(1)), QByteArray("Distance"));
        QCOMPARE(mnsx::test::bytes(catalogue->unitName(2, 1)), QByteArray("Centimetre"));
        QCOMPARE(mnsx::test::bytes(catalogue->unitFactor(2, 1)), QByteArray("100"));
        QCOMPARE(catalogue->listedUnitCount(1), 2);
        QCOMPARE(mnsx::test::bytes(catalogue->unitName(3, 1)), QByteArray(" "));
        QCOMPARE(mnsx::test::bytes(catalogue->unitName(1, 2)), QByteArray(" "));
        // The factor from the full file is still there although its unit name was reset. The two
        // are independent, so a factor alone does not show that a unit is loaded.
        QCOMPARE(mnsx::test::bytes(catalogue->unitFactor(3, 1)), QByteArray("3.1E-3"));
        QCOMPARE(mnsx::test::bytes(catalogue->categoryName(2)), QByteArray("Category 2"));
        // "Distance " has 9 bytes, hence 900. A width kept from the first load would give 1100,
        // and a position kept from it would not be back at 120,5520.
        QCOMPARE(host.eventsStartingWith("place"), QStringList{"place 1 at 120,5520 width 900"});
    }

    void writingKeepsUnitsAfterABlankNameAndCutsOverlongTexts()
    {
        const auto loaded = readBytes(hexFixture("blanks.hex"));
        QVERIFY(loaded->status.ok);
        const std::string written = mnsx::writeCatalogue(*loaded->catalogue);
        const auto reread = readBytes(mnsx::test::bytes(written));
        QVERIFY(reread->status.ok);
        // The rereading must also bring back the units after the blank name, which the listed
        // count alone would leave out.
        QCOMPARE(describe(*reread->catalogue), describe(*loaded->catalogue));

        auto catalogue = std::make_unique<Catalogue>();
        catalogue->setCategoryCount(1);
        // The length field cannot hold 40000, so the writer keeps the first 32767 bytes.
        catalogue->setUnit(1, 1, std::string(40000, 'x'), "1");
        catalogue->setUnit(3, 1, " ", "9"); // a blank name with a factor was filled
        // The unit count is 3, the last filled position, not the listed count. Position 2 was
        // never stored and is written as it reads, a single blank with an empty factor, which
        // keeps unit 3 in its place.
        const QByteArray expected = DatWriter()
                                        .number(1)
                                        .text("")
                                        .number(3)
                                        .text(std::string(32767, 'x'))
                                        .text("1")
                                        .text(" ")
                                        .text("")
                                        .text(" ")
                                        .text("9")
                                        .bytes();
        QCOMPARE(mnsx::test::bytes(mnsx::writeCatalogue(*catalogue)), expected);
    }
};

QTEST_APPLESS_MAIN(TestCatalogueLoader)
#include "tst_catalogueloader.moc"
