/*
 * Checks how convert turns two unit positions, their factors and an amount into a text and a
 * result held in two forms: fixedResult, counted in ten-thousandths, and floatResult, a double. In
 * category 7, positions 1 to 4 use temperature formulas and later ones go by factor; the other
 * categories tested scale by the ratio of the factors. The conversion tests start from the results
 * in earlier, so a form that convert leaves alone still holds 7. The last test calls
 * renderGeneralResult directly to pin down which form is shown.
 */
#include "conversion/conversion.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "exactdouble.h"
#include "support/bytes.h"

#include <QLocale>
#include <QTest>

using mnsx::ConversionInput;
using mnsx::ConversionResults;
using mnsx::Fixed;
using mnsx::RoundingOptions;
using namespace mnsx::test;

namespace {

// Results held from an earlier conversion, to see which ones a conversion replaces.
const ConversionResults earlier{Fixed::fromCount(70000), 7.0};

// The flags go by position, Auto Rounding first and Never Round second.
constexpr RoundingOptions noOptions{};
constexpr RoundingOptions autoRounding{true, false};
constexpr RoundingOptions neverRound{false, true};
constexpr RoundingOptions bothOptions{true, true};

// The fixed-point value a fixed rendering stands for.
qint64 countOf(const QByteArray& fixedText)
{
    // Reads the expected text back and scales it, so that \".9505\" gives 9505 and \"-40\" gives
    // -400000. Text that does not read counts as 0. The value must lie within the fixed-point
    // range, since the result of fromDouble is unwrapped without a check.
    return Fixed::fromDouble(mnsx::readNumber(view(fixedText)).value_or(0.0)).value().count();
}

} // namespace

// Lets the options travel through a test data column, which stores its values as QVariant. The
// macro specializes a Qt template, so it has to stand at global scope, outside the unnamed
// namespace above.
Q_DECLARE_METATYPE(RoundingOptions)

