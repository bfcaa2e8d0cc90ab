// The link as outside programs use it: dbus-send and gdbus against the real program on
// a private bus, one fresh converter for every case.

#include "appfolder.h"
#include "catalogues.h"
#include "converter.h"
#include "linkclients.h"
#include "monitor.h"
#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace mnsx::e2e;

namespace {
using ItemTexts = QList<QPair<QString, QString>>;

// Every item right after start-up on the fixture catalogue.
ItemTexts startUpState()
{
    // FromUnit and ToUnit are positions in the category's unit list, so 1 and 2 stand for
    // Kilometres and Metres, and the amount 1 gives 1000. Most cases state what they expect as a
    // few changes to this list, so a different start-up state in the fixture breaks them together.
    return {{"Category", "1"},
            {"FromUnit", "1"},
            {"ToUnit", "2"},
            {"SetAmt", "1"},
            {"CatLabel", "Distance"},
            {"ToAmt", "1000"},
            {"FromLabel", "Kilometres"},
            {"ToLabel", "Metres"},
            {"FromAmt", "1"},
            {"Label1", "To"},
            {"Label2", "&From"}};
}

// Works on its own copy of the list, so the caller's list stays as it was. Names are matched
// exactly, case included. A change whose item is not in the list is dropped without a word, so a
// new item must also be added to startUpState() before a case can expect it. For example,
// {"ToUnit", "3"} replaces the "2" and leaves the other entries alone.
ItemTexts with(ItemTexts texts, const ItemTexts& changes)
{
    for (const auto& [item, text] : changes) {
        for (auto& entry : texts) {
            if (entry.first == item)
                entry.second = text;
        }
    }
    return texts;
}
} // namespace

// Each case pokes items and then reads the whole state back, because a poke may rewrite other
// items than its own. The display and bus in m_stage live for the whole class, while m_run is
// replaced for every case and every data row, so no row sees what an earlier one poked.
class E2eLink : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase() once before the first case, init() and
    // cleanup() around every data row. A slot ending in _data fills the table for the slot of the
    // same name without the ending.
    void initTestCase();
    void init();
    void cleanup();

    void interfaceIsIntrospectable();
    void startUpStateOnTheLink();
    void categoryPoke_data();
    void categoryPoke();
    void unitPoke_data();
    void unitPoke();
    void amountPoke_data();
    void amountPoke();
    void labelPokeChangesOnlyThatLabel_data();
    void labelPokeChangesOnlyThatLabel();
    void itemNamesIgnoreCase_data();
    void itemNamesIgnoreCase();
    void unknownItemIsRefused_data();
    void unknownItemIsRefused();
    void executeIsRefused_data();
    void executeIsRefused();
    void windows1252RoundTrip_data();
    void windows1252RoundTrip();
    void adviseOnToAmtReceivesEachNewResult();
    void adviseOnEveryItemSeesTheProgramsOwnWrites();
    void secondInstanceRunsWithoutTheName();
    void nameIsGoneOnceTheWindowHasClosed();

private:
    void poke(const QString& item, const QString& text);
    QString request(const QString& item);
    void compareItems(const ItemTexts& expected);

    // Declared before m_run so that it is destroyed after it: a converter still running at the end
    // goes before the display and bus it uses.
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<RunningConverter> m_run;
};

void E2eLink::initTestCase()
{
    // Sets the default locale of this test process only. The converter is a separate process and
    // takes its locale from its own environment.
    QLocale::setDefault(QLocale::c());
    // One display and bus for the whole group; a fresh converter for every case.
    m_stage = std::make_unique<Stage>();
    QString why;
    // A failure here makes Qt Test skip all the cases, so they can count on a started stage.
    QVERIFY2(m_stage->start(&why), qPrintable(why));
}

void E2eLink::init()
{
    QVERIFY(m_stage);
    // The last converter's name must be released before the next one asks for it.
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    // Stored before start() is tried, so the object is owned by the member whether or not the
    // start succeeds.
    m_run = std::make_unique<RunningConverter>();
    QString why;
    QVERIFY2(m_run->start(*m_stage, RunningConverter::fixture(), &why), qPrintable(why));
}

