/*
 * Checks the conversions between Windows-1252 bytes and UTF-8 or UTF-16 text in both directions.
 * Each _data slot fills a table, and Qt Test runs the slot of the same name once per row. The
 * first two tests cover bytes that must come back unchanged; the others cover text with parts that
 * have no byte and turn into question marks.
 */
#include "catalogue/windows1252.h"
#include "support/bytes.h"

#include <QLocale>
#include <QTest>

using mnsx::test::bytes;
using mnsx::test::view;

class TestWindows1252 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void bytesBecomeUnicode_data()
    {
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<QString>("unicode");
        QTest::newRow("ASCII Metre") << QByteArray("Metre") << QStringLiteral("Metre");
        QTest::newRow("80 euro sign") << QByteArray("\x80") << QStringLiteral("\u20AC");
        QTest::newRow("85 ellipsis, 99 trade mark")
            << QByteArray("\x85\x99") << QStringLiteral("\u2026\u2122");
        QTest::newRow("9F Y diaeresis") << QByteArray("\x9F") << QStringLiteral("\u0178");
        // Windows-1252 assigns no character to these five bytes, so they stand for the code points
        // of the same number. Turning them into ? would lose them on the way back.
        QTest::newRow("81 8D 8F 90 9D keep their C1 values")
            << QByteArray("\x81\x8D\x8F\x90\x9D")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("A0 no-break space, B0 degree, FF y diaeresis")
            << QByteArray("\xA0\xB0\xFF") << QStringLiteral("\u00A0\u00B0\u00FF");
        QTest::newRow("B5 micro sign before m") << QByteArray("\xB5m") << QStringLiteral("\u00B5m");
    }

    void bytesBecomeUnicode()
    {
        QFETCH(QByteArray, ansi);
        QFETCH(QString, unicode);
        QCOMPARE(bytes(mnsx::windows1252ToUtf8(view(ansi))), unicode.toUtf8());
        QCOMPARE(QString::fromStdU16String(mnsx::windows1252ToUtf16(view(ansi))), unicode);
        QCOMPARE(bytes(mnsx::utf8ToWindows1252(view(unicode.toUtf8()))), ansi);
        QCOMPARE(bytes(mnsx::utf16ToWindows1252(unicode.toStdU16String())), ansi);
    }

    void everyByteSurvivesARoundTrip()
    {
        std::string all;
        // The counter is an int because an eight-bit one could never pass 255 and the loop would
        // not end. Byte 00 is covered here, as a QByteArray built from a bare literal stops at it.
        for (int b = 0; b <= 255; ++b) {
            all += static_cast<char>(b);
        }
        const std::string utf8 = mnsx::windows1252ToUtf8(all);
        QVERIFY(QString::fromUtf8(bytes(utf8)).toUtf8() == bytes(utf8)); // valid UTF-8
        QCOMPARE(bytes(mnsx::utf8ToWindows1252(utf8)), bytes(all));
        QCOMPARE(bytes(mnsx::utf16ToWindows1252(mnsx::windows1252ToUtf16(all))), bytes(all));
        QCOMPARE(mnsx::windows1252ToUtf16(all).size(), std::size_t(256));
    }

    void unmappableCharactersBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("Greek alpha") << QStringLiteral("\u03B1=1") << QByteArray("?=1");
        // Bytes 80 and 82 already mean U+20AC and U+201A. Copying every code point below U+0100
        // straight to a byte would therefore turn U+0080 into a euro sign.
        QTest::newRow("U+0080 and U+0082 have no byte")
            << QStringLiteral("\u0080\u0082") << QByteArray("??");
        QTest::newRow("CJK") << QStringLiteral("\u7C73") << QByteArray("?");
        // The character takes two UTF-16 units and four UTF-8 bytes, and both routes must still
        // give a single question mark.
        QTest::newRow("emoji outside the BMP is one ?")
            << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a?b");
    }

    void unmappableCharactersBecomeQuestionMarks()
    {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, ansi);
        QCOMPARE(bytes(mnsx::utf8ToWindows1252(view(unicode.toUtf8()))), ansi);
        QCOMPARE(bytes(mnsx::utf16ToWindows1252(unicode.toStdU16String())), ansi);
    }

    void malformedUtf8BecomesOneQuestionMarkPerSequence_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("lone continuation 80") << QByteArray("a\x80z") << QByteArray("a?z");
        QTest::newRow("two lone continuations") << QByteArray("\x80\xBF") << QByteArray("??");
        QTest::newRow("lead C3 at the end") << QByteArray("a\xC3") << QByteArray("a?");
        QTest::newRow("E2 82 cut short before z") << QByteArray("\xE2\x82z") << QByteArray("?z");
        QTest::newRow("overlong C0 80") << QByteArray("\xC0\x80") << QByteArray("??");
        // After E0 only A0 to BF may follow, so E0 fails alone and each 80 is then a stray
        // continuation: three marks. E2 82 above is a valid beginning, so its two bytes share one
        // mark.
        QTest::newRow("overlong E0 80 80") << QByteArray("\xE0\x80\x80") << QByteArray("???");
        QTest::newRow("surrogate ED A0 80") << QByteArray("\xED\xA0\x80") << QByteArray("???");
        QTest::newRow("beyond U+10FFFF F4 90 80 80")
            << QByteArray("\xF4\x90\x80\x80") << QByteArray("????");
        QTest::newRow("F5 never starts a sequence") << QByteArray("\xF5") << QByteArray("?");
        QTest::newRow("FF") << QByteArray("\xFF") << QByteArray("?");
        QTest::newRow("F0 9F 98 cut short, then euro")
            << QByteArray("\xF0\x9F\x98\xE2\x82\xAC") << QByteArray("?\x80");
    }

    void malformedUtf8BecomesOneQuestionMarkPerSequence()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, ansi);
        QCOMPARE(bytes(mnsx::utf8ToWindows1252(view(utf8))), ansi);
    }

    void unpairedSurrogatesBecomeQuestionMarks()
    {
        const std::u16string text{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
        QCOMPARE(bytes(mnsx::utf16ToWindows1252(text)), QByteArray("a?b?"));
    }
};

QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