class TestConversion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Positions 1 Celsius, 2 Fahrenheit, 3 Kelvin, 4 Rankine. The amount 0.95045 tells
    // apart every cell that rounds the amount first from one that does not.
    void temperatureFormulas_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QByteArray>("text");

        const char* const names[] = {"", "C", "F", "K", "R"};
        auto row = [&](int from, int to, const char* amount, const char* text) {
            QTest::addRow("%s %s to %s", amount, names[from], names[to])
                << from << to << QByteArray(amount) << QByteArray(text);
        };
        // In these tables the row is the source scale and the column the target, both one less
        // than the position. The diagonal is the amount itself, shown with at most four decimals.
        const char* const at100[4][4] = {{"100", "212", "373.15", "671.67"},
                                         {"37.7778", "100", "310.9278", "559.67"},
                                         {"-173.15", "-279.67", "100", "180"},
                                         {"-217.5944", "-359.67", "55.5556", "100"}};
        // -40 is the same temperature in Celsius and Fahrenheit, so the first two rows match. The
        // Kelvin and Rankine rows lie below absolute zero and are converted like any other amount,
        // with no clamping.
        const char* const atMinus40[4][4] = {{"-40", "-40", "233.15", "419.67"},
                                             {"-40", "-40", "233.15", "419.67"},
                                             {"-313.15", "-531.67", "-40", "-72"},
                                             {"-295.3722", "-499.67", "-22.2222", "-40"}};
        // Celsius to Fahrenheit keeps the whole amount: 0.95045 * 1.8 + 32 = 33.71081 shows as
        // 33.7108, where .9505 would lead to 33.7109. Kelvin to Fahrenheit rounds first: .9505 *
        // 1.8 - 459.67 = -457.9591, where the whole amount would lead to -457.9592. Reordering a
        // formula or sharing one between cells can therefore change the last digit.
        const char* const at095045[4][4] = {{".9505", "33.7108", "274.1005", "493.3808"},
                                            {"-17.2497", ".9505", "255.9003", "460.6205"},
                                            {"-272.1995", "-457.9591", ".9505", "1.7108"},
                                            {"-272.622", "-458.7195", ".528", ".9505"}};
        for (int from = 1; from <= 4; ++from) {
            for (int to = 1; to <= 4; ++to) {
                row(from, to, "100", at100[from - 1][to - 1]);
                row(from, to, "-40", atMinus40[from - 1][to - 1]);
                row(from, to, "0.95045", at095045[from - 1][to - 1]);
            }
        }

        row(3, 1, "0", "-273.15");
        row(4, 1, "0", "-273.15");
        row(3, 2, "0", "-459.67");
        row(2, 1, "0", "-17.7778");
        row(2, 1, "98.6", "37");
        row(1, 2, "37", "98.6");
        row(1, 4, "-273.15", "0");
        row(3, 4, "1", "1.8");
        row(4, 3, "491.67", "273.15");
        row(4, 1, "500", "4.6278");
        row(1, 1, "1.23456", "1.2346");
        row(4, 4, "1.23456", "1.2346");
        // An amount that is empty, not a number or too large for a double counts as 0 and is still
        // converted. For Fahrenheit to Kelvin that is (0 - 32) / 1.8 + 273.15 = 255.3722, and
        // 1E999 Celsius becomes 273.15.
        row(4, 1, "", "-273.15");
        row(2, 3, "", "255.3722");
        row(2, 3, "abc", "255.3722");
        row(1, 3, "1E999", "273.15");
    }
    void temperatureFormulas()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, amount);
        QFETCH(QByteArray, text);

        // The options never change a temperature result.
        for (const RoundingOptions options : {noOptions, autoRounding, neverRound, bothOptions}) {
            // Starting afresh for each option set keeps a result left by the previous pass from
            // hiding a conversion that stored nothing.
            ConversionResults results = earlier;
            // Both factors are empty, which proves that positions 1 to 4 do not depend on them.
            // Elsewhere an empty source factor gives an empty text.
            const ConversionInput input{7, from, to, "", "", view(amount), options};
            QCOMPARE(bytes(mnsx::convert(input, results)), text);
            // These formulas store only the fixed form. The double has to stay at its earlier
            // value, unlike in the factor scales further down, which replace both.
            QCOMPARE(results.fixedResult.count(), countOf(text));
            QCOMPARE(exactText(results.floatResult), exactText(earlier.floatResult));
        }
    }

    // Beyond the fixed-point range the same formula is worked in doubles and shown in
    // full; FixedResult keeps the earlier value.
    void temperatureBeyondTheFixedRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QByteArray>("text");
        // The largest fixed value is 922337203685477.5807, a 64-bit count of ten-thousandths. 6E14
        // still fits, but 6E14 * 1.8 does not, so the work moves to doubles: 1080000000000032 cut
        // to 15 significant digits gives this text. The next two rows pass the limit only when
        // 273.15 is added or subtracted.
        QTest::newRow("6E14 C to F: the product")
            << 1 << 2 << QByteArray("6E14") << QByteArray("1.08000000000003E+15");
        QTest::newRow("922337203685477 C to K: the sum")
            << 1 << 3 << QByteArray("922337203685477") << QByteArray("922337203685750");
        QTest::newRow("-922337203685477 K to C: the difference")
            << 3 << 1 << QByteArray("-922337203685477") << QByteArray("-922337203685750");
        QTest::newRow("1E300 F to C: fix of the amount")
            << 2 << 1 << QByteArray("1E300") << QByteArray("5.55555555555556E+299");
        QTest::newRow("-1E308 R to C")
            << 4 << 1 << QByteArray("-1E308") << QByteArray("-5.55555555555556E+307");
        QTest::newRow("1E15 K to R") << 3 << 4 << QByteArray("1E15") << QByteArray("1.8E+15");
        QTest::newRow("1E15 K to K") << 3 << 3 << QByteArray("1E15") << QByteArray("1E+15");
        // 1E308 * 1.8 exceeds the largest double, about 1.797E308, so there is no number to show.
        // The message takes its place and nothing is stored.
        QTest::newRow("1E308 C to F is beyond doubles")
            << 1 << 2 << QByteArray("1E308") << QByteArray("Out of range");
    }
    void temperatureBeyondTheFixedRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, amount);
        QFETCH(QByteArray, text);
        ConversionResults results = earlier;
        const ConversionInput input{7, from, to, "", "", view(amount), noOptions};
        QCOMPARE(bytes(mnsx::convert(input, results)), text);
        // Neither form is replaced here, not even the double that the text was made from.
        QCOMPARE(results, earlier);
    }

    // Temperature positions from 5 on are absolute scales whose factor counts the unit in
    // one kelvin. Their results are held in both forms and shown by the rounding options,
    // as in every other category.
    void temperatureFactorScales_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("fromFactor");
        QTest::addColumn<QByteArray>("toFactor");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<RoundingOptions>("options");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fixedHeld");
        QTest::addColumn<bool>("floatHeld");

        auto row = [](const char* tag, int from, int to, const char* fromFactor,
                      const char* toFactor, const char* amount, RoundingOptions options,
                      const char* text, bool fixedHeld, bool floatHeld) {
            QTest::newRow(tag) << from << to << QByteArray(fromFactor) << QByteArray(toFactor)
                               << QByteArray(amount) << options << QByteArray(text) << fixedHeld
                               << floatHeld;
        };
        // A source amount is divided by its factor to reach kelvin, and kelvin is multiplied by
        // the target factor or put through the formula for positions 1 to 4. Here 1500 / 1000 =
        // 1.5; two rows down, 273150 / 1000 = 273.15 K, which is 32 F.
        row("1500 mK to K", 5, 3, "1000", "", "1500", noOptions, "1.5", true, true);
        row("0 mK to C", 5, 1, "1000", "", "0", noOptions, "-273.15", true, true);
        row("273150 mK to F", 5, 2, "1000", "", "273150", noOptions, "32", true, true);
        row("1000 mK to R", 5, 4, "1000", "", "1000", noOptions, "1.8", true, true);
        row("0 C to mK", 1, 5, "", "1000", "0", noOptions, "273150", true, true);
        // Position 6 carries the millikelvin factor here and the microkelvin factor two rows down.
        // From 5 on, the factor alone defines the scale, not the position.
        row("32 F to mK", 2, 6, "", "1000", "32", noOptions, "273150", true, true);
        row("1.8 R to uK", 4, 5, "", "1E6", "1.8", noOptions, "1000000", true, true);
        row("2 mK to uK", 5, 6, "1000", "1E6", "2", noOptions, "2000", true, true);
        row("25 C to a factor that reads as zero", 1, 5, "", "", "25", noOptions, "0", true, true);
        // What the fixed form used to show as 0.
        row("1 K to MK, Never Round", 3, 10, "", "1E-06", "1", neverRound, ".000001", true, true);
        row("1 K to MK, no option", 3, 10, "", "1E-06", "1", noOptions, ".000001", true, true);
        row("1 K to keV, Never Round", 3, 13, "", "8.617333262145177E-08", "1", neverRound,
            "8.61733326214518E-08", true, true);
        row("1E-07 uK to K, Never Round", 6, 3, "1000000", "", "1E-07", neverRound,
            ".0000000000001", true, true);
        row("1.23456789 K to mK, no option", 3, 5, "", "1000", "1.23456789", noOptions, "1234.5679",
            true, true);
        row("1.23456789 K to mK, Never Round", 3, 5, "", "1000", "1.23456789", neverRound,
            "1234.56789", true, true);
        // .71234 / 1000 = .00071234 rounds to a count of 7. Auto Rounding shows that as .0007,
        // while the next row, without the option, shows the double in full because the value is
        // below 1.
        row(".71234 mK to K, Auto Rounding", 5, 3, "1000", "", ".71234", autoRounding, ".0007",
            true, true);
        row(".71234 mK to K, no option", 5, 3, "1000", "", ".71234", noOptions, ".00071234", true,
            true);
        row("712.34 mK to K, Auto Rounding", 5, 3, "1000", "", "712.34", autoRounding, ".7123",
            true, true);
        row("-1 mK to K, no option", 5, 3, "1000", "", "-1", noOptions, "-.001", true, true);
        // A source factor is a divisor, so one that reads as zero leaves nothing to compute: the
        // text is empty and both forms are kept. 1E999 is among these because it does not fit a
        // double. A zero target factor only multiplies and gives a true 0, as in the 25 C row.
        row("source factor 0", 5, 3, "0", "", "1", noOptions, "", false, false);
        row("source factor empty", 5, 3, "", "", "1", noOptions, "", false, false);
        row("source factor 1E999", 5, 6, "1E999", "1", "1", noOptions, "", false, false);
        // 1E300 fits a double but not the fixed form, so only floatResult is replaced. In the next
        // row the quotient 1E600 fits neither, and both stay.
        row("1 K to a factor of 1E300", 3, 5, "", "1E300", "1", noOptions, "1E+300", false, true);
        row("1E300 of a factor of 1E-300 to K", 5, 3, "1E-300", "", "1E300", noOptions,
            "Out of range", false, false);
    }
    void temperatureFactorScales()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, fromFactor);
        QFETCH(QByteArray, toFactor);
        QFETCH(QByteArray, amount);
        QFETCH(RoundingOptions, options);
        QFETCH(QByteArray, text);
        QFETCH(bool, fixedHeld);
        QFETCH(bool, floatHeld);
        ConversionResults results = earlier;
        const ConversionInput input{
            7, from, to, view(fromFactor), view(toFactor), view(amount), options};
        QCOMPARE(bytes(mnsx::convert(input, results)), text);
        // A form counts as replaced when it differs from earlier. A new row whose result is
        // exactly 7 would therefore fail here even if the conversion were right.
        QCOMPARE(results.fixedResult == earlier.fixedResult, !fixedHeld);
        QCOMPARE(results.floatResult == earlier.floatResult, !floatHeld);
        if (fixedHeld) {
            // The text is what the held results give under the options.
            QCOMPARE(bytes(mnsx::renderGeneralResult(results, options)), text);
            // The fixed form is the double rounded to four decimals, not a separate calculation,
            // so the two can differ only by that rounding.
            QCOMPARE(results.fixedResult, Fixed::fromDouble(results.floatResult).value());
        } else if (floatHeld) {
            // With no fixed value to choose, the text is the full double whatever the options say.
            QCOMPARE(bytes(mnsx::renderFull(results.floatResult)), text);
        }
    }

    // A Temperature category with fewer than four scales: a selected position that holds
    // no unit has nothing to convert, under any options and whichever side it is on.
    void temperatureWithoutAUnit_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("fromListed");
        QTest::addColumn<bool>("toListed");
        QTest::newRow("Celsius to an empty Fahrenheit") << 1 << 2 << true << false;
        QTest::newRow("an empty Fahrenheit to Celsius") << 2 << 1 << false << true;
        QTest::newRow("both empty") << 3 << 4 << false << false;
        QTest::newRow("Celsius to an empty position 5") << 1 << 5 << true << false;
    }
    void temperatureWithoutAUnit()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, fromListed);
        QFETCH(bool, toListed);
        for (const RoundingOptions options : {noOptions, autoRounding, neverRound, bothOptions}) {
            ConversionResults results = earlier;
            // The factors and the amount are all usable, so only the two listed flags can be the
            // cause of an empty text.
            ConversionInput input{7, from, to, "1", "1000", "100", options};
            input.fromListed = fromListed;
            input.toListed = toListed;
            QCOMPARE(bytes(mnsx::convert(input, results)), QByteArray());
            QCOMPARE(results, earlier);
            // The same pair with both units there converts.
            input.fromListed = input.toListed = true;
            // The control case: setting the flags is the only change, so a non-empty text shows
            // that the missing unit alone stopped the conversion.
            QVERIFY(!mnsx::convert(input, results).empty());
        }
    }

    void generalConversion_data()
    {
        QTest::addColumn<QByteArray>("fromFactor");
        QTest::addColumn<QByteArray>("toFactor");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<RoundingOptions>("options");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("fixedCount");
        QTest::addColumn<double>("floatResult");

        // Rows that must leave a form untouched expect these values, so a change to earlier
        // carries over to them.
        const qint64 keptCount = earlier.fixedResult.count();
        const double keptFloat = earlier.floatResult;

        QTest::newRow("3 of factor 2.5 to factor 10")
            << QByteArray("2.5") << QByteArray("10") << QByteArray("3") << noOptions
            << QByteArray("12") << qint64(120000) << 12.0;
        // The target factor is divided by the source factor before the amount comes in: 1 / 49 *
        // 49 gives 0.9999999999999999 in doubles, while 49 / 49 * 1 would give exactly 1. The text
        // still reads 1 because even the full rendering stops at 15 digits.
        QTest::newRow("the division comes first: 49 of factor 49 to factor 1")
            << QByteArray("49") << QByteArray("1") << QByteArray("49") << neverRound
            << QByteArray("1") << qint64(10000) << 0.9999999999999999;
        QTest::newRow("-5 of factor 1 to factor 3.28083989501312")
            << QByteArray("1") << QByteArray("3.28083989501312") << QByteArray("-5") << noOptions
            << QByteArray("-16.4041994750656") << qint64(-164042) << -16.4041994750656;
        QTest::newRow("1.23456 to the same unit")
            << QByteArray("1") << QByteArray("1") << QByteArray("1.23456") << noOptions
            << QByteArray("1.2346") << qint64(12346) << 1.23456;

        // Factors and amounts that read as zero.
        QTest::newRow("target factor 0") << QByteArray("1") << QByteArray("0") << QByteArray("5")
                                         << noOptions << QByteArray("0") << qint64(0) << 0.0;
        // A target factor that reads as zero makes the ratio 0, which is a real result: it is
        // shown and replaces both forms, where a zero source factor below keeps them.
        QTest::newRow("target factor empty") << QByteArray("1") << QByteArray("") << QByteArray("5")
                                             << autoRounding << QByteArray("0") << qint64(0) << 0.0;
        QTest::newRow("target factor 1E999")
            << QByteArray("1") << QByteArray("1E999") << QByteArray("5") << noOptions
            << QByteArray("0") << qint64(0) << 0.0;
        QTest::newRow("amount abc") << QByteArray("1") << QByteArray("2") << QByteArray("abc")
                                    << noOptions << QByteArray("0") << qint64(0) << 0.0;
        QTest::newRow("amount 1E999") << QByteArray("1") << QByteArray("2") << QByteArray("1E999")
                                      << noOptions << QByteArray("0") << qint64(0) << 0.0;
        QTest::newRow("source factor 0") << QByteArray("0") << QByteArray("10") << QByteArray("3")
                                         << noOptions << QByteArray("") << keptCount << keptFloat;
        QTest::newRow("source factor empty")
            << QByteArray("") << QByteArray("10") << QByteArray("3") << neverRound << QByteArray("")
            << keptCount << keptFloat;
        QTest::newRow("source factor abc")
            << QByteArray("abc") << QByteArray("10") << QByteArray("3") << noOptions
            << QByteArray("") << keptCount << keptFloat;
        QTest::newRow("source factor 1E999")
            << QByteArray("1E999") << QByteArray("10") << QByteArray("3") << noOptions
            << QByteArray("") << keptCount << keptFloat;

        // Beyond the ranges.
        QTest::newRow("ratio beyond doubles")
            << QByteArray("1E-300") << QByteArray("1E300") << QByteArray("1") << noOptions
            << QByteArray("Out of range") << keptCount << keptFloat;
        // The ratio 1E300 / 1E-300 overflows before the amount is used, so even an amount of 0
        // cannot bring the result back to 0.
        QTest::newRow("ratio beyond doubles times 0")
            << QByteArray("1E-300") << QByteArray("1E300") << QByteArray("0") << noOptions
            << QByteArray("Out of range") << keptCount << keptFloat;
        QTest::newRow("product beyond doubles")
            << QByteArray("1") << QByteArray("1E308") << QByteArray("10") << noOptions
            << QByteArray("Out of range") << keptCount << keptFloat;
        QTest::newRow("1E15 is beyond the fixed range")
            << QByteArray("1") << QByteArray("1") << QByteArray("1E15") << noOptions
            << QByteArray("1E+15") << keptCount << 1e15;
        QTest::newRow("-1E15 with Auto Rounding")
            << QByteArray("1") << QByteArray("1") << QByteArray("-1E15") << autoRounding
            << QByteArray("-1E+15") << keptCount << -1e15;
        // Times 10000 this is 9223372036854776250, just above the largest 64-bit count,
        // 9223372036854775807. The fixed form is therefore kept, the double is stored, and 15
        // digits round the text up to end in 478.
        QTest::newRow("922337203685477.625 rounds past the largest count")
            << QByteArray("1") << QByteArray("1") << QByteArray("922337203685477.625") << noOptions
            << QByteArray("922337203685478") << keptCount << 922337203685477.625;

        // The choice between the two renderings.
        QTest::newRow("3.28083989501312 default")
            << QByteArray("1") << QByteArray("1") << QByteArray("3.28083989501312") << noOptions
            << QByteArray("3.2808") << qint64(32808) << 3.28083989501312;
        QTest::newRow("3.28083989501312 Never Round")
            << QByteArray("1") << QByteArray("1") << QByteArray("3.28083989501312") << neverRound
            << QByteArray("3.28083989501312") << qint64(32808) << 3.28083989501312;
        // Never Round wins when both options are set.
        QTest::newRow("3.28083989501312 both options")
            << QByteArray("1") << QByteArray("1") << QByteArray("3.28083989501312") << bothOptions
            << QByteArray("3.28083989501312") << qint64(32808) << 3.28083989501312;
        QTest::newRow("1/3 default")
            << QByteArray("3") << QByteArray("1") << QByteArray("1") << noOptions
            << QByteArray(".333333333333333") << qint64(3333) << 1.0 / 3;
        QTest::newRow("1/3 Auto Rounding")
            << QByteArray("3") << QByteArray("1") << QByteArray("1") << autoRounding
            << QByteArray(".3333") << qint64(3333) << 1.0 / 3;
        QTest::newRow("0.99994 default")
            << QByteArray("1") << QByteArray("1") << QByteArray("0.99994") << noOptions
            << QByteArray(".99994") << qint64(9999) << 0.99994;
        // The choice looks at the rounded value: 0.99996 becomes a count of 10000, which is 1 and
        // so shows in fixed form. 0.99994 in the row above stops at 9999, stays below 1 and shows
        // in full.
        QTest::newRow("0.99996 default")
            << QByteArray("1") << QByteArray("1") << QByteArray("0.99996") << noOptions
            << QByteArray("1") << qint64(10000) << 0.99996;
        QTest::newRow("1/15 Auto Rounding")
            << QByteArray("15") << QByteArray("1") << QByteArray("1") << autoRounding
            << QByteArray(".0667") << qint64(667) << 1.0 / 15;
        QTest::newRow("0.00056 Auto Rounding")
            << QByteArray("1") << QByteArray("1") << QByteArray("0.00056") << autoRounding
            << QByteArray(".0006") << qint64(6) << 0.00056;
        // The count has to be above 5 for Auto Rounding to show the fixed form. 0.00051 and
        // 0.00049 both round to 5 and stay in full, while 0.00056 rounds to 6 and becomes .0006.
        QTest::newRow("0.00051 Auto Rounding")
            << QByteArray("1") << QByteArray("1") << QByteArray("0.00051") << autoRounding
            << QByteArray(".00051") << qint64(5) << 0.00051;
        QTest::newRow("0.00049 Auto Rounding")
            << QByteArray("1") << QByteArray("1") << QByteArray("0.00049") << autoRounding
            << QByteArray(".00049") << qint64(5) << 0.00049;
        QTest::newRow("1/5280 Auto Rounding")
            << QByteArray("5280") << QByteArray("1") << QByteArray("1") << autoRounding
            << QByteArray("1.89393939393939E-04") << qint64(2) << 1.0 / 5280;
        QTest::newRow("12 Never Round") << QByteArray("1") << QByteArray("1") << QByteArray("12")
                                        << neverRound << QByteArray("12") << qint64(120000) << 12.0;
        QTest::newRow("123456789.123456789 default")
            << QByteArray("1") << QByteArray("1") << QByteArray("123456789.123456789") << noOptions
            << QByteArray("123456789.1235") << qint64(1234567891235) << 123456789.123456789;
        QTest::newRow("123456789.123456789 Never Round")
            << QByteArray("1") << QByteArray("1") << QByteArray("123456789.123456789") << neverRound
            << QByteArray("123456789.123457") << qint64(1234567891235) << 123456789.123456789;
        // A negative result is below both limits whatever its size, so it shows in full even with
        // Auto Rounding.
        QTest::newRow("-16.4041994750656 Auto Rounding")
            << QByteArray("1") << QByteArray("1") << QByteArray("-16.4041994750656") << autoRounding
            << QByteArray("-16.4041994750656") << qint64(-164042) << -16.4041994750656;
        QTest::newRow("0 Auto Rounding") << QByteArray("1") << QByteArray("1") << QByteArray("0")
                                         << autoRounding << QByteArray("0") << qint64(0) << 0.0;
        QTest::newRow("0 Never Round") << QByteArray("1") << QByteArray("1") << QByteArray("0")
                                       << neverRound << QByteArray("0") << qint64(0) << 0.0;
    }
    void generalConversion()
    {
        QFETCH(QByteArray, fromFactor);
        QFETCH(QByteArray, toFactor);
        QFETCH(QByteArray, amount);
        QFETCH(RoundingOptions, options);
        QFETCH(QByteArray, text);
        QFETCH(qint64, fixedCount);
        QFETCH(double, floatResult);
        // None of these is 7, so positions 1 and 2 are ordinary units here and not Celsius and
        // Fahrenheit. The same outcome is expected in each category.
        for (const int category : {1, 8, 30}) {
            ConversionResults results = earlier;
            const ConversionInput input{category,     1,      2, view(fromFactor), view(toFactor),
                                        view(amount), options};
            QCOMPARE(bytes(mnsx::convert(input, results)), text);
            QCOMPARE(results.fixedResult.count(), fixedCount);
            // The row with 0.9999999999999999 depends on comparing texts: QCOMPARE on the doubles
            // themselves would accept 1.0 as equal and miss a changed order of operations.
            QCOMPARE(exactText(results.floatResult), exactText(floatResult));
        }
    }

    // Each row of the rule, with held results that tell which one the rule reads.
    void renderingChoice_data()
    {
        // Never Round shows the double. Otherwise the fixed form is shown when its count is at
        // least 10000, or above 5 with Auto Rounding, and the double in the remaining cases. The
        // two held values differ slightly in each row, so the text reveals which one was used.
        QTest::addColumn<qint64>("fixedCount");
        QTest::addColumn<double>("floatResult");
        QTest::addColumn<RoundingOptions>("options");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("Never Round shows full")
            << qint64(10000) << 0.99996 << neverRound << QByteArray(".99996");
        QTest::newRow("Never Round with Auto Rounding shows full")
            << qint64(20000) << 2.00001 << bothOptions << QByteArray("2.00001");
        // The double is below 1 but the count is not, so a rule that tested the double would show
        // .99996 here.
        QTest::newRow("fixed 1 shows fixed")
            << qint64(10000) << 0.99996 << noOptions << QByteArray("1");
        QTest::newRow("fixed .9999 shows full")
            << qint64(9999) << 0.99994 << noOptions << QByteArray(".99994");
        QTest::newRow("fixed .0006 shows full without Auto Rounding")
            << qint64(6) << 0.00056 << noOptions << QByteArray(".00056");
        QTest::newRow("fixed .0006 shows fixed with Auto Rounding")
            << qint64(6) << 0.00056 << autoRounding << QByteArray(".0006");
        QTest::newRow("fixed .0005 shows full with Auto Rounding")
            << qint64(5) << 0.00051 << autoRounding << QByteArray(".00051");
        QTest::newRow("fixed -.5 shows full with Auto Rounding")
            << qint64(-5000) << -0.50001 << autoRounding << QByteArray("-.50001");
        QTest::newRow("fixed -20 shows full")
            << qint64(-200000) << -20.00001 << noOptions << QByteArray("-20.00001");
        // A count of 0 does not mean that the result is zero. Showing the double keeps small
        // values such as .00001 visible.
        QTest::newRow("fixed 0 shows full")
            << qint64(0) << 0.00001 << autoRounding << QByteArray(".00001");
    }
    void renderingChoice()
    {
        QFETCH(qint64, fixedCount);
        QFETCH(double, floatResult);
        QFETCH(RoundingOptions, options);
        QFETCH(QByteArray, text);
        // The pair is built by hand and skips convert, so these rows test the choice of rendering
        // apart from any arithmetic.
        const ConversionResults results{Fixed::fromCount(fixedCount), floatResult};
        QCOMPARE(bytes(mnsx::renderGeneralResult(results, options)), text);
    }
};

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
