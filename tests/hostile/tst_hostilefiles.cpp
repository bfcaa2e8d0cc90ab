// Folders and settings files the program cannot use as it would like: a program
// folder that refuses new files, and settings files that are a directory, huge,
// cut short or full of duplicates. The program goes on without a word.

#include "app/mensurixform.h"
#include "app/splashform.h"
#include "hostilefixture.h"
#include "platform/menuitem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <memory>
#include <string>

using mnsx::MensurixForm;
using mnsx::hostile::AppFolder;
using mnsx::hostile::ModalWatch;

namespace {

constexpr qsizetype FiftyMB = 50 * 1000 * 1000;

// Fifty megabytes of a section the program never reads, as whole lines.
QByteArray otherSection()
{
    QByteArray text = "[Elsewhere]\n";
    text.reserve(FiftyMB + 64);
    for (int n = 0; text.size() < FiftyMB; ++n)
        text += "Key" + QByteArray::number(n) + "=a value that nobody reads\n";
    return text;
}

// The table spells the huge files with two placeholders: <other section> and <xs>
// (fifty megabytes of "x").
QByteArray expanded(QByteArray text)
{
    if (text.contains("<other section>"))
        text.replace("<other section>", otherSection());
    if (text.contains("<xs>"))
        text.replace("<xs>", QByteArray(FiftyMB, 'x'));
    return text;
}

// A literal with NUL bytes in it, whole.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray brief(const QByteArray& text)
{
    if (text.size() <= 200)
        return text;
    return QByteArray::number(text.size()) + " bytes ending in: " + text.right(100);
}

} // namespace

class HostileFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void readOnlyFolder_data();
    void readOnlyFolder();
    void settingsFile_data();
    void settingsFile();
    void settingsDirectory();
};

void HostileFiles::readOnlyFolder_data()
{
    QTest::addColumn<bool>("withDataFile");
    QTest::newRow("with its data file") << true;
    QTest::newRow("without its data file") << false;
}

// The folder is made read-only by its permission bits. Root writes through those, so
// the test also gives up the capability to override them: root then fails to create
// a file there exactly as any user does (checked before the program runs).
void HostileFiles::readOnlyFolder()
{
    QFETCH(bool, withDataFile);
    AppFolder folder;
    if (withDataFile)
        QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    const QString dir = QFileInfo(folder.filePath("MNSX.DAT")).path();
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const mnsx::hostile::WithoutFileOverride noOverride;
    QVERIFY2(!mnsx::hostile::canCreateFileIn(dir), "the folder still takes new files");

    const ModalWatch watch;
    mnsx::MNSXStartup splash;
    const int status = splash.Form_Load(folder.path(), nullptr);

    if (!withDataFile) {
        // The fatal load error, naming the file that could not be created.
        QCOMPARE(status, 1);
        QCOMPARE(watch.seen().size(), 1);
        QVERIFY2(watch.seen().first().contains(folder.filePath("MNSX.DAT")),
                 qPrintable(watch.seen().first()));
        QVERIFY(folder.entries().isEmpty());
        return;
    }

    // The program runs; at close the options are simply not saved.
    QCOMPARE(status, 0);
    MensurixForm* window = splash.mainForm();
    QVERIFY(window);
    QVERIFY(window->form().isVisible());
    window->menus().MAutoRounding->action()->trigger();
    QVERIFY(window->menus().MAutoRounding->isChecked());
    window->form().unload();
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
    QCOMPARE(folder.entries(), QStringList{"MNSX.DAT"});
}

void HostileFiles::settingsFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("autoRounding"); // as loaded
    QTest::addColumn<bool>("neverRound");
    QTest::addColumn<bool>("toggleAutoRounding"); // before closing
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("50 MB of another section, then the options")
        << QByteArray("<other section>[Options]\nAutoRounding=-1\nNeverRound=0\n") << true << false
        << true << QByteArray("<other section>[Options]\nAutoRounding=0\nNeverRound=0\n");
    // Only the first 9 characters of a value are read: "-1xxxxxxx" reads as -1.
    QTest::newRow("a 50 MB value")
        << QByteArray("[Options]\nAutoRounding=-1<xs>\n") << true << false << true
        << QByteArray("[Options]\nAutoRounding=0\nNeverRound=0\n");
    QTest::newRow("no line feed after the last line")
        << QByteArray("[Options]\nAutoRounding=-1") << true << false << false
        << QByteArray("[Options]\nAutoRounding=-1\nNeverRound=0\n");
    // The first section of a name and the first line of a key count, whatever the case.
    QTest::newRow("duplicated sections and keys")
        << QByteArray("[Options]\nAutoRounding=-1\nautorounding=0\n[options]\nNeverRound=-1\n"
                      "[Options]\nNeverRound=-1\n")
        << true << false << false
        << QByteArray("[Options]\nAutoRounding=-1\nautorounding=0\nNeverRound=0\n[options]\n"
                      "NeverRound=-1\n[Options]\nNeverRound=-1\n");
    // Found by fuzzing: the last line's CR gained a second CR before the added line
    // feed, which then belonged to Name's value.
    QTest::newRow("CR LF lines, the last cut after its CR")
        << QByteArray("[Other]\r\nName=value\r") << false << false << false
        << QByteArray("[Other]\r\nName=value\r\n[Options]\r\nAutoRounding=0\r\nNeverRound=0\r\n");
    QTest::newRow("NUL bytes and no sections")
        << bytes("\0\0=\0\nAutoRounding=-1\n") << false << false << false
        << bytes("\0\0=\0\nAutoRounding=-1\n[Options]\nAutoRounding=0\nNeverRound=0\n");
}

void HostileFiles::settingsFile()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, autoRounding);
    QFETCH(bool, neverRound);
    QFETCH(bool, toggleAutoRounding);
    QFETCH(QByteArray, after);
    AppFolder folder;
    QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    QVERIFY(folder.write("MNSX.INI", expanded(before)));

    const ModalWatch watch;
    std::string error;
    auto window = mnsx::hostile::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    auto& menus = window->menus();
    QCOMPARE(menus.MAutoRounding->isChecked(), autoRounding);
    QCOMPARE(menus.MNeverRound->isChecked(), neverRound);
    if (toggleAutoRounding)
        menus.MAutoRounding->action()->trigger();
    window->form().unload();
    window.reset();

    const QByteArray saved = folder.read("MNSX.INI");
    const QByteArray expected = expanded(after);
    QVERIFY2(saved == expected, brief(saved));
    QCOMPARE(folder.entries(), (QStringList{"MNSX.DAT", "MNSX.INI"}));
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

// A directory in the settings file's place: read as no file, and not replaced at close.
void HostileFiles::settingsDirectory()
{
    AppFolder folder;
    QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    QVERIFY(QDir().mkdir(folder.filePath("MNSX.INI")));
    QVERIFY(QFile(folder.filePath("MNSX.INI/inside")).open(QIODevice::WriteOnly));

    const ModalWatch watch;
    std::string error;
    auto window = mnsx::hostile::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    QVERIFY(!window->menus().MAutoRounding->isChecked());
    QVERIFY(!window->menus().MNeverRound->isChecked());
    window->menus().MNeverRound->action()->trigger();
    window->form().unload();
    window.reset();

    QVERIFY(QFileInfo(folder.filePath("MNSX.INI")).isDir());
    QCOMPARE(QDir(folder.filePath("MNSX.INI")).entryList(QDir::Files), QStringList{"inside"});
    QCOMPARE(folder.entries(), (QStringList{"MNSX.DAT", "MNSX.INI"}));
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

QTEST_MAIN(HostileFiles)
#include "tst_hostilefiles.moc"