// The state is collected first and checked last. A failed QVERIFY or QCOMPARE returns at once, so
// a check placed above the reset would leave the old converter holding the link name, and the next
// init() would wait for it in vain.
void E2eLink::cleanup()
{
    // Empty when the case has closed the converter itself, as nameIsGoneOnceTheWindowHasClosed()
    // does.
    if (!m_run)
        return;
    // Nothing on the link path shows a message: the main window is still alone.
    QList<XWindow> windows;
    // The return value is not used: the list of windows is compared further down, after the
    // converter has been ended, so that a timeout here cannot leave the function early.
    waitForWindows(
        *m_stage, QStringLiteral("Mensurix 5.02"),
        [](const QList<XWindow>& seen) { return seen.size() == 1; }, windows, 3000);
    // Whatever a case poked, the program is still there and closes cleanly.
    const bool wasRunning = m_run->converter().isRunning();
    // isRunning() has to be asked before this call, which ends the process. The error output is
    // copied afterwards, to include what was written while closing, but before the reset destroys
    // the converter that holds it.
    const Exit exit = m_run->converter().terminate();
    const QByteArray complaints = m_run->converter().standardError();
    m_run.reset();
    // Checked first, because a converter that died during the case would also fail the window
    // count, and its error output tells more than a wrong number of windows.
    QVERIFY2(wasRunning, complaints.constData());
    QCOMPARE(windows.size(), 1);
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe() + u' ' + QString::fromUtf8(complaints)));
}

// The checks in here return from poke() only. A failed poke marks the case as failed, but the case
// carries on with its next line, so later failures in the same row may just follow from the first.
void E2eLink::poke(const QString& item, const QString& text)
{
    const ClientReply reply = dbusSend(*m_stage, QStringLiteral("Poke"), {item, text});
    QVERIFY2(reply.ok, qPrintable(reply.describe));
    QCOMPARE(reply.text, QString()); // Poke returns nothing
}

// A refused request comes back as its description in square brackets instead of a text. Comparing
// it with "1000", say, then fails and prints the reason, so callers need no error check of their
// own. A case that expects a refusal has to call dbusSend() itself to see the error name.
QString E2eLink::request(const QString& item)
{
    const ClientReply reply = dbusSend(*m_stage, QStringLiteral("Request"), {item});
    return reply.ok ? reply.text : QStringLiteral("[%1]").arg(reply.describe);
}

// Asks for the items one by one in the order of the list and stops at the first that differs, so a
// failure names one item even when several are wrong. As in poke(), the caller goes on after a
// failure.
void E2eLink::compareItems(const ItemTexts& expected)
{
    for (const auto& [item, text] : expected) {
        const QString seen = request(item);
        QVERIFY2(
            seen == text,
            qPrintable(QStringLiteral("%1 holds \"%2\", expected \"%3\"").arg(item, seen, text)));
    }
}

