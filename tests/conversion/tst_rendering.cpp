/*
 * Checks, byte for byte, the text that three renderers make of a number: a fixed-point count of
 * ten-thousandths, a double at up to fifteen significant digits, and a whole number. Qt Test runs
 * each of these tests once per row of the function with the same name plus _data, and QFETCH picks
 * up the row's columns by name and type. A last test repeats a few values under a C++ locale with
 * other punctuation and reads one number back.
 */
#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "support/bytes.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <locale>

using mnsx::Fixed;
using mnsx::renderFixed;
using mnsx::renderFull;
using mnsx::renderWhole;
using mnsx::test::bytes;

namespace {

// A C++ locale with a decimal comma and grouping, as a regional setting might install.
class CommaPunctuation : public std::numpunct<char> {
protected:
    // With these three overrides, a stream that followed the global locale would write 1234567 as
    // 1.234.567 and 1234.5 as 1.234,5, so a renderer that used one would fail the comparison.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

class TestRendering : public QObject {
    Q_OBJECT

private slots:
    // Qt's default locale is a separate setting from the C++ one, so it is pinned here, before the
    // first row.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void rendersFixed_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QByteArray>("text");
        // A count holds four decimal places: 2120000 / 10000 is 212. Trailing zeros go, and the
        // point goes with them when no decimals are left.
        QTest::newRow("212") << qint64(2120000) << QByteArray("212");
        QTest::newRow("37.7778") << qint64(377778) << QByteArray("37.7778");
        QTest::newRow("98.6") << qint64(986000) << QByteArray("98.6");
        QTest::newRow("-273.15") << qint64(-2731500) << QByteArray("-273.15");
        QTest::newRow(".5") << qint64(5000) << QByteArray(".5");
        QTest::newRow("-.5") << qint64(-5000) << QByteArray("-.5");
        // Zeros between the point and the first digit stay, while the zero before the point is
        // dropped: a count of 5 is .0005.
        QTest::newRow(".0005") << qint64(5) << QByteArray(".0005");
        QTest::newRow("-.0001") << qint64(-1) << QByteArray("-.0001");
        QTest::newRow("1") << qint64(10000) << QByteArray("1");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        QTest::newRow("-10") << qint64(-100000) << QByteArray("-10");
        QTest::newRow("10.001") << qint64(100010) << QByteArray("10.001");
        QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                                 << QByteArray("922337203685477.5807");
        // The magnitude of the smallest count is one more than a qint64 can hold, so code that
        // negates first and splits off the decimals afterwards would overflow here.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                                  << QByteArray("-922337203685477.5808");
    }
    void rendersFixed()
    {
        QFETCH(qint64, count);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(renderFixed(Fixed::fromCount(count))), text);
    }

