/*
 * Feeds texts to the number reader and compares the result with the exact double, or with the
 * 16-bit integer for the whole-number variant. The tables cover the grammar (blanks, signs,
 * exponents, hexadecimal and octal prefixes), correct rounding at ties, the ends of the double
 * range, and texts of a mebibyte. Two outcomes are kept apart throughout: a text without a number
 * reads as 0, while a number too large for the result type gives an empty optional. Too small a
 * number is no failure and reads as 0.
 */
#include "conversion/numberreader.h"
#include "exactdouble.h"
#include "support/bytes.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using mnsx::readNumber;
using mnsx::readWholeNumber;
using mnsx::test::exactText;
using mnsx::test::view;

namespace {

// The character comes first here but the count comes first in QByteArray; char and int convert
// into each other, so swapped arguments would compile.
QByteArray repeated(char c, int count)
{
    return QByteArray(count, c);
}

// The exact halfway point between the largest subnormal and the smallest normal double:
// 768 significant digits, all of which decide the rounding.
constexpr char halfwayBelowSmallestNormal[] =
    "2.2250738585072011360574097967091319759348195463516456480234261097248222220210769455165295"
    "239081350879141491589130396211068700864386945946455276572074078206217433799881410632673292"
    "535522868813721490129811224514518898490572223072852551331557550159143974763979834118019993"
    "239625482890171070818506906306666559949382757725720157630626906633326475653000092458883164"
    "330377797918696120494973903778297049050510806099407302629371289589500035837999672072543043"
    "602840788957717961509455167482434710307026091446215722898802581825451803257070188608721131"
    "280795122334262883686223215037756666225039825343359745688844239002654981983854879482922068"
    "947216898310996983658468140228542433306603398508864458040010349339704275671864433837704860"
    "3786162277173854562306587467901408672332763671875";

// The same text with its last digit 5 made 4 followed by nines: just below the halfway point.
QByteArray justBelowHalfway()
{
    // The result has 798 digits and lies below the tie by one unit in the last of them. Rounded to
    // 768 digits it would become the tie again and go up instead of down.
    QByteArray text(halfwayBelowSmallestNormal);
    text.chop(1);
    return text + "4" + repeated('9', 30);
}

} // namespace

class TestNumberReader : public QObject {
    Q_OBJECT

private slots:
    // Makes the C locale the default for the whole run.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void readsNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");

        // Blanks, tabs and line feeds vanish wherever they stand.
        QTest::newRow("12") << QByteArray("12") << 12.0;
        QTest::newRow("1 2 reads 12") << QByteArray("1 2") << 12.0;
        QTest::newRow("tab 3 line feed") << QByteArray("\t3\n") << 3.0;
        // With the blanks gone this is -1.5E2; they may even separate the sign, the point and the
        // exponent letter from their digits.
        QTest::newRow(" - 1 . 5 E 2") << QByteArray(" - 1 . 5 E 2") << -150.0;
        QTest::newRow("1 E - 2") << QByteArray("1 E - 2") << 0.01;

        // Reading stops at the first character that cannot continue.
        QTest::newRow("12abc") << QByteArray("12abc") << 12.0;
        QTest::newRow("1.2.3") << QByteArray("1.2.3") << 1.2;
        QTest::newRow("1,5 has no decimal comma") << QByteArray("1,5") << 1.0;
        QTest::newRow("1e5e5") << QByteArray("1e5e5") << 1e5;
        // A carriage return is not among the blanks that vanish, so it ends the number, where a
        // line feed would have given 34.
        QTest::newRow("3 carriage return 4") << QByteArray("3\r4") << 3.0;
        // The literal is split because \06 would be read as one octal escape, and the size 3 is
        // given because QByteArray would otherwise stop at the NUL.
        QTest::newRow("5 NUL 6") << QByteArray("5\0"
                                               "6",
                                               3)
                                 << 5.0;

        // Signs and points.
        QTest::newRow("+7") << QByteArray("+7") << 7.0;
        QTest::newRow(".5") << QByteArray(".5") << 0.5;
        QTest::newRow("-.5") << QByteArray("-.5") << -0.5;
        QTest::newRow("5.") << QByteArray("5.") << 5.0;
        // One sign is accepted, and the second cannot begin a number. The outcome is 0, not a
        // failure.
        QTest::newRow("--5") << QByteArray("--5") << 0.0;
        QTest::newRow("-0") << QByteArray("-0") << 0.0;

