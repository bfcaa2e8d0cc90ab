// Arguments reach the bus as Qt's UTF-8 decoder would have made them: well-formed
// sequences kept, each byte that starts none a U+FFFD.

#include "utf8.h"

#include <QRandomGenerator>
#include <QTest>

using mnsx::linkclient::wellFormedUtf8;

class TestLinkUtf8 : public QObject {
    Q_OBJECT

private slots:
    void malformedSequences_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("ASCII") << QByteArray("SetAmt 12.5") << QByteArray("SetAmt 12.5");
        QTest::newRow("euro sign") << QByteArray("3 \xE2\x82\xAC") << QByteArray("3 \xE2\x82\xAC");
        QTest::newRow("a Latin-1 byte")
            << QByteArray("W\xE4hrung") << QByteArray("W\xEF\xBF\xBDhrung");
        // C0 could only start an overlong form, so neither byte belongs to a sequence: two bytes
        // in, two U+FFFD out.
        QTest::newRow("overlong slash")
            << QByteArray("\xC0\xAF") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD");
        // After ED only 80 to 9F may follow, so A0 already breaks the sequence. ED, A0 and 80 are
        // then replaced one by one, and three bytes become nine.
        QTest::newRow("surrogate")
            << QByteArray("\xED\xA0\x80") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
        // E2 calls for two more bytes and gets one. Both E2 and 82 are replaced singly, not the
        // cut sequence as a whole.
        QTest::newRow("cut short at the end")
            << QByteArray("a\xE2\x82") << QByteArray("a\xEF\xBF\xBD\xEF\xBF\xBD");
        QTest::newRow("four bytes")
            << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80")
            << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    }

    void malformedSequences()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, sent);
        QCOMPARE(QByteArray::fromStdString(wellFormedUtf8(bytes.toStdString())), sent);
    }

    void agreesWithQtOnRandomBytes()
    {
        // The fixed seed gives the same inputs on every run, so a failure can be repeated.
        QRandomGenerator random(20261224);
        for (int round = 0; round < 20000; ++round) {
            // The upper bound is exclusive: 1 to 11 bytes, never an empty input.
            QByteArray bytes(random.bounded(1, 12), '\0');
            for (char& b : bytes) {
                // Mostly the bytes around the rules' edges.
                const quint32 pick = random.bounded(4);
                // A quarter of the bytes are ASCII, a quarter continuation bytes, and half 0xC0 to
                // 0xFF, which includes values such as C0 and FF that no valid sequence contains.
                b = static_cast<char>(pick == 0   ? random.bounded(0x20, 0x80)
                                      : pick == 1 ? random.bounded(0x80, 0xC0)
                                                  : random.bounded(0xC0, 0x100));
            }
            // Qt's own decoding and re-encoding is the expected result.
            const QByteArray viaQt = QString::fromUtf8(bytes).toUtf8();
            QVERIFY2(QByteArray::fromStdString(wellFormedUtf8(bytes.toStdString())) == viaQt,
                     bytes.toHex(' ').constData());
        }
    }
};

QTEST_APPLESS_MAIN(TestLinkUtf8)
#include "tst_linkutf8.moc"