void E2eLink::interfaceIsIntrospectable()
{
    const ToolResult result = m_stage->tool(
        QStringLiteral("gdbus"), {QStringLiteral("introspect"), QStringLiteral("--session"),
                                  QStringLiteral("--dest"), QStringLiteral("org.mensurix.MNSX50"),
                                  QStringLiteral("--object-path"), QStringLiteral("/Convert")});
    QVERIFY2(result.ok(), qPrintable(result.describe()));
    // Line breaks and runs of blanks become single blanks, so a signature is found even where
    // gdbus spreads its arguments over several lines.
    const QString text = QString::fromUtf8(result.out).simplified();
    for (const char* expected :
         {"interface org.mensurix.Link {", "Request(in s item, out s text);",
          "Poke(in s item, in s text);", "Execute(in s command);", "Changed(s item, s text);"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
}

void E2eLink::startUpStateOnTheLink()
{
    compareItems(startUpState());
}

void E2eLink::categoryPoke_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selects");
    QTest::addColumn<ItemTexts>("expected"); // when it selects

    // Builds what a selection must leave behind, whatever was set before: the units back at 1 and
    // 2 with their labels, and the unchanged amount 1 converted between them. Only the number, the
    // names and the result differ from row to row; Time, for instance, turns 1 Hours into 60
    // Minutes.
    const auto selected = [](const char* number, const char* name, const char* from, const char* to,
                             const char* result) {
        return ItemTexts{{"Category", number}, {"CatLabel", name},  {"FromUnit", "1"},
                         {"ToUnit", "2"},      {"FromLabel", from}, {"ToLabel", to},
                         {"ToAmt", result},    {"FromAmt", "1"}};
    };
    const ItemTexts time = selected("3", "Time", "Hours", "Minutes", "60");
    QTest::newRow("3 selects Time") << "3" << true << time;
    // A number halfway between two whole ones goes to the even one, so 2.5 gives 2 and 3.5 gives
    // 4, while 2.6 simply goes to the nearest, 3. Rounding halves upwards would pass the 3.5 row
    // but select Time here.
    QTest::newRow("2.5 rounds to even 2")
        << "2.5" << true << selected("2", "Weight", "Kilograms", "Grams", "1000");
    QTest::newRow("3.5 rounds to even 4")
        << "3.5" << true << selected("4", "W\u00e4hrung", "Euro", "Cent", "100");
    QTest::newRow("2.6 rounds to 3") << "2.6" << true << time;
    QTest::newRow("3 with a line end") << "3\n" << true << time;
    QTest::newRow("3 with a CR LF") << "3\r\n" << true << time;
    QTest::newRow("blanks around 3") << " 3 " << true << time;
    QTest::newRow("&H3 in hexadecimal") << "&H3" << true << time;
    // Selecting the category that is already current must not be skipped as no change. The case
    // has moved ToUnit to 3 beforehand, and this row expects it back at 2 with the result 1000.
    QTest::newRow("1, the current one, resets the units")
        << "1" << true << selected("1", "Distance", "Kilometres", "Metres", "1000");

    // From here on nothing may be selected. The expected column stays empty because categoryPoke()
    // derives the state from the poked text itself.
    QTest::newRow("0 is ignored") << "0" << false << ItemTexts();
    // Halfway between 0 and 1, so it goes to the even 0, which is no category.
    QTest::newRow("0.5 rounds to 0, ignored") << "0.5" << false << ItemTexts();
    QTest::newRow("-1 is ignored") << "-1" << false << ItemTexts();
    QTest::newRow("text without a number reads 0") << "abc" << false << ItemTexts();
    QTest::newRow("empty text reads 0") << "" << false << ItemTexts();
    QTest::newRow("5, above CategoryCount") << "5" << false << ItemTexts();
    QTest::newRow("30, a table row left empty") << "30" << false << ItemTexts();
    // The largest signed 16-bit number is 32767. The poke must be ignored like the other numbers
    // out of range, and cleanup() checks that the program is still running after it.
    QTest::newRow("40000, beyond 16 bits") << "40000" << false << ItemTexts();
    QTest::newRow("1E999, beyond the double range") << "1E999" << false << ItemTexts();
}

void E2eLink::categoryPoke()
{
    QFETCH(QString, text);
    QFETCH(bool, selects);
    QFETCH(ItemTexts, expected);

    // Away from the start-up units first, so that a selection shows by resetting them.
    poke(QStringLiteral("ToUnit"), QStringLiteral("3"));
    // Confirms the starting point: 1 Kilometres is 100000 Centimetres. Without it, a ToUnit poke
    // that did nothing would make the reset by a selection look right for no reason.
    QCOMPARE(request(QStringLiteral("ToAmt")), QStringLiteral("100000"));
    poke(QStringLiteral("Category"), text);
    // A selection leaves the plain number in Category, so "3\n", " 3 " and "&H3" all read back as
    // "3". An ignored text is kept exactly as poked: after "abc" Category holds "abc", while
    // CatLabel still says Distance and the units stay at 1 and 3.
    if (selects) {
        compareItems(expected);
    } else {
        // Stored, and nothing else.
        compareItems(with(startUpState(), {{"Category", text},
                                           {"ToUnit", "3"},
                                           {"ToLabel", "Centimetres"},
                                           {"ToAmt", "100000"}}));
    }
}

void E2eLink::unitPoke_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ItemTexts>("changes"); // against the start-up state

    // 1 Centimetres is a hundredth of the Metres in ToUnit. Results below 1 are written without
    // the zero before the point, so the text is ".01" and not "0.01".
    QTest::newRow("FromUnit 3") << "FromUnit"
                                << "3"
                                << ItemTexts{{"FromUnit", "3"},
                                             {"FromLabel", "Centimetres"},
                                             {"ToAmt", ".01"}};
    // Halves go to the even number here too: 2.5 picks unit 2, which makes both sides Metres and
    // the result 1.
    QTest::newRow("FromUnit 2.5 rounds to even 2")
        << "FromUnit"
        << "2.5" << ItemTexts{{"FromUnit", "2"}, {"FromLabel", "Metres"}, {"ToAmt", "1"}};
    QTest::newRow("FromUnit 3 with a line end")
        << "FromUnit"
        << "3\n"
        << ItemTexts{{"FromUnit", "3"}, {"FromLabel", "Centimetres"}, {"ToAmt", ".01"}};
    // Distance has three units in the fixture. The number 4 stays in the item, but the label and
    // the result still belong to unit 1, which is why only FromUnit is listed as changed.
    QTest::newRow("FromUnit 4, beyond the list, ignored") << "FromUnit"
                                                          << "4" << ItemTexts{{"FromUnit", "4"}};
    QTest::newRow("FromUnit 0 ignored") << "FromUnit"
                                        << "0" << ItemTexts{{"FromUnit", "0"}};
    QTest::newRow("FromUnit 40000 ignored") << "FromUnit"
                                            << "40000" << ItemTexts{{"FromUnit", "40000"}};
    // Below -32768, the smallest signed 16-bit number, to cover the lower end as the row above
    // covers the upper one.
    QTest::newRow("FromUnit -40000 ignored") << "FromUnit"
                                             << "-40000" << ItemTexts{{"FromUnit", "-40000"}};
    QTest::newRow("FromUnit text ignored") << "FromUnit"
                                           << "abc" << ItemTexts{{"FromUnit", "abc"}};
    QTest::newRow("ToUnit 3") << "ToUnit"
                              << "3"
                              << ItemTexts{{"ToUnit", "3"},
                                           {"ToLabel", "Centimetres"},
                                           {"ToAmt", "100000"}};
    QTest::newRow("ToUnit 1") << "ToUnit"
                              << "1"
                              << ItemTexts{
                                     {"ToUnit", "1"}, {"ToLabel", "Kilometres"}, {"ToAmt", "1"}};
    QTest::newRow("ToUnit 4, beyond the list, ignored") << "ToUnit"
                                                        << "4" << ItemTexts{{"ToUnit", "4"}};
    QTest::newRow("ToUnit 40000 ignored") << "ToUnit"
                                          << "40000" << ItemTexts{{"ToUnit", "40000"}};
    QTest::newRow("ToUnit 1E999 ignored") << "ToUnit"
                                          << "1E999" << ItemTexts{{"ToUnit", "1E999"}};
}