    void rendersFull_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("12") << 12.0 << QByteArray("12");
        QTest::newRow("100") << 100.0 << QByteArray("100");
        QTest::newRow("3.28083989501312") << 3.28083989501312 << QByteArray("3.28083989501312");
        QTest::newRow("1/3") << 1.0 / 3 << QByteArray(".333333333333333");
        QTest::newRow("2/3") << 2.0 / 3 << QByteArray(".666666666666667");
        // The plain form has room for fifteen decimals. 1/15 to fifteen significant digits would
        // need sixteen, .0666666666666667, so it takes the exponent form, while .00056 needs five
        // and stays plain.
        QTest::newRow("1/15") << 1.0 / 15 << QByteArray("6.66666666666667E-02");
        QTest::newRow("1/5280") << 1.0 / 5280 << QByteArray("1.89393939393939E-04");
        QTest::newRow("0.00056") << 0.00056 << QByteArray(".00056");
        QTest::newRow("0.00001") << 0.00001 << QByteArray(".00001");
        QTest::newRow("1E-15") << 1e-15 << QByteArray(".000000000000001");
        QTest::newRow("1.2E-14") << 1.2e-14 << QByteArray(".000000000000012");
        QTest::newRow("1.5E-15") << 1.5e-15 << QByteArray("1.5E-15");
        QTest::newRow("1E-16") << 1e-16 << QByteArray("1E-16");
        QTest::newRow("2.5E-20") << 2.5e-20 << QByteArray("2.5E-20");
        QTest::newRow("123456789012345") << 123456789012345.0 << QByteArray("123456789012345");
        QTest::newRow("1E14") << 1e14 << QByteArray("100000000000000");
        QTest::newRow("1E15") << 1e15 << QByteArray("1E+15");
        QTest::newRow("-1E15") << -1e15 << QByteArray("-1E+15");
        // Rounding comes before the choice of form: the value rounds up to 1000000000000000, which
        // has sixteen digits before the point and no longer fits the plain form.
        QTest::newRow("999999999999999.9 rounds up into the exponent form")
            << 999999999999999.9 << QByteArray("1E+15");
        QTest::newRow("1234567890123456")
            << 1234567890123456.0 << QByteArray("1.23456789012346E+15");
        QTest::newRow("123456789.123456789")
            << 123456789.123456789 << QByteArray("123456789.123457");
        QTest::newRow("-0.25") << -0.25 << QByteArray("-.25");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QByteArray(".3");
        QTest::newRow("9.999999999999999") << 9.999999999999999 << QByteArray("10");
        QTest::newRow("-16.4041994750656") << -16.4041994750656 << QByteArray("-16.4041994750656");
        QTest::newRow("0") << 0.0 << QByteArray("0");
        // Negative zero compares equal to 0 but has its sign bit set; no minus sign may reach the
        // text.
        QTest::newRow("-0") << -0.0 << QByteArray("0");
        QTest::newRow("1E100") << 1e100 << QByteArray("1E+100");
        QTest::newRow("-1E-300") << -1e-300 << QByteArray("-1E-300");
        // Fifteen digits rounded to nearest would be beyond the range of a double; the
        // text stays one that reads back.
        QTest::newRow("largest double")
            << std::numeric_limits<double>::max() << QByteArray("1.79769313486231E+308");
        // The sixteenth digit, 5, would round the text up to 1.79769313486232E+308, which is above
        // the largest double, so it ends in 231 instead.
        QTest::newRow("1.797693134862315E308 also stays readable")
            << 1.797693134862315e308 << QByteArray("1.79769313486231E+308");
        QTest::newRow("1.797693134862314E308 rounds as usual")
            << 1.797693134862314e308 << QByteArray("1.79769313486231E+308");
        QTest::newRow("1.79769313486228E308")
            << 1.79769313486228e308 << QByteArray("1.79769313486228E+308");
        QTest::newRow("smallest subnormal")
            << std::numeric_limits<double>::denorm_min() << QByteArray("4.94065645841247E-324");
    }
    void rendersFull()
    {
        QFETCH(double, x);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(renderFull(x)), text);
    }

    void rendersWhole_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        QTest::newRow("-1") << qint64(-1) << QByteArray("-1");
        QTest::newRow("150") << qint64(150) << QByteArray("150");
        QTest::newRow("-32768") << qint64(-32768) << QByteArray("-32768");
        QTest::newRow("smallest long long")
            << std::numeric_limits<qint64>::min() << QByteArray("-9223372036854775808");
    }
    void rendersWhole()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, text);
        QCOMPARE(bytes(renderWhole(value)), text);
    }

    // A decimal comma in the global C++ locale changes neither form nor the reader.
    void ignoresTheLocale()
    {
        // std::locale takes ownership of the facet, so there is no delete. The old global locale
        // is kept to be put back at the end, since code that runs later in this process would
        // otherwise inherit the comma.
        const std::locale previous =
            std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
        QCOMPARE(bytes(renderFull(1234.5)), QByteArray("1234.5"));
        QCOMPARE(bytes(renderFull(1.0 / 15)), QByteArray("6.66666666666667E-02"));
        QCOMPARE(bytes(renderFixed(Fixed::fromCount(12345678))), QByteArray("1234.5678"));
        QCOMPARE(bytes(renderWhole(1234567)), QByteArray("1234567"));
        // A failed read counts as 0.0 here and so fails the comparison.
        QCOMPARE(mnsx::readNumber("1234.5").value_or(0.0), 1234.5);
        std::locale::global(previous);
    }
};

QTEST_GUILESS_MAIN(TestRendering)
#include "tst_rendering.moc"
