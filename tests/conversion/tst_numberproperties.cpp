/*
 * Runs random numbers through the conversions and compares each result with one worked out
 * separately by the standard library. A seeded source supplies the doubles and counts, and the
 * helper functions turn each into the expected value by way of its decimal text. Results are
 * compared as exact texts or as integer counts, so a difference in the last bit shows. The first
 * mismatch ends the row and reports the number that caused it.
 */
#include "conversion/fixed.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "exactdouble.h"

#include <QLocale>
#include <QTest>

#include <array>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

using mnsx::Fixed;
using mnsx::readNumber;
using mnsx::test::exactText;

namespace {

// Drawn anew for each row of a table, not shared among the rows.
constexpr int samples = 100000;

// Random doubles of three kinds: any bit pattern, evenly spread over a range, and spread
// over the orders of magnitude of a range.
class DoubleSource {
public:
    // Draws again on infinities and NaNs, whose exponent bits are all ones: about one pattern in
    // 1024 to 2048. Zeros and subnormals are kept.
    double anyBits()
    {
        for (;;) {
            const double x = std::bit_cast<double>(m_engine());
            if (std::isfinite(x))
                return x;
        }
    }
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_engine);
    }
    // Draws the exponent evenly, so 1 to 10 comes up as often as 1E10 to 1E11; uniform() would
    // hardly ever give small magnitudes. A second draw decides the sign.
    double logUniform(int lowExponent, int highExponent)
    {
        const double magnitude = std::pow(10.0, uniform(double(lowExponent), double(highExponent)));
        return (m_engine() & 1) != 0 ? -magnitude : magnitude;
    }
    // Covers the full 64-bit range, both ends included.
    std::int64_t anyCount() { return static_cast<std::int64_t>(m_engine()); }

private:
    // With its fixed seed every new DoubleSource starts the same sequence, so a failure comes back
    // on the next run.
    std::mt19937_64 m_engine{20240611};
};

// x rounded to 15 significant digits by the standard library, read back the same way;
// nullopt where that rounding leaves the double range.
std::optional<double> roundedTo15Digits(double x)
{
    // One digit before the point and 14 after it make 15. The sign is left out here and put back
    // at the end. The longest text, such as 1.23456789012345e+300, has 21 characters.
    std::array<char, 40> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                   std::chars_format::scientific, 14)
                         .ptr;
    double value = 0.0;
    // The largest double is such a case: it rounds to 1.79769313486232E308, which is beyond the
    // range.
    if (std::from_chars(buffer.data(), end, value).ec != std::errc())
        return std::nullopt;
    return x < 0 ? -value : value;
}

// The count of x rounded to four decimals by the standard library's fixed notation.
std::optional<std::int64_t> countByFixedNotation(double x)
{
    // x must be small enough for its text to fit: the callers stay within 9E14, which takes 21
    // characters with sign, point and decimals.
    std::array<char, 48> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 4)
            .ptr;
    // Dropping the point multiplies by 10000 without arithmetic: 1.23456 is written as 1.2346 and
    // becomes 12346. Leading zeros do no harm, as in 0.0003, which becomes 00003 and reads as 3.
    std::array<char, 48> digits{};
    std::size_t length = 0;
    for (const char* p = buffer.data(); p != end; ++p) {
        if (*p != '.')
            digits[length++] = *p;
    }
    std::int64_t count = 0;
    if (std::from_chars(digits.data(), digits.data() + length, count).ec != std::errc())
        return std::nullopt;
    return count;
}

// The decimal text of a count, written without going through doubles.
double nearestDoubleOfCount(std::int64_t count)
{
    std::array<char, 48> text{};
    // Negated as unsigned because the smallest count has no positive counterpart in 64 signed
    // bits; the subtraction wraps to 2^63 as wanted.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    // The sign is written separately, since the whole part of a small count is 0 and would lose
    // it: -7 gives -0.0007. The padding to four digits keeps that 7 in its place.
    std::snprintf(text.data(), text.size(), "%s%" PRIu64 ".%04" PRIu64, count < 0 ? "-" : "",
                  magnitude / 10000, magnitude % 10000);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + std::char_traits<char>::length(text.data()), value);
    return value;
}

} // namespace