        // Exponents: E or D, either case; a letter without digits ends the number.
        QTest::newRow("1D2") << QByteArray("1D2") << 100.0;
        QTest::newRow("1d-2") << QByteArray("1d-2") << 0.01;
        QTest::newRow("2E3") << QByteArray("2E3") << 2000.0;
        QTest::newRow("1e+3") << QByteArray("1e+3") << 1000.0;
        QTest::newRow("1.E5") << QByteArray("1.E5") << 1e5;
        // The letter is taken back when no digit follows it, with or without a sign in between;
        // the digits before it still count.
        QTest::newRow("1e") << QByteArray("1e") << 1.0;
        QTest::newRow("1e+") << QByteArray("1e+") << 1.0;
        QTest::newRow("1D-") << QByteArray("1D-") << 1.0;
        QTest::newRow("1ex") << QByteArray("1ex") << 1.0;
        // Zero stays zero under any exponent, so this must not fail as 1E999 does.
        QTest::newRow("0E999 is zero") << QByteArray("0E999") << 0.0;
        // The size of the exponent counts, not its number of digits: leading zeros must not make
        // it look too large.
        QTest::newRow("1E0000000000000000000005") << QByteArray("1E0000000000000000000005") << 1e5;
        // This exponent does not fit in 64 bits. If it wrapped around it could turn into a small
        // or positive one; the result has to be 0.
        QTest::newRow("1E-99999999999999999999") << QByteArray("1E-99999999999999999999") << 0.0;
        QTest::newRow("1E-999") << QByteArray("1E-999") << 0.0;
        QTest::newRow("-1E-999") << QByteArray("-1E-999") << 0.0;
        // The 1 stands in the 1000th decimal place, so the text means 1E-1000 * 1E1000. Neither
        // part fits a double alone, so they must be combined before the range is judged.
        QTest::newRow("1000 zeros then 1E1000") << ("." + repeated('0', 999) + "1E1000") << 1.0;

        // No number at all.
        QTest::newRow("empty") << QByteArray("") << 0.0;
        QTest::newRow("blanks only") << QByteArray("  \t\n ") << 0.0;
        QTest::newRow("abc") << QByteArray("abc") << 0.0;
        QTest::newRow(".") << QByteArray(".") << 0.0;
        QTest::newRow("-") << QByteArray("-") << 0.0;
        QTest::newRow("+") << QByteArray("+") << 0.0;
        QTest::newRow("-.") << QByteArray("-.") << 0.0;
        QTest::newRow("E5") << QByteArray("E5") << 0.0;
        QTest::newRow(".E5") << QByteArray(".E5") << 0.0;

        // Hexadecimal and octal whole numbers.
        QTest::newRow("&HFF") << QByteArray("&HFF") << 255.0;
        QTest::newRow("&hff") << QByteArray("&hff") << 255.0;
        QTest::newRow("& H F F") << QByteArray("& H F F") << 255.0;
        // E is a digit after &H: 1 * 256 + 14 * 16 + 5 = 485.
        QTest::newRow("&H1E5 is hex not exponent") << QByteArray("&H1E5") << 485.0;
        QTest::newRow("&HFFG") << QByteArray("&HFFG") << 255.0;
        // Not taken as a 16-bit pattern, which would make it -1.
        QTest::newRow("&HFFFF is unsigned") << QByteArray("&HFFFF") << 65535.0;
        QTest::newRow("&o17") << QByteArray("&o17") << 15.0;
        QTest::newRow("&O17") << QByteArray("&O17") << 15.0;
        QTest::newRow("&O78") << QByteArray("&O78") << 7.0;
        QTest::newRow("&H") << QByteArray("&H") << 0.0;
        QTest::newRow("&O") << QByteArray("&O") << 0.0;
        QTest::newRow("&") << QByteArray("&") << 0.0;
        QTest::newRow("&X1") << QByteArray("&X1") << 0.0;
        // The prefix is only recognised at the start; after a sign the & ends the reading with no
        // digit seen.
        QTest::newRow("-&HFF is a lone sign") << QByteArray("-&HFF") << 0.0;
        QTest::newRow("&H.5 stops at the point") << QByteArray("&H.5") << 0.0;
        // Leading zeros must not use up any limit on the number of digits.
        QTest::newRow("1000 hex zeros then 1") << ("&H" + repeated('0', 1000) + "1") << 1.0;
        QTest::newRow("&H1FFFFFFFFFFFFF") << QByteArray("&H1FFFFFFFFFFFFF") << 9007199254740991.0;
        // 2^53 + 1 lies midway between the doubles 2^53 and 2^53 + 2, and the one with the even
        // last bit is 2^53. The next row, 2^53 + 3, goes up to 2^53 + 4 by the same rule.
        QTest::newRow("&H20000000000001 ties to even")
            << QByteArray("&H20000000000001") << 9007199254740992.0;
        QTest::newRow("&H20000000000003 ties to even")
            << QByteArray("&H20000000000003") << 9007199254740996.0;
        // The value is 2^93 + 2^40 + 1, with doubles 2^41 apart. Without the final 1 it would tie
        // and go down to 2^93, so bits far below the 53 kept ones still have to be noticed.
        QTest::newRow("&H200000000000010000000001 rounds up past the tie")
            << QByteArray("&H200000000000010000000001") << 9903520314283044398216249344.0;
        // All 64 bits are ones, so rounding to 53 carries through the whole number and raises the
        // exponent.
        QTest::newRow("&O1777777777777777777777 is 2^64 - 1 and rounds to 2^64")
            << QByteArray("&O1777777777777777777777") << 18446744073709551616.0;
        // An octal digit is 3 bits: 341 zeros shift the 1 by 1023, the highest power of two that a
        // double holds.
        QTest::newRow("&O1 and 341 zeros is 2^1023")
            << ("&O1" + repeated('0', 341)) << std::ldexp(1.0, 1023);
        // 1020 one bits round up to the next power of two, which is still in range; one more F is
        // not.
        QTest::newRow("&H and 255 Fs rounds to 2^1020")
            << ("&H" + repeated('F', 255)) << std::ldexp(1.0, 1020);