// Compares the full state rather than just the listed changes. For the ignored rows this is the
// real test: the poked text is stored, and the labels and the result must still be those of the
// start-up.
void E2eLink::unitPoke()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(ItemTexts, changes);

    poke(item, text);
    compareItems(with(startUpState(), changes));
}

// The two amount items differ in what they keep. A number poked into SetAmt is written back in its
// plain form to both SetAmt and FromAmt, whereas a text poked into FromAmt stays as typed and is
// copied to SetAmt. The result is that of Kilometres to Metres, so 12.5 gives 12500.
void E2eLink::amountPoke_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount"); // FromAmt afterwards
    QTest::addColumn<QString>("setAmt"); // SetAmt afterwards
    QTest::addColumn<QString>("result"); // ToAmt afterwards

    QTest::newRow("SetAmt 12.50 becomes 12.5") << "SetAmt"
                                               << "12.50"
                                               << "12.5"
                                               << "12.5"
                                               << "12500";
    QTest::newRow("SetAmt 3 with a line end") << "SetAmt"
                                              << "3\n"
                                              << "3"
                                              << "3"
                                              << "3000";
    QTest::newRow("SetAmt 1e3 becomes 1000") << "SetAmt"
                                             << "1e3"
                                             << "1000"
                                             << "1000"
                                             << "1000000";
    // Blanks are skipped even between digits, so " 2 5 " is read as the single number 25.
    QTest::newRow("SetAmt with blanks inside") << "SetAmt"
                                               << " 2 5 "
                                               << "25"
                                               << "25"
                                               << "25000";
    QTest::newRow("SetAmt -0.5 becomes -.5") << "SetAmt"
                                             << "-0.5"
                                             << "-.5"
                                             << "-.5"
                                             << "-500";
    QTest::newRow("SetAmt text without a number sets 0") << "SetAmt"
                                                         << "abc"
                                                         << "0"
                                                         << "0"
                                                         << "0";
    // Too large for a double, so no amount is taken over: FromAmt stays at 1 and ToAmt at 1000.
    // Only SetAmt itself keeps the poked text, unlike in the FromAmt row with the same text, where
    // both items go back to 1.
    QTest::newRow("SetAmt 1E999 changes only the label") << "SetAmt"
                                                         << "1E999"
                                                         << "1"
                                                         << "1E999"
                                                         << "1000";
    // The number at the start of the text counts and the rest is ignored, so 12 is converted to
    // 12000 while the letters stay in both items.
    QTest::newRow("FromAmt 12abc is kept as typed") << "FromAmt"
                                                    << "12abc"
                                                    << "12abc"
                                                    << "12abc"
                                                    << "12000";
    QTest::newRow("FromAmt 12.50 is kept as typed") << "FromAmt"
                                                    << "12.50"
                                                    << "12.50"
                                                    << "12.50"
                                                    << "12500";
    // An empty text is a valid amount that reads as 0. It must not be replaced by "0" in the
    // field.
    QTest::newRow("FromAmt empty converts 0") << "FromAmt"
                                              << ""
                                              << ""
                                              << ""
                                              << "0";
    QTest::newRow("FromAmt 1E999 puts the last amount back") << "FromAmt"
                                                             << "1E999"
                                                             << "1"
                                                             << "1"
                                                             << "1000";
}