class TestNumberProperties : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void fullRenderingReadsBackAsFifteenDigits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("any bit pattern") << 0;
        QTest::newRow("between -1E6 and 1E6") << 1;
        QTest::newRow("magnitudes 1E-30 to 1E30") << 2;
    }
    void fullRenderingReadsBackAsFifteenDigits()
    {
        QFETCH(int, kind);
        DoubleSource source;
        for (int i = 0; i < samples; ++i) {
            // The kind in the row selects the source: 0 for bit patterns, 1 for an even spread,
            // and otherwise magnitudes.
            const double x = kind == 0   ? source.anyBits()
                             : kind == 1 ? source.uniform(-1e6, 1e6)
                                         : source.logUniform(-30, 30);
            if (x == 0.0)
                continue;
            const std::string text = mnsx::renderFull(x);
            const std::optional<double> expected = roundedTo15Digits(x);
            const std::optional<double> read = readNumber(text);
            // Both sides must fail together: near the largest double the 15 digits can lie beyond
            // the range, and then the rendered text must not read as a number either.
            if (read.has_value() != expected.has_value() ||
                (read && exactText(*read) != exactText(*expected))) {
                // One arg() call with three texts replaces all markers in a single pass, so the
                // inserted texts are not searched for markers.
                QFAIL(qPrintable(QStringLiteral("%1 renders as %2, which reads back as %3")
                                     .arg(QString::fromLatin1(exactText(x)),
                                          QString::fromStdString(text),
                                          read ? QString::fromLatin1(exactText(*read))
                                               : QStringLiteral("a failure"))));
            }
        }
    }

    void fixMatchesFixedNotation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("between -1000 and 1000") << 1;
        QTest::newRow("magnitudes 1E-8 to 9E14") << 2;
    }
    void fixMatchesFixedNotation()
    {
        QFETCH(int, kind);
        DoubleSource source;
        for (int i = 0; i < samples; ++i) {
            // The factor 9 puts the top at 9E14, below the limit of about 9.22E14, so each x has a
            // count and an empty result is an error.
            const double x =
                kind == 1 ? source.uniform(-1000.0, 1000.0) : source.logUniform(-8, 14) * 9.0;
            const std::optional<Fixed> fixed = Fixed::fromDouble(x);
            const std::optional<std::int64_t> expected = countByFixedNotation(x);
            QVERIFY2(fixed.has_value() && expected.has_value(), exactText(x).constData());
            QVERIFY2(fixed->count() == *expected, exactText(x).constData());

            // The fixed rendering reads back as the same value, to the nearest double.
            const std::string text = mnsx::renderFixed(*fixed);
            const std::optional<double> read = readNumber(text);
            QVERIFY2(read.has_value(), text.c_str());
            QVERIFY2(exactText(*read) == exactText(fixed->toDouble()), text.c_str());
            // This way back works because the count came from a double. Near 9E14 doubles are
            // 0.125 apart, or 1250 counts, so a count picked at random would rarely return.
            QVERIFY2(Fixed::fromDouble(*read) == fixed, text.c_str());
        }
    }

    void toDoubleMatchesTheDecimalText()
    {
        DoubleSource source;
        for (int i = 0; i < samples; ++i) {
            // Nearly all of these counts are beyond 2^53, where the double cannot hold each count
            // and the rounding matters.
            const std::int64_t count = source.anyCount();
            const double value = Fixed::fromCount(count).toDouble();
            QVERIFY2(exactText(value) == exactText(nearestDoubleOfCount(count)),
                     QByteArray::number(qint64(count)).constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberProperties)
#include "tst_numberproperties.moc"
