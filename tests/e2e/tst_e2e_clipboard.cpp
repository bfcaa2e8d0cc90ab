// The real window driven through the X server: keys typed with xdotool, the clipboard
// read and served by xclip, the results read back over the link.

#include "childprocess.h"
#include "converter.h"
#include "monitor.h"
#include "programwindows.h"
#include "running.h"
#include "stage.h"
#include "xwindows.h"

#include <QLocale>
#include <QTemporaryFile>
#include <QTest>

using namespace mnsx::e2e;

namespace {

// Another program that owns the clipboard, as xclip does until it is killed.
class ClipboardOwner {
public:
    bool serve(const Stage& stage, const QByteArray& bytes, const QString& target, QString* error)
    {
        if (!m_file.open() || m_file.write(bytes) != bytes.size() || !m_file.flush()) {
            *error = QStringLiteral("cannot write the clipboard text");
            return false;
        }
        ChildProcess::Launch launch;
        launch.program = QStringLiteral("xclip");
        // -quiet keeps it in the foreground, where the test can end it.
        launch.arguments = {QStringLiteral("-quiet"),
                            QStringLiteral("-selection"),
                            QStringLiteral("clipboard"),
                            QStringLiteral("-t"),
                            target,
                            QStringLiteral("-i"),
                            m_file.fileName()};
        launch.environment = stage.environment();
        if (!m_process.start(launch, error))
            return false;
        // Owned once a reader gets the text back.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (readClipboard(stage, target) == bytes)
                return true;
            QTest::qWait(20);
        }
        *error = QStringLiteral("xclip did not take the clipboard");
        return false;
    }

    static QByteArray readClipboard(const Stage& stage, const QString& target = QString())
    {
        QStringList arguments = {QStringLiteral("-o"), QStringLiteral("-selection"),
                                 QStringLiteral("clipboard")};
        if (!target.isEmpty())
            arguments << QStringLiteral("-t") << target;
        return stage.tool(QStringLiteral("xclip"), arguments, {}, 5000).out;
    }

private:
    QTemporaryFile m_file;
    ChildProcess m_process;
};

// The converter on its own display with the keyboard focus in its window, as a user
// finds it after start-up: the amount "1" selected in the amount box.
class FocusedConverter {
public:
    bool start(Stage& stage, QString* error)
    {
        if (!stage.start(error) || !m_run.start(stage, RunningConverter::fixture(), error))
            return false;
        QList<XWindow> windows;
        if (!waitForWindows(stage, ProgramTitle, mainWindowMapped, windows)) {
            *error = QStringLiteral("the main window was not mapped alone");
            return false;
        }
        m_window = windows.front().id;
        if (!focusWindow(stage, m_window)) {
            *error = QStringLiteral("cannot focus window %1").arg(m_window);
            return false;
        }
        return true;
    }

private:
    RunningConverter m_run;
    QString m_window;
};

QString item(const Stage& stage, const char* name)
{
    return requestItem(stage.bus(), QLatin1String(name));
}
} // namespace

class E2eClipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void typingReplacesTheSelectedAmount_data();
    void typingReplacesTheSelectedAmount();
    void copyPutsExactlyTheResultOnTheClipboard_data();
    void copyPutsExactlyTheResultOnTheClipboard();
    void pasteReplacesTheWholeAmount_data();
    void pasteReplacesTheWholeAmount();
    void insertWithOtherModifiersDoesNothing_data();
    void insertWithOtherModifiersDoesNothing();
    void altFThenDownPicksTheNextSourceUnit();
};

void E2eClipboard::typingReplacesTheSelectedAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("thenKeys");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result");

    QTest::newRow("12") << "12" << QStringList() << "12"
                        << "12000";
    QTest::newRow("12abc converts 12") << "12abc" << QStringList() << "12abc"
                                       << "12000";
    QTest::newRow("2.5") << "2.5" << QStringList() << "2.5"
                         << "2500";
    // The last 9 takes the amount beyond the double range: the last good text comes back.
    QTest::newRow("1E999 keeps 1E99") << "1E999" << QStringList() << "1E99"
                                      << "1E+102";
    QTest::newRow("5 then BackSpace converts 0")
        << "5" << QStringList{QStringLiteral("BackSpace")} << ""
        << "0";
}

void E2eClipboard::typingReplacesTheSelectedAmount()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, thenKeys);
    QFETCH(QString, amount);
    QFETCH(QString, result);

    Stage stage;
    FocusedConverter converter;
    QString why;
    QVERIFY2(converter.start(stage, &why), qPrintable(why));
    QVERIFY(typeText(stage, typed));
    if (!thenKeys.isEmpty())
        QVERIFY(pressKeys(stage, thenKeys));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "FromAmt"), amount, 5000);
    QCOMPARE(item(stage, "ToAmt"), result);
    QCOMPARE(item(stage, "SetAmt"), amount);
}

void E2eClipboard::copyPutsExactlyTheResultOnTheClipboard_data()
{
    QTest::addColumn<QStringList>("keys");
    // Start-up leaves "1" selected in the amount box: a copy of the box's selection
    // would put "1" there, not the result.
    QTest::newRow("ctrl+c") << QStringList{QStringLiteral("ctrl+c")};
    QTest::newRow("ctrl+Insert") << QStringList{QStringLiteral("ctrl+Insert")};
    QTest::newRow("Edit menu: alt+e c")
        << QStringList{QStringLiteral("alt+e"), QStringLiteral("c")};
}