void E2eLink::amountPoke()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, amount);
    QFETCH(QString, setAmt);
    QFETCH(QString, result);

    poke(item, text);
    compareItems(
        with(startUpState(), {{"FromAmt", amount}, {"SetAmt", setAmt}, {"ToAmt", result}}));
}

void E2eLink::labelPokeChangesOnlyThatLabel_data()
{
    QTest::addColumn<QString>("item");
    // True for the items that a conversion writes again. For those the poked text lasts only until
    // the next amount; for the others it stays.
    QTest::addColumn<bool>("rewrittenByAConversion");
    QTest::newRow("CatLabel") << "CatLabel" << false;
    QTest::newRow("ToAmt") << "ToAmt" << true;
    QTest::newRow("FromLabel") << "FromLabel" << true;
    QTest::newRow("ToLabel") << "ToLabel" << true;
    QTest::newRow("Label1") << "Label1" << false;
    QTest::newRow("Label2") << "Label2" << false;
}

void E2eLink::labelPokeChangesOnlyThatLabel()
{
    QFETCH(QString, item);
    QFETCH(bool, rewrittenByAConversion);

    poke(item, QStringLiteral("poked"));
    compareItems(with(startUpState(), {{item, "poked"}}));

    // Until the program next writes it: an amount re-converts, re-labelling the units.
    poke(QStringLiteral("SetAmt"), QStringLiteral("2"));
    // 2 Kilometres are 2000 Metres, with the labels as at start-up. For CatLabel, Label1 and
    // Label2 the poked text is then put on top of this, since the new amount must not touch them.
    const ItemTexts afterAmount =
        with(startUpState(), {{"SetAmt", "2"}, {"FromAmt", "2"}, {"ToAmt", "2000"}});
    compareItems(rewrittenByAConversion ? afterAmount : with(afterAmount, {{item, "poked"}}));
}