        // The correctly rounded double of the digits read.
        QTest::newRow("0.1") << QByteArray("0.1") << 0.1;
        QTest::newRow("9007199254740993 ties to even")
            << QByteArray("9007199254740993") << 9007199254740992.0;
        QTest::newRow("9007199254740995 ties to even")
            << QByteArray("9007199254740995") << 9007199254740996.0;
        // The first digits are 2^53 + 1, a tie. The 1 after a thousand zeros lifts the number
        // above it, so the result is 2^53 + 2; the next row lacks that 1 and goes down.
        QTest::newRow("9007199254740993 and a 1 after 1000 zeros")
            << ("9007199254740993." + repeated('0', 1000) + "1") << 9007199254740994.0;
        QTest::newRow("9007199254740993 and 1000 zeros")
            << ("9007199254740993." + repeated('0', 1000)) << 9007199254740992.0;
        // Doubles above 1 are 2^-52 apart, so this is exactly half a step. The two rows after it
        // lie just above and just below.
        QTest::newRow("1 + 2^-53 ties to 1")
            << QByteArray("1.00000000000000011102230246251565404236316680908203125") << 1.0;
        QTest::newRow("1 + 2^-53 and 001 rounds up")
            << QByteArray("1.00000000000000011102230246251565404236316680908203125001")
            << 1.0000000000000002;
        QTest::newRow("1 + 2^-53 with its last 5 made 49 rounds down")
            << QByteArray("1.00000000000000011102230246251565404236316680908203124999") << 1.0;
        // The tie goes up because the smallest normal has a fraction of all zero bits, the even
        // side; the largest subnormal has all ones.
        QTest::newRow("halfway below the smallest normal ties to it")
            << (QByteArray(halfwayBelowSmallestNormal) + "E-308")
            << std::numeric_limits<double>::min();
        // nextafter towards 0 gives the largest subnormal.
        QTest::newRow("just below that halfway point")
            << (justBelowHalfway() + "E-308")
            << std::nextafter(std::numeric_limits<double>::min(), 0.0);
        QTest::newRow("that halfway point and a 1 after 100 zeros")
            << (QByteArray(halfwayBelowSmallestNormal) + repeated('0', 100) + "1E-308")
            << std::numeric_limits<double>::min();
        // Slightly above the largest double but less than half a step, so it rounds back; with 9
        // as its last digit it passes the half and fails.
        QTest::newRow("1.7976931348623158E308 is the largest double")
            << QByteArray("1.7976931348623158E308") << std::numeric_limits<double>::max();
        // Half of the smallest subnormal is about 2.47032822920623272E-324, between this row and
        // the next.
        QTest::newRow("2.4703282292062328E-324 rounds up to the smallest subnormal")
            << QByteArray("2.4703282292062328E-324") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("2.4703282292062327E-324 rounds down to 0")
            << QByteArray("2.4703282292062327E-324") << 0.0;
        // The digits alone are beyond the range; with the exponent they are 1 - 1E-400, which
        // rounds to 1.
        QTest::newRow("400 nines and E-400") << (repeated('9', 400) + "E-400") << 1.0;
    }
    void readsNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        const std::optional<double> value = readNumber(view(text));
        // Comes before the dereference below, which an empty optional would make undefined.
        QVERIFY(value.has_value());
        QCOMPARE(exactText(*value), exactText(expected));
    }

    void failsBeyondTheDoubleRange_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("1E999") << QByteArray("1E999");
        QTest::newRow("-1E999") << QByteArray("-1E999");
        QTest::newRow("1D309") << QByteArray("1D309");
        // Counterpart of the huge negative exponent: the same size with a plus sign fails instead
        // of giving 0.
        QTest::newRow("1E99999999999999999999") << QByteArray("1E99999999999999999999");
        QTest::newRow("400 nines") << repeated('9', 400);
        QTest::newRow("1.7976931348623159E308 rounds past the largest double")
            << QByteArray("1.7976931348623159E308");
        // The value 2^1024 - 1 is below 2^1024 but rounds up to it, so the range has to be checked
        // after rounding.
        QTest::newRow("&H and 256 Fs") << ("&H" + repeated('F', 256));
        QTest::newRow("&O2 and 341 zeros is 2^1024") << ("&O2" + repeated('0', 341));
        // Over four million bits; the count of dropped digits must not overflow on the way to the
        // failure.
        QTest::newRow("&H1 and a megabyte of zeros") << ("&H1" + repeated('0', 1 << 20));
    }
    void failsBeyondTheDoubleRange()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!readNumber(view(text)).has_value());
    }

    // Texts of a mebibyte: a number spread over the whole text reads like its short form.
    void readsLongTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("expected");
        constexpr int mebibyte = 1 << 20;
        // Digits past the first few cannot change the result here, yet all of them have to be
        // passed over.
        QTest::newRow("1. and a megabyte of 2s")
            << ("1." + repeated('2', mebibyte)) << true << 1.2222222222222223;
        QTest::newRow("a megabyte of blanks then 5")
            << (repeated(' ', mebibyte) + "5") << true << 5.0;
        // The value 10^-1048577 is far too small, so it reads as 0 and not as a failure.
        QTest::newRow("a megabyte of zeros after the point then 1")
            << ("." + repeated('0', mebibyte) + "1") << true << 0.0;
        QTest::newRow("&H, a megabyte of zeros and F")
            << ("&H" + repeated('0', mebibyte) + "F") << true << 15.0;
        QTest::newRow("&H and a megabyte of Fs")
            << ("&H" + repeated('F', mebibyte)) << false << 0.0;
        QTest::newRow("1 and a megabyte of zeros")
            << ("1" + repeated('0', mebibyte)) << false << 0.0;
        // 1048576 digits less 1048570 places leave six before the point: 777777.777...
        QTest::newRow("a megabyte of digits and E-1048570")
            << (repeated('7', mebibyte) + "E-1048570") << true << 7.7777777777777779e5;
    }
    void readsLongTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        QFETCH(double, expected);
        const std::optional<double> value = readNumber(view(text));
        // In unreadable rows expected is a filler, so only the missing value is checked.
        QCOMPARE(value.has_value(), readable);
        if (readable)
            QCOMPARE(exactText(*value), exactText(expected));
    }

    void readsWholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("expected");
        // Halves go to the even neighbour, so 2.5 goes down and 3.5 in the next row goes up.
        QTest::newRow("2.5 goes to 2") << QByteArray("2.5") << true << 2;
        QTest::newRow("3.5 goes to 4") << QByteArray("3.5") << true << 4;
        QTest::newRow("2.6 goes to 3") << QByteArray("2.6") << true << 3;
        QTest::newRow("0.5 goes to 0") << QByteArray("0.5") << true << 0;
        QTest::newRow("-2.5 goes to -2") << QByteArray("-2.5") << true << -2;
        QTest::newRow("-3.5 goes to -4") << QByteArray("-3.5") << true << -4;
        QTest::newRow("-0.4 goes to 0") << QByteArray("-0.4") << true << 0;
        QTest::newRow("3 line feed") << QByteArray("3\n") << true << 3;
        QTest::newRow("empty") << QByteArray("") << true << 0;
        QTest::newRow("&H7FFF") << QByteArray("&H7FFF") << true << 32767;
        QTest::newRow("32767") << QByteArray("32767") << true << 32767;
        QTest::newRow("-32768") << QByteArray("-32768") << true << -32768;
        // Rounding comes before the check of the 16-bit range: this tie goes to the even -32768,
        // which fits, while 32767.5 goes to the even 32768, which does not.
        QTest::newRow("-32768.5 goes to -32768") << QByteArray("-32768.5") << true << -32768;
        QTest::newRow("32767.5 goes to 32768 and fails") << QByteArray("32767.5") << false << 0;
        QTest::newRow("-32769") << QByteArray("-32769") << false << 0;
        QTest::newRow("40000") << QByteArray("40000") << false << 0;
        // A number that already fails as a double fails here too.
        QTest::newRow("1E999") << QByteArray("1E999") << false << 0;
    }
    void readsWholeNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        QFETCH(int, expected);
        const std::optional<std::int16_t> value = readWholeNumber(view(text));
        QCOMPARE(value.has_value(), readable);
        // The value is widened to int to match the type of the table's column.
        if (readable)
            QCOMPARE(int(*value), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberReader)
#include "tst_numberreader.moc"
