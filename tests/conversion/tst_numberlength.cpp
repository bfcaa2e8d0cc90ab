// How much of a text the number reader takes: the window marks the rest as unread.

#include "conversion/numberreader.h"

#include <QLocale>
#include <QTest>

#include <string>

// The length counts bytes of the original text, blanks included, and not just the characters that
// form the number.
class TestNumberLength : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void lengthRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        // Blanks behind the number count as read: "1.5D-3 m" gives 6 for the number and 1 for the
        // blank. A text without a number gives 0, unless it is all blanks, which are read whole.
        const struct {
            const char* tag;
            const char* text;
            int length;
        } rows[] = {
            {"empty", "", 0},
            {"blanks alone are read", " \t\n", 3},
            {"whole number", "12", 2},
            {"a comma stops it", "1,5", 1},
            {"the blank after 3 is read, the unit is not", "3 ft", 2},
            {"letters after the digits", "12abc", 2},
            {"blanks around and inside", " 1 2 ", 5},
            {"decimal", "1.5", 3},
            {"a trailing point belongs to the number", "1.", 2},
            {"a leading point", ".5x", 2},
            {"a second point stops it", "1.2.3", 3},
            {"sign", "-3", 2},
            {"exponent", "1e5", 3},
            {"exponent with sign and D", "1.5D-3 m", 7},
            {"exponent letter without digits", "2e", 1},
            {"exponent sign without digits", "2e+x", 1},
            {"zeros take their exponent too", "0e5", 3},
            {"hexadecimal", "&HFF", 4},
            {"octal stops at 8", "&O178", 4},
            {"a prefix without digits is no number", "&Hxy", 0},
            {"a lone sign is no number", "-", 0},
            {"a lone point is no number", ".", 0},
            {"letters are no number", "abc", 0},
            {"a sign before the prefix", "-&H10", 0},
        };
        // The tag names the row in the test output, so a failure points to its rule.
        for (const auto& row : rows)
            QTest::newRow(row.tag) << QByteArray(row.text) << row.length;
    }
    void lengthRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        // The view gets its size explicitly, so no terminating NUL is searched for. The cast gives
        // both sides of QCOMPARE the same type.
        QCOMPARE(int(mnsx::numberLength(std::string_view(text.constData(), text.size()))), length);
    }

    // What the reader took is a text that reads as the same number as the whole.
    void theBeginningReadsAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char* text : {"1,5", "3 ft", "12abc", "1.5D-3 m", "2e", "&O178", "7 . 5"})
            QTest::newRow(text) << QByteArray(text);
    }
    void theBeginningReadsAsTheWhole()
    {
        QFETCH(QByteArray, text);
        const std::string whole = text.toStdString();
        // Cuts off what was not read: "&O178" leaves "&O17", which is 15 both ways, and "2e"
        // leaves "2".
        const std::string taken = whole.substr(0, mnsx::numberLength(whole));
        // Whole optionals are compared, so two failed reads would also count as equal.
        QCOMPARE(mnsx::readNumber(taken), mnsx::readNumber(whole));
    }
};

QTEST_MAIN(TestNumberLength)
#include "tst_numberlength.moc"