void E2eLink::itemNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("toamt") << "toamt";
    QTest::newRow("TOAMT") << "TOAMT";
    QTest::newRow("tOaMt") << "tOaMt";
}

void E2eLink::itemNamesIgnoreCase()
{
    QFETCH(QString, name);
    QCOMPARE(request(name), QStringLiteral("1000"));
    // Changes name itself, and the whole of it matches whatever its case, so the poke goes to
    // "setamt" in lower case in every row. The different spellings are tried by the request above.
    poke(name.replace(QLatin1String("toamt"), QLatin1String("setamt"), Qt::CaseInsensitive),
         QStringLiteral("2"));
    QCOMPARE(request(QStringLiteral("ToAmt")), QStringLiteral("2000"));
    QCOMPARE(request(QStringLiteral("SetAmt")), QStringLiteral("2"));
}

void E2eLink::unknownItemIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Nothing") << "Nothing";
    QTest::newRow("empty") << "";
    // The name is compared without trimming, so one blank too many makes it unknown. Only the case
    // of the letters is forgiven.
    QTest::newRow("ToAmt with a trailing blank") << "ToAmt ";
    QTest::newRow("ToAmt2") << "ToAmt2";
    QTest::newRow("Convert, the topic") << "Convert";
    QTest::newRow("MCopy, a menu item") << "MCopy";
}

// Both methods must give the same error, since a client may start with either. The poked "3" would
// be a valid number for several items, so the comparison at the end shows that it did not land in
// any of them.
void E2eLink::unknownItemIsRefused()
{
    QFETCH(QString, name);
    const QString unknown = QStringLiteral("org.mensurix.Link.Error.UnknownItem");
    const ClientReply requested = dbusSend(*m_stage, QStringLiteral("Request"), {name});
    QVERIFY2(!requested.ok, qPrintable(requested.describe));
    QCOMPARE(requested.error, unknown);
    const ClientReply poked =
        dbusSend(*m_stage, QStringLiteral("Poke"), {name, QStringLiteral("3")});
    QVERIFY2(!poked.ok, qPrintable(poked.describe));
    QCOMPARE(poked.error, unknown);
    compareItems(startUpState());
}

void E2eLink::executeIsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("empty") << "";
    QTest::newRow("[Convert]") << "[Convert]";
    QTest::newRow("Category 3") << "Category 3";
}

// Calls through gdbus instead of dbus-send, so the error name is also seen by a second client. The
// row "Category 3" would select Time if commands were carried out; the unchanged start-up state
// shows that they are not.
void E2eLink::executeIsRefused()
{
    QFETCH(QString, command);
    const ClientReply reply = gdbusCall(*m_stage, QStringLiteral("Execute"), {command});
    QVERIFY2(!reply.ok, qPrintable(reply.describe));
    QCOMPARE(reply.error, QStringLiteral("org.mensurix.Link.Error.NotSupported"));
    compareItems(startUpState());
}

