#include "settings/options.h"
#include "settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using mnsx::RoundingOptions;
using mnsx::test::readAll;
using mnsx::test::writeAll;

Q_DECLARE_METATYPE(RoundingOptions)

namespace {

QByteArray fixture(const QString& name)
{
    return readAll(QStringLiteral(MNSX_TEST_DATA "/settings/") + name);
}

RoundingOptions options(bool autoRounding, bool neverRound)
{
    return RoundingOptions{autoRounding, neverRound};
}

} // namespace

namespace QTest {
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
        QTest::newRow("1E999 is beyond a double") << QByteArray("1E999") << false;
        QTest::newRow("only 9 characters of 0000000001 are seen")
            << QByteArray("0000000001") << false;
        QTest::newRow("9 characters 000000001 are") << QByteArray("000000001") << true;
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
        QCOMPARE(readAll(path), QByteArray("[Options]\nAutoRounding=0\nNeverRound=-1\n"));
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
        QVERIFY(mnsx::saveOptions(path, options(!saved.autoRounding, !saved.neverRound)));
        QVERIFY(mnsx::saveOptions(path, saved));
        QCOMPARE(mnsx::loadOptions(path), saved);
        QCOMPARE(readAll(dir.filePath("MNSX.INI")),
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
        QCOMPARE(readAll(path), fixture(after));
        QCOMPARE(mnsx::loadOptions(path.toStdString()), saved);
    }

    void aFailedSaveReportsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/MNSX.INI");
        QVERIFY(!mnsx::saveOptions(path.toStdString(), options(true, true)));
        QVERIFY(!QFile::exists(dir.filePath("missing")));
    }
};

QTEST_APPLESS_MAIN(TestOptions)
#include "tst_options.moc"
