// The standard catalogue as a user types its names and symbols: mnsx-convert, on the
// built MNSX.DAT, finds the unit the words mean. A symbol that named units of two
// categories, or a pair of names from two systems, would give another unit, an
// ambiguity or a result of the wrong size here.

#include "standardcatalogue.h"

#include <QLocale>
#include <QTest>

using namespace mnsx::test;

namespace {

ProgramRun runConvert(const QStringList& args)
{
    return runProgram(binDir() + QStringLiteral("/mnsx-convert"),
                      QStringList{"--never-round", "--data", standardDatPath()} + args);
}

} // namespace

class TestCatalogueNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void typedUnitsConvert_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("result");
        auto row = [](const char* tag, QStringList args, const char* result) {
            QTest::newRow(tag) << args << QByteArray(result) + '\n';
        };
        row("millilitres to litres, not millilamberts", {"500", "mL", "L"}, ".5");
        row("litres to millilitres", {"2", "L", "mL"}, "2000");
        row("degrees Celsius to Fahrenheit by their symbols", {"100", "\u00B0C", "\u00B0F"}, "212");
        row("sieverts, not sverdrups", {"1", "Sv", "mSv"}, "1000");
        row("volts, not electronvolts", {"1", "volt", "mV"}, "1000");
        row("kilovolts to volts", {"1", "kV", "V"}, "1000");
        row("a Hong Kong catty in its taels", {"1", "Catty", "Tael"}, "16");
        row("a Chinese jin in its liang", {"1", "Jin", "Liang"}, "10");
        row("a jugerum in actus quadratus", {"1", "Jugerum", "Actus"}, "2");
        row("the food Calorie by its symbol", {"1", "Cal", "kJ"}, "4.184");
        row("the legal cup by its words", {"1", "legal cup", "mL"}, "240");
        row("the beer barrel by its words", {"1", "beer barrel", "US liquid gallon"}, "31");
        row("gram, not standard gravity", {"1", "g", "kg"}, ".001");
        row("hour, not hour angle", {"1", "h", "min"}, "60");
        row("radian, not the rad of absorbed dose", {"1", "rad", "mrad"}, "1000");
        row("are, not the Julian year", {"1", "a", "m\u00B2"}, "100");
        row("a mile in feet", {"1", "mile", "ft"}, "5280");
    }
    void typedUnitsConvert()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, result);
        const ProgramRun run = runConvert(args);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, result);
    }

    // The finder's order, which mnsx-convert --search prints: a scale first for its
    // symbol, before the charge unit whose symbol folds to the same letter; the volt
    // first for its name, before the electronvolts.
    void searchPutsTheUnitMeantFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("firstHit");
        QTest::newRow("\u00B0F") << "\u00B0F" << QByteArray("7:2\tFahrenheit [\u00B0F]\tTemp\n");
        QTest::newRow("\u00B0C") << "\u00B0C" << QByteArray("7:1\tCelsius [\u00B0C]\tTemp\n");
        QTest::newRow("volt") << "volt" << QByteArray("30:1\tVolt [V]\tElectric Potential\n");
    }
    void searchPutsTheUnitMeantFirst()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, firstHit);
        const ProgramRun run = runProgram(binDir() + QStringLiteral("/mnsx-convert"),
                                          {"--data", standardDatPath(), "--search", text});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.startsWith(firstHit), run.out.left(200).constData());
    }
};

QTEST_GUILESS_MAIN(TestCatalogueNames)
#include "tst_cataloguenames.moc"