void E2eLink::windows1252RoundTrip_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("result");

    QTest::newRow("FromAmt 12 euro") << "FromAmt"
                                     << "12 \u20ac"
                                     << "12 \u20ac"
                                     << "12000";
    // Windows-1252 has no such character, so a question mark takes its place. The text then holds
    // no number and converts as 0.
    QTest::newRow("FromAmt a CJK character") << "FromAmt"
                                             << "\u65e5"
                                             << "?"
                                             << "0";
    // This character takes two UTF-16 units in a QString, yet must become one question mark, not
    // two. The 5 before it still counts and gives 5000.
    QTest::newRow("FromAmt a character beyond 16 bits") << "FromAmt"
                                                        << "5\U0001D11E"
                                                        << "5?"
                                                        << "5000";
    // Poking CatLabel starts no conversion, so the result stays 1000. The euro sign and both
    // Latin-1 letters exist in Windows-1252 and come back unchanged; only the CJK character is
    // replaced.
    QTest::newRow("CatLabel Latin-1, euro and CJK") << "CatLabel"
                                                    << "\u00e4\u20ac\u65e5\u00ff"
                                                    << "\u00e4\u20ac?\u00ff"
                                                    << "1000";
}

void E2eLink::windows1252RoundTrip()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, back);
    QFETCH(QString, result);

    poke(item, text);
    QCOMPARE(request(item), back);
    QCOMPARE(request(QStringLiteral("ToAmt")), result);
    // A name from the data file, stored there in Windows-1252, arrives as UTF-8.
    poke(QStringLiteral("Category"), QStringLiteral("4"));
    QCOMPARE(request(QStringLiteral("CatLabel")), QStringLiteral("W\u00e4hrung"));
}

void E2eLink::adviseOnToAmtReceivesEachNewResult()
{
    // Started before the first poke, because a D-Bus signal is not kept for those who start
    // listening later.
    ChangedMonitor advise;
    QString why;
    QVERIFY2(advise.start(*m_stage, QStringLiteral("ToAmt"), &why), qPrintable(why));

    const QList<QPair<QString, QString>> steps = {
        {"SetAmt", "2"},   {"SetAmt", "3"},  {"ToUnit", "3"},
        {"Category", "2"}, {"FromAmt", "4"}, {"SetAmt", "1E999"} /* refused: no new result */,
        {"FromUnit", "2"}};
    // Weight after the category switch: 4 Grams are 4 Grams.
    const QStringList results = {"2000", "3000", "300000", "3000", "4000", "4000", "4"};
    QStringList expected;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        poke(steps[i].first, steps[i].second);
        QCOMPARE(request(QStringLiteral("ToAmt")), results[i]);
        // Equal neighbours are merged, because the refused amount repeats 4000 and need not bring
        // a signal. What must be received is 2000, 3000, 300000, 3000, 4000, 4; the second 3000
        // stays, since 300000 lies between.
        if (expected.isEmpty() || expected.back() != results[i])
            expected << results[i];
    }
    // The signals follow the results in order; a category switch may also send the
    // emptied label and the same result more than once.
    QTRY_COMPARE_WITH_TIMEOUT(advise.texts().value(advise.texts().size() - 1), results.back(),
                              5000);
    // Copied once the last result has arrived, so that the loop and the failure message describe
    // the same signals. Empty texts and repeats are then dropped, by the same rule as in the
    // expected list.
    const QList<ChangedMonitor::Change> changes = advise.changes();
    QStringList received;
    for (const auto& [item, text] : changes) {
        QCOMPARE(item, QStringLiteral("ToAmt"));
        if (!text.isEmpty() && (received.isEmpty() || received.back() != text))
            received << text;
    }
    QVERIFY2(received == expected, qPrintable(QStringLiteral("received [%1], expected [%2]")
                                                  .arg(received.join(u','), expected.join(u','))));
}

void E2eLink::adviseOnEveryItemSeesTheProgramsOwnWrites()
{
    ChangedMonitor advise;
    QString why;
    // The empty item name asks for the changes of all items, as the checks below need.
    QVERIFY2(advise.start(*m_stage, QString(), &why), qPrintable(why));
    poke(QStringLiteral("Category"), QStringLiteral("3"));
    // The result is awaited first and the rest looked up right after without more waiting, so the
    // signals for Category and the labels must have come by then. The 60 can only stem from the
    // switch to Time, as the result before it was 1000.
    QTRY_VERIFY_WITH_TIMEOUT(advise.changes().contains(ChangedMonitor::Change("ToAmt", "60")),
                             5000);

    const QList<ChangedMonitor::Change> changes = advise.changes();
    for (const ChangedMonitor::Change& change :
         {ChangedMonitor::Change("Category", "3"), ChangedMonitor::Change("CatLabel", "Time"),
          ChangedMonitor::Change("FromLabel", "Hours"),
          ChangedMonitor::Change("ToLabel", "Minutes")})
        QVERIFY2(changes.contains(change),
                 qPrintable(QStringLiteral("no Changed(%1, %2)").arg(change.first, change.second)));
}

