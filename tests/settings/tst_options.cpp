/*
 * Checks the loading and saving of the two rounding options in an INI file. Each test lays its
 * file down in a temporary folder of its own, calls loadOptions or saveOptions on it, and compares
 * both the options and the exact bytes. Expected files for the harder layouts come from the test
 * data folder. One test forks children and kills them in the middle of saving, to show that the
 * two options change together.
 */
#include "settings/options.h"
#include "settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using mnsx::RoundingOptions;
using mnsx::test::readFile;
using mnsx::test::writeAll;

// Lets the options travel through QVariant, which addColumn and QFETCH use to store and fetch a
// row's values.
Q_DECLARE_METATYPE(RoundingOptions)

namespace {

QByteArray fixture(const QString& name)
{
    // The macro has to be a string literal, as it is joined to the next one at compile time.
    return readFile(QStringLiteral(MNSX_TEST_DATA "/settings/") + name);
}

RoundingOptions options(bool autoRounding, bool neverRound)
{
    return RoundingOptions{autoRounding, neverRound};
}

} // namespace

namespace QTest {
// Gives QCOMPARE a readable text for a failure. QCOMPARE frees the result with delete[], which is
// why it is a copy made by qstrdup and not a pointer into the temporary QByteArray.
template <> char* toString(const RoundingOptions& options)
{
    return qstrdup(QByteArray("{autoRounding ") + (options.autoRounding ? "on" : "off") +
                   ", neverRound " + (options.neverRound ? "on" : "off") + "}");
}
} // namespace QTest

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void aMissingFileLeavesBothOff()
    {
        QTemporaryDir dir;
        QCOMPARE(mnsx::loadOptions(dir.filePath("MNSX.INI").toStdString()), options(false, false));
        QVERIFY(!QFile::exists(dir.filePath("MNSX.INI"))); // reading creates nothing
    }

    void readsStoredValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("checked");
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1 is non-zero") << QByteArray("1") << true;
        QTest::newRow("0.5 is non-zero") << QByteArray("0.5") << true;
        QTest::newRow("-0") << QByteArray("-0") << false;
        QTest::newRow("blanks inside - 1") << QByteArray("- 1") << true;
        QTest::newRow("&HFFFF") << QByteArray("&HFFFF") << true;
        QTest::newRow("a word reads as 0") << QByteArray("True") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        // Overflow counts as off, although the number written is far from zero.
        QTest::newRow("1E999 is beyond a double") << QByteArray("1E999") << false;
        // The tenth character is the only 1, so the cut leaves 000000000, which is 0. The next row
        // has its 1 in ninth place, just inside the limit.
        QTest::newRow("only 9 characters of 0000000001 are seen")
            << QByteArray("0000000001") << false;
        QTest::newRow("9 characters 000000001 are") << QByteArray("000000001") << true;
        // The length 3 is given because a plain construction would stop at the NUL. The literal is
        // split so that the 1 is not taken into the octal escape, which would make \01 of it.
        QTest::newRow("a NUL ends the value at 0") << QByteArray("0\0"
                                                                 "1",
                                                                 3)
                                                   << false;
    }

    void readsStoredValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, checked);
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        // Both keys get the value first, then NeverRound alone. The second file shows that a
        // missing AutoRounding reads as off and does not take its neighbour's value.
        writeAll(path, "[Options]\nAutoRounding=" + value + "\nNeverRound=" + value + "\n");
        QCOMPARE(mnsx::loadOptions(path.toStdString()), options(checked, checked));
        writeAll(path, "[Options]\nNeverRound=" + value + "\n");
        QCOMPARE(mnsx::loadOptions(path.toStdString()), options(false, checked));
    }

    void aFreshFileReadsExactly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        QVERIFY(mnsx::saveOptions(path.toStdString(), options(false, true)));
        QCOMPARE(readFile(path), QByteArray("[Options]\nAutoRounding=0\nNeverRound=-1\n"));
    }

    void savingRoundTrips_data()
    {
        QTest::addColumn<RoundingOptions>("saved");
        QTest::newRow("both off") << options(false, false);
        QTest::newRow("auto rounding on") << options(true, false);
        QTest::newRow("never round on") << options(false, true);
        QTest::newRow("both on") << options(true, true);
    }

    void savingRoundTrips()
    {
        QFETCH(RoundingOptions, saved);
        QTemporaryDir dir;
        const std::string path = dir.filePath("MNSX.INI").toStdString();
        // The opposite pair goes in first, so the second save has to change both values. The byte
        // comparison below then shows that the lines were replaced and not added a second time.
        QVERIFY(mnsx::saveOptions(path, options(!saved.autoRounding, !saved.neverRound)));
        QVERIFY(mnsx::saveOptions(path, saved));
        QCOMPARE(mnsx::loadOptions(path), saved);
        QCOMPARE(readFile(dir.filePath("MNSX.INI")),
                 QByteArray("[Options]\nAutoRounding=") + (saved.autoRounding ? "-1" : "0") +
                     "\nNeverRound=" + (saved.neverRound ? "-1" : "0") + "\n");
    }

    // Every other section, key, comment and blank line of a file survives byte for byte.
    void savingIntoExistingFiles_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<RoundingOptions>("loaded");
        QTest::addColumn<RoundingOptions>("saved");
        QTest::addColumn<QString>("after");
        QTest::newRow("other-sections.ini") << "other-sections.ini" << options(false, false)
                                            << options(true, true) << "other-sections.saved.ini";
        QTest::newRow("crlf.ini") << "crlf.ini" << options(false, true) << options(true, false)
                                  << "crlf.saved.ini";
        QTest::newRow("duplicated.ini") << "duplicated.ini" << options(true, false)
                                        << options(false, true) << "duplicated.saved.ini";
        // The pair loaded and the pair saved are the same here, so this case rests on the bytes of
        // the file.
        QTest::newRow("no-trailing-newline.ini")
            << "no-trailing-newline.ini" << options(false, false) << options(false, false)
            << "no-trailing-newline.saved.ini";
    }

    void savingIntoExistingFiles()
    {
        QFETCH(QString, before);
        QFETCH(RoundingOptions, loaded);
        QFETCH(RoundingOptions, saved);
        QFETCH(QString, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        writeAll(path, fixture(before));
        QCOMPARE(mnsx::loadOptions(path.toStdString()), loaded);
        QVERIFY(mnsx::saveOptions(path.toStdString(), saved));
        QCOMPARE(readFile(path), fixture(after));
        // Loading again shows that the save wrote to the places the load reads from, which matters
        // most where keys or sections occur twice.
        QCOMPARE(mnsx::loadOptions(path.toStdString()), saved);
    }

    // The options are saved in one replacement: a save killed at any moment leaves
    // the old pair or the new pair, never one of each, and no temporary file stays
    // once a later save has run. A child saves the two pairs in turn without pause
    // and is killed at a random moment, many times over.
    void aKillDuringTheSaveLeavesOnePairOrTheOther()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        const QByteArray bothOn = "[Options]\nAutoRounding=-1\nNeverRound=-1\n";
        const QByteArray bothOff = "[Options]\nAutoRounding=0\nNeverRound=0\n";
        QVERIFY(mnsx::saveOptions(path.toStdString(), options(true, true)));

        // A fixed seed, so that a run does not draw its delays from a random source; where in a
        // save the kill lands still depends on the machine.
        std::mt19937 random(13);
        std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
        constexpr int Kills = 300;
        int sawOn = 0;
        int sawOff = 0;
        int leftovers = 0;
        for (int kill = 0; kill < Kills; ++kill) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child never leaves this loop by itself. The file holds both on when a round
                // first starts, so a kill before the first replacement still leaves a whole pair.
                for (;;) {
                    (void)mnsx::saveOptions(path.toStdString(), options(false, false));
                    (void)mnsx::saveOptions(path.toStdString(), options(true, true));
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            // The :: is needed, as the loop counter named kill hides the function.
            QCOMPARE(::kill(child, SIGKILL), 0);
            int status = 0;
            // Waiting before the file is read makes sure that the child can change nothing more.
            // It also frees the child's process number, which a dead process holds until it is
            // waited for.
            QCOMPARE(::waitpid(child, &status, 0), child);

            const QByteArray saved = readFile(path);
            QVERIFY2(saved == bothOn || saved == bothOff, saved.constData());
            (saved == bothOn ? sawOn : sawOff) += 1;
            // A kill between naming the new file and renaming it leaves that name; it
            // holds a whole pair, and the child's next save removes it.
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                if (name == "MNSX.INI")
                    continue;
                // Counted in each round that finds it, so one file that outlasts several kills
                // adds more than one.
                ++leftovers;
                const QByteArray temporary = readFile(dir.filePath(name));
                QVERIFY2(temporary == bothOn || temporary == bothOff, qPrintable(name));
            }
        }
        qInfo("%d kills: %d left both options on, %d both off; %d temporary files seen", Kills,
              sawOn, sawOff, leftovers);
        // If one pair were never seen, the rounds would not have shown both outcomes, and the
        // checks above would prove little.
        QVERIFY2(sawOn > 0 && sawOff > 0, "the kills never fell between two saves");
        // This pair is neither of the two the children wrote, and its save has to clear away
        // whatever temporary file the last kill left.
        QVERIFY(mnsx::saveOptions(path.toStdString(), options(false, true)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MNSX.INI"});
    }

    // The program leaves a write-protected settings file as it is, as the profile
    // functions refuse to write it.
    void aWriteProtectedFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        const QByteArray before = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
        writeAll(path, before);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(mnsx::loadOptions(path.toStdString()), options(true, false));
        QVERIFY(!mnsx::saveOptions(path.toStdString(), options(false, true)));
        QCOMPARE(readFile(path), before);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits from st_mode and keeps the permissions with the set-id
        // and sticky bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0444));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MNSX.INI"});
    }

    void aFailedSaveReportsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/MNSX.INI");
        QVERIFY(!mnsx::saveOptions(path.toStdString(), options(true, true)));
        // The save must not make the missing folder on its way to failing.
        QVERIFY(!QFile::exists(dir.filePath("missing")));
    }
};

QTEST_APPLESS_MAIN(TestOptions)
#include "tst_options.moc"