void E2eClipboard::copyPutsExactlyTheResultOnTheClipboard()
{
    QFETCH(QStringList, keys);

    Stage stage;
    FocusedConverter converter;
    QString why;
    QVERIFY2(converter.start(stage, &why), qPrintable(why));
    // Whatever was on the clipboard, in whatever form, is gone after the copy.
    ClipboardOwner before;
    QVERIFY2(before.serve(stage, QByteArray("\x89PNG\r\n", 6), QStringLiteral("image/png"), &why),
             qPrintable(why));

    // Every key but the last opens the Edit menu for the next.
    for (qsizetype k = 0; k < keys.size(); ++k) {
        QVERIFY(pressKeys(stage, {keys[k]}));
        if (k + 1 < keys.size())
            QVERIFY2(waitForMenu(stage), "the Edit menu never opened");
    }
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardOwner::readClipboard(stage), QByteArray("1000"), 5000);
    QCOMPARE(ClipboardOwner::readClipboard(stage, QStringLiteral("UTF8_STRING")),
             QByteArray("1000"));
    const QByteArray targets = ClipboardOwner::readClipboard(stage, QStringLiteral("TARGETS"));
    QVERIFY2(!targets.contains("image/png"), targets.constData());
    QCOMPARE(item(stage, "FromAmt"), QStringLiteral("1"));
}

void E2eClipboard::pasteReplacesTheWholeAmount_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("ctrl+v") << QStringList{QStringLiteral("ctrl+v")};
    QTest::newRow("shift+Insert") << QStringList{QStringLiteral("shift+Insert")};
    QTest::newRow("Edit menu: alt+e p")
        << QStringList{QStringLiteral("alt+e"), QStringLiteral("p")};
}

void E2eClipboard::pasteReplacesTheWholeAmount()
{
    QFETCH(QStringList, keys);

    Stage stage;
    FocusedConverter converter;
    QString why;
    QVERIFY2(converter.start(stage, &why), qPrintable(why));
    // The caret ends after "12" with nothing selected: a paste at the caret would give
    // "122.5 kg", or "122.5 kg2.5 kg" if both the box and the menu pasted.
    QVERIFY(typeText(stage, QStringLiteral("12")));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "ToAmt"), QStringLiteral("12000"), 5000);
    ClipboardOwner owner;
    QVERIFY2(owner.serve(stage, "2.5 kg", QStringLiteral("UTF8_STRING"), &why), qPrintable(why));

    // Every key but the last opens the Edit menu for the next.
    for (qsizetype k = 0; k < keys.size(); ++k) {
        QVERIFY(pressKeys(stage, {keys[k]}));
        if (k + 1 < keys.size())
            QVERIFY2(waitForMenu(stage), "the Edit menu never opened");
    }
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "FromAmt"), QStringLiteral("2.5 kg"), 5000);
    QCOMPARE(item(stage, "ToAmt"), QStringLiteral("2500"));
    QCOMPARE(item(stage, "SetAmt"), QStringLiteral("2.5 kg"));
}

void E2eClipboard::insertWithOtherModifiersDoesNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("ctrl+shift+Insert") << "ctrl+shift+Insert";
    QTest::newRow("alt+Insert") << "alt+Insert";
    QTest::newRow("Insert") << "Insert";
}

void E2eClipboard::insertWithOtherModifiersDoesNothing()
{
    QFETCH(QString, key);

    Stage stage;
    FocusedConverter converter;
    QString why;
    QVERIFY2(converter.start(stage, &why), qPrintable(why));
    ClipboardOwner owner;
    QVERIFY2(owner.serve(stage, "7", QStringLiteral("UTF8_STRING"), &why), qPrintable(why));

    QVERIFY(pressKeys(stage, {key}));
    // Keys reach the window in order: once the 5 has arrived, so had the key before it.
    // A paste would have left "75", a copy "1000" on the clipboard.
    QVERIFY(typeText(stage, QStringLiteral("5")));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "ToAmt"), QStringLiteral("5000"), 5000);
    QCOMPARE(item(stage, "FromAmt"), QStringLiteral("5"));
    QCOMPARE(ClipboardOwner::readClipboard(stage), QByteArray("7"));
}

void E2eClipboard::altFThenDownPicksTheNextSourceUnit()
{
    Stage stage;
    FocusedConverter converter;
    QString why;
    QVERIFY2(converter.start(stage, &why), qPrintable(why));
    ChangedMonitor advise;
    QVERIFY2(advise.start(stage, QStringLiteral("FromUnit"), &why), qPrintable(why));

    // Keys reach the window in order: the Down goes to the list that alt+f chose.
    QVERIFY(pressKeys(stage, {QStringLiteral("alt+f"), QStringLiteral("Down")}));
    QTRY_COMPARE_WITH_TIMEOUT(item(stage, "FromUnit"), QStringLiteral("2"), 5000);
    QCOMPARE(item(stage, "FromLabel"), QStringLiteral("Metres"));
    QCOMPARE(item(stage, "ToAmt"), QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(
        advise.changes(),
        (QList<ChangedMonitor::Change>{{QStringLiteral("FromUnit"), QStringLiteral("2")}}), 5000);
}

QTEST_GUILESS_MAIN(E2eClipboard)
#include "tst_e2e_clipboard.moc"