void E2eLink::secondInstanceRunsWithoutTheName()
{
    const QDBusConnection bus = m_stage->bus();
    // Asks the bus which process owns the link name. Without an owner the reply is invalid and -1
    // is returned, which matches no real process, so a lost name fails the comparison instead of
    // passing unnoticed.
    const auto ownerPid = [&bus] {
        const QDBusReply<uint> pid = bus.interface()->servicePid(QLatin1String(LinkService));
        return pid.isValid() ? qint64(pid.value()) : qint64(-1);
    };
    QCOMPARE(ownerPid(), m_run->converter().pid());

    // The second program gets a folder of its own, installed with the same catalogue, and so
    // shares only the display and the bus with the first.
    AppFolder folder;
    QString why;
    QVERIFY2(folder.installProgram(fixtureCatalogue(), &why), qPrintable(why));
    // The second one's link never answers: wait for what it says instead.
    Converter other;
    QVERIFY2(other.start(folder.executable(), m_stage->environment(), m_stage->scratch(), &why),
             qPrintable(why));
    QVERIFY2(other.waitForMessage("running without a link", &why), qPrintable(why));
    QVERIFY2(other.standardError().contains("org.mensurix.MNSX50"),
             other.standardError().constData());
    // It goes on to its main window beside the first one's, and keeps running.
    QList<XWindow> windows;
    QVERIFY(waitForWindows(
        *m_stage, QStringLiteral("Mensurix 5.02"),
        [](const QList<XWindow>& seen) {
            // The size is tested first, since the two elements may be read only when they exist.
            // The width check keeps a message box with the same title from being counted as the
            // second main window.
            return seen.size() == 2 && seen[0].width == MainWidth && seen[1].width == MainWidth;
        },
        windows));
    QVERIFY(other.isRunning());
    QCOMPARE(ownerPid(), m_run->converter().pid());

    // The link still drives the first one only; closing the second leaves it alone.
    poke(QStringLiteral("SetAmt"), QStringLiteral("7"));
    QCOMPARE(request(QStringLiteral("ToAmt")), QStringLiteral("7000"));
    // Must happen inside the case: cleanup() expects exactly one window with this title. The
    // requests afterwards show that the first converter still owns the name and still holds 7000,
    // the result of 7 Kilometres.
    const Exit exit = other.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    QCOMPARE(ownerPid(), m_run->converter().pid());
    QCOMPARE(request(QStringLiteral("ToAmt")), QStringLiteral("7000"));
}

void E2eLink::nameIsGoneOnceTheWindowHasClosed()
{
    QVERIFY(!linkOwner(m_stage->bus()).isEmpty());
    const Exit exit = m_run->converter().terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));
    // Leaves m_run empty, so cleanup() returns early instead of looking for a window and a process
    // that are gone.
    m_run.reset();
    QTRY_VERIFY_WITH_TIMEOUT(linkOwner(m_stage->bus()).isEmpty(), 5000);
    const ClientReply reply =
        dbusSend(*m_stage, QStringLiteral("Request"), {QStringLiteral("ToAmt")});
    QVERIFY(!reply.ok);
    // The bus daemon itself sends this error when a name has no owner and no service can be
    // started for it. It also shows that a request does not bring the converter back.
    QCOMPARE(reply.error, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
}

// The test needs an event loop but no windows of its own, so it runs on a QCoreApplication. The
// include below is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(E2eLink)
#include "tst_e2e_link.moc"
