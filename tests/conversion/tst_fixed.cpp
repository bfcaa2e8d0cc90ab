/*
 * Checks a fixed-point number that holds a signed 64-bit count of ten-thousandths: how it is made
 * from a double, turned back into one, added and subtracted. The checks come as pairs of slots:
 * the one ending in _data fills a table, and Qt Test runs its partner once for each row. A
 * conversion from double or a sum that leaves the 64-bit range gives an empty optional, so those
 * tables carry a flag beside the number, and the number is compared only where the flag is true.
 */
#include "conversion/fixed.h"
#include "exactdouble.h"

#include <QLocale>
#include <QTest>

#include <limits>

using mnsx::Fixed;
using mnsx::test::exactText;

namespace {

constexpr qint64 largestCount = std::numeric_limits<qint64>::max();
// One further from zero than largestCount, so negating it overflows.
constexpr qint64 smallestCount = std::numeric_limits<qint64>::min();

} // namespace

class TestFixed : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots; a QLocale made without arguments is then the C locale,
    // whatever the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The exact binary value is rounded, not x * 10000 worked in doubles: 0.00035 lies
    // just below 3.5 ten-thousandths although 0.00035 * 10000 gives 3.5 in doubles.
    void fixRoundsTheExactValue_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("fits");
        // A mere filler of 0 in the rows where fits is false.
        QTest::addColumn<qint64>("count");

        QTest::newRow("0") << 0.0 << true << qint64(0);
        // An integer count has no signed zero, so both zeros share one count.
        QTest::newRow("-0") << -0.0 << true << qint64(0);
        QTest::newRow("1.23456") << 1.23456 << true << qint64(12346);
        QTest::newRow("-1.23456") << -1.23456 << true << qint64(-12346);
        QTest::newRow("0.99996") << 0.99996 << true << qint64(10000);
        QTest::newRow("123456789.123456789")
            << 123456789.123456789 << true << qint64(1234567891235);
        QTest::newRow("0.00005 lies above the half") << 0.00005 << true << qint64(1);
        QTest::newRow("-0.00005 lies below the half") << -0.00005 << true << qint64(-1);
        QTest::newRow("0.00015 lies below 1.5") << 0.00015 << true << qint64(1);
        QTest::newRow("0.00025 lies above 2.5") << 0.00025 << true << qint64(3);
        QTest::newRow("0.00035 lies below 3.5") << 0.00035 << true << qint64(3);
        QTest::newRow("0.95045 lies above 9504.5") << 0.95045 << true << qint64(9505);
        // This and the next row hold the doubles directly below and above 0.00005: one step down
        // in the last bit turns its count of 1 into 0.
        QTest::newRow("4.9999999999999996e-05 below the half")
            << 4.9999999999999996e-05 << true << qint64(0);
        QTest::newRow("5.000000000000001e-05 above the half")
            << 5.000000000000001e-05 << true << qint64(1);
        QTest::newRow("1e-5") << 1e-5 << true << qint64(0);
        QTest::newRow("smallest subnormal")
            << std::numeric_limits<double>::denorm_min() << true << qint64(0);
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << true << qint64(0);

        // Exact ties go to the even neighbour.
        QTest::newRow("1/32 is 312.5 and goes to 312") << 0.03125 << true << qint64(312);
        // A double can only tie if it is an odd multiple of 1/32: x * 20000 must be odd, 20000 is
        // 32 * 625, and a binary fraction has no factor 5 in its denominator.
        QTest::newRow("3/32 is 937.5 and goes to 938") << 0.09375 << true << qint64(938);
        QTest::newRow("-1/32 goes to -312") << -0.03125 << true << qint64(-312);
        QTest::newRow("-3/32 goes to -938") << -0.09375 << true << qint64(-938);
        QTest::newRow("5/32 goes to 1562") << 0.15625 << true << qint64(1562);
        QTest::newRow("7/32 goes to 2188") << 0.21875 << true << qint64(2188);
        QTest::newRow("1.03125 goes to 10312") << 1.03125 << true << qint64(10312);

        // The ends of the range.
        QTest::newRow("900000000000000") << 9e14 << true << qint64(9000000000000000000);
        // Doubles of this size are 0.125 apart, so the literal itself becomes 562949953421312 and
        // no fraction is left to round.
        QTest::newRow("562949953421312.03125")
            << 562949953421312.03125 << true << qint64(5629499534213120000);
        // The largest double that fits: the limit is 922337203685477.5807, and the next double up
        // ends in .625.
        QTest::newRow("922337203685477.5")
            << 922337203685477.5 << true << qint64(9223372036854775000);
        QTest::newRow("-922337203685477.5")
            << -922337203685477.5 << true << qint64(-9223372036854775000);
        // Would need the count 9223372036854776250, which is 443 past the largest.
        QTest::newRow("922337203685477.625") << 922337203685477.625 << false << qint64(0);
        QTest::newRow("-922337203685477.625") << -922337203685477.625 << false << qint64(0);
        QTest::newRow("1E15") << 1e15 << false << qint64(0);
        QTest::newRow("-1E300") << -1e300 << false << qint64(0);
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << false << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << qint64(0);
        QTest::newRow("-infinity")
            << -std::numeric_limits<double>::infinity() << false << qint64(0);
        // NaN compares false with both ends of the range, so a test for being too low or too high
        // does not catch it.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    }
    void fixRoundsTheExactValue()
    {
        QFETCH(double, x);
        QFETCH(bool, fits);
        QFETCH(qint64, count);
        const std::optional<Fixed> fixed = Fixed::fromDouble(x);
        // A mismatch leaves the slot here, so count() is not called on an empty optional.
        QCOMPARE(fixed.has_value(), fits);
        if (fits)
            QCOMPARE(fixed->count(), count);
    }

    // count / 10000.0 rounds twice once the count is beyond 2^53.
    void toDoubleIsTheNearestDouble_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.2346") << qint64(12346) << 1.2346;
        QTest::newRow("-273.15") << qint64(-2731500) << -273.15;
        QTest::newRow("0.0001") << qint64(1) << 0.0001;
        // Up to this count every whole number is a double; beyond it the conversion of the count
        // can already round.
        QTest::newRow("900719925474.0992 is 2^53 counts")
            << qint64(9007199254740992) << 900719925474.0992;
        // Doubles are 0.0625 apart here and the tie lies at .59375, just 1.5 counts higher.
        // Converted to double first, the count would rise by 464 to 4865782901354086400, and the
        // division would then give .625.
        QTest::newRow("486578290135408.5936")
            << qint64(4865782901354085936) << 486578290135408.5625;
        // The same trap on the negative side: the tie is at .6875, and converting the count first
        // would move it from .6836 to .6896, hence to .75.
        QTest::newRow("-704815591707297.6836")
            << qint64(-7048155917072976836) << -704815591707297.625;
        // .5807 is nearer to .625 than to .5, so the result lies outside the range that fromDouble
        // accepts: the largest count does not survive the way there and back.
        QTest::newRow("largest") << largestCount << 922337203685477.625;
        QTest::newRow("smallest") << smallestCount << -922337203685477.625;
    }
    void toDoubleIsTheNearestDouble()
    {
        QFETCH(qint64, count);
        QFETCH(double, expected);
        // Compared as texts because QCOMPARE on two doubles is fuzzy and would let a wrong last
        // bit pass.
        QCOMPARE(exactText(Fixed::fromCount(count).toDouble()), exactText(expected));
    }

    void sumsAreExact_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("sumFits");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<bool>("differenceFits");
        QTest::addColumn<qint64>("difference");

        QTest::newRow("37.7778 and 273.15") << qint64(377778) << qint64(2731500) << true
                                            << qint64(3109278) << true << qint64(-2353722);
        // The rows at the limits fail in one direction and succeed in the other, so the sum and
        // the difference each need a flag of their own.
        QTest::newRow("largest and 1")
            << largestCount << qint64(1) << false << qint64(0) << true << largestCount - 1;
        QTest::newRow("largest and -1")
            << largestCount << qint64(-1) << true << largestCount - 1 << false << qint64(0);
        QTest::newRow("smallest and -1")
            << smallestCount << qint64(-1) << false << qint64(0) << true << smallestCount + 1;
        QTest::newRow("smallest and 1")
            << smallestCount << qint64(1) << true << smallestCount + 1 << false << qint64(0);
        QTest::newRow("largest and smallest")
            << largestCount << smallestCount << true << qint64(-1) << false << qint64(0);
        // The difference would be 2^63, one more than the largest count. Working it as 0 + (-b)
        // would overflow in the negation before any check of the sum.
        QTest::newRow("0 and smallest")
            << qint64(0) << smallestCount << true << smallestCount << false << qint64(0);
    }
    void sumsAreExact()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, sumFits);
        QFETCH(qint64, sum);
        QFETCH(bool, differenceFits);
        QFETCH(qint64, difference);
        const std::optional<Fixed> plus = Fixed::fromCount(a).plus(Fixed::fromCount(b));
        const std::optional<Fixed> minus = Fixed::fromCount(a).minus(Fixed::fromCount(b));
        // Flag first, value second, for plus and minus alike: the arrow on an empty optional is
        // undefined.
        QCOMPARE(plus.has_value(), sumFits);
        if (sumFits)
            QCOMPARE(plus->count(), sum);
        QCOMPARE(minus.has_value(), differenceFits);
        if (differenceFits)
            QCOMPARE(minus->count(), difference);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include has to follow the class,
// which is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFixed)
#include "tst_fixed.moc"
