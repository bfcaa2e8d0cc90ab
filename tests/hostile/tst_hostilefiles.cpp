// Folders and files the program cannot use as it would like: a program folder that
// refuses new files (the options then live in the user's own folder), settings files
// that are a directory, a FIFO, a device, write-protected, huge, cut short or full of
// duplicates, and data files that are no regular file. The program goes on without a
// word, except for a data file it cannot read, which is the fatal error, and a per-user
// folder that is not the user's own, which standard error names.

#include "app/mensurixform.h"
#include "app/splashform.h"
#include "app/windowview.h"
#include "hostilefixture.h"
#include "platform/menuitem.h"
#include "settings/settingslocation.h"
#include "support/appfolder.h"
#include "support/bytes.h"
#include "support/files.h"
#include "support/modalwatch.h"
#include "support/window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using mnsx::MensurixForm;
using mnsx::test::AppFolder;
using mnsx::test::bytes;
using mnsx::test::ModalWatch;
using mnsx::test::readFile;
using mnsx::test::writeFile;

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
// Sets an environment variable (or unsets it, for a null value) while it lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_saved;
};

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Makes the folder refuse new files by its permission bits (the test must also give
// up the override, see WithoutFileOverride).
bool makeReadOnly(const QString& dir)
{
    return QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QByteArray brief(const QByteArray& text)
{
    if (text.size() <= 200)
        return text;
    return QByteArray::number(text.size()) + " bytes ending in: " + text.right(100);
}

// Standard error into a file of the test's while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : m_saved(::dup(STDERR_FILENO))
    {
        if (m_file.open() && m_saved >= 0)
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // What was written, standard error given back.
    QByteArray text()
    {
        restore();
        return readFile(m_file.fileName());
    }

private:
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    QTemporaryFile m_file;
    int m_saved;
};

} // namespace

class HostileFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void readOnlyFolder_data();
    void readOnlyFolder();
    void readOnlyFolderKeepsTheOptionsPerUser();
    void optionsLocation_data();
    void optionsLocation();
    void aPerUserFolderNotTheUsersOwnIsReadNotWritten_data();
    void aPerUserFolderNotTheUsersOwnIsReadNotWritten();
    void dataFileKinds_data();
    void dataFileKinds();
    void settingsFileKinds_data();
    void settingsFileKinds();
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
    QTemporaryDir config;
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (withDataFile)
        QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    const QString dir = QFileInfo(folder.filePath("MNSX.DAT")).path();
    QVERIFY(makeReadOnly(dir));
    const mnsx::hostile::WithoutFileOverride noOverride;
    QVERIFY2(!mnsx::hostile::canCreateFileIn(dir), "the folder still takes new files");

    ModalWatch watch;
    if (!withDataFile)
        watch.expectMessageBox();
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

    // The program runs; at close the options go to the user's own folder.
    QCOMPARE(status, 0);
    MensurixForm* window = splash.mainForm();
    QVERIFY(window);
    QVERIFY(window->view().form.isVisible());
    window->view().MAutoRounding.action()->trigger();
    QVERIFY(window->view().MAutoRounding.isChecked());
    window->act().unload();
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
    QCOMPARE(folder.entries(), QStringList{"MNSX.DAT"});
    QCOMPARE(readFile(config.filePath("mensurix/MNSX.INI")),
             QByteArray("[Options]\nAutoRounding=-1\nNeverRound=0\n"));
}

// A copied program in a folder that belongs to someone else: the options are then read
// from the folder's own file until the user has a file of their own, and written to
// that one ($XDG_CONFIG_HOME/mensurix/MNSX.INI, its folders made as needed, for the
// user alone). The folder's own file is never touched.
void HostileFiles::readOnlyFolderKeepsTheOptionsPerUser()
{
    AppFolder folder;
    QTemporaryDir config;
    const QString xdgHome = config.filePath("xdg config");
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(xdgHome));
    const QByteArray shipped = "; as installed\n[Options]\nAutoRounding=-1\nNeverRound=0\n";
    QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    QVERIFY(folder.write("MNSX.INI", shipped));
    QVERIFY(makeReadOnly(QFileInfo(folder.filePath("MNSX.DAT")).path()));
    const mnsx::hostile::WithoutFileOverride noOverride;
    QVERIFY2(!mnsx::hostile::canCreateFileIn(QFileInfo(folder.filePath("MNSX.DAT")).path()),
             "the folder still takes new files");
    const QString perUser = xdgHome + "/mensurix/MNSX.INI";

    const ModalWatch watch;
    std::string error;
    {
        auto window = mnsx::test::openWindow(folder, error);
        QVERIFY2(window, error.c_str());
        QVERIFY(window->view().MAutoRounding.isChecked()); // from the folder's own file
        QVERIFY(!window->view().MNeverRound.isChecked());
        window->view().MAutoRounding.action()->trigger();
        window->view().MNeverRound.action()->trigger();
        window->act().unload();
    }
    QCOMPARE(readFile(perUser), QByteArray("[Options]\nAutoRounding=0\nNeverRound=-1\n"));
    QCOMPARE(modeOf(xdgHome) & 07777, mode_t(0700));
    QCOMPARE(modeOf(xdgHome + "/mensurix") & 07777, mode_t(0700));
    QCOMPARE(folder.read("MNSX.INI"), shipped);

    // The second start reads the user's file back, and the next close writes it again.
    {
        auto window = mnsx::test::openWindow(folder, error);
        QVERIFY2(window, error.c_str());
        QVERIFY(!window->view().MAutoRounding.isChecked());
        QVERIFY(window->view().MNeverRound.isChecked());
        window->view().MNeverRound.action()->trigger();
        window->act().unload();
    }
    QCOMPARE(readFile(perUser), QByteArray("[Options]\nAutoRounding=0\nNeverRound=0\n"));
    QCOMPARE(folder.read("MNSX.INI"), shipped);
    QCOMPARE(folder.entries(), (QStringList{"MNSX.DAT", "MNSX.INI"}));
    QCOMPARE(QDir(xdgHome + "/mensurix")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"MNSX.INI"});
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

// The rules themselves, as a tool beside the program uses them too. An installed
// program's folder is a lib/mensurix of the test's own: writable or not, the options
// are the user's.
void HostileFiles::optionsLocation_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("perUserFileExists");
    QTest::addColumn<QByteArray>("xdgConfigHome"); // "<config>" is the test's own folder
    QTest::addColumn<QString>("read");             // "own", "per user"
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("perUserPath"); // below the test's folder

    QTest::newRow("a writable folder keeps its own file, even beside a per-user one")
        << false << true << true << QByteArray("<config>") << "own"
        << "own"
        << "config/mensurix/MNSX.INI";
    QTest::newRow("a read-only folder before the user has a file")
        << false << false << false << QByteArray("<config>") << "own"
        << "per user"
        << "config/mensurix/MNSX.INI";
    QTest::newRow("a read-only folder once the user has a file")
        << false << false << true << QByteArray("<config>") << "per user"
        << "per user"
        << "config/mensurix/MNSX.INI";
    QTest::newRow("no XDG_CONFIG_HOME: the home folder's .config")
        << false << false << true << QByteArray() << "per user"
        << "per user"
        << "home/.config/mensurix/MNSX.INI";
    QTest::newRow("an empty XDG_CONFIG_HOME counts as none")
        << false << false << false << QByteArray("") << "own"
        << "per user"
        << "home/.config/mensurix/MNSX.INI";
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
        << false << false << false << QByteArray("relative/config") << "own"
        << "per user"
        << "home/.config/mensurix/MNSX.INI";
    QTest::newRow("installed and writable, before the user has a file")
        << true << true << false << QByteArray("<config>") << "own"
        << "per user"
        << "config/mensurix/MNSX.INI";
    QTest::newRow("installed and writable, once the user has a file")
        << true << true << true << QByteArray("<config>") << "per user"
        << "per user"
        << "config/mensurix/MNSX.INI";
    QTest::newRow("installed and read-only, once the user has a file")
        << true << false << true << QByteArray() << "per user"
        << "per user"
        << "home/.config/mensurix/MNSX.INI";
}

void HostileFiles::optionsLocation()
{
    QFETCH(bool, installed);
    QFETCH(bool, folderWritable);
    QFETCH(bool, perUserFileExists);
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, read);
    QFETCH(QString, write);
    QFETCH(QString, perUserPath);
    AppFolder copied;
    QTemporaryDir scratch;
    const QString base = scratch.path() + "/";
    const QString prefix = scratch.filePath("prefix");
    QVERIFY(QDir().mkpath(prefix + "/lib/mensurix"));
    const std::string folder =
        installed ? (prefix + "/lib/mensurix/").toStdString() : copied.path();
    xdgConfigHome.replace("<config>", QFile::encodeName(base + "config"));
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", xdgConfigHome);
    const EnvironmentVariable home("HOME", QFile::encodeName(base + "home"));
    const std::string perUser = (base + perUserPath).toStdString();
    if (perUserFileExists) {
        QVERIFY(QDir().mkpath(QFileInfo(base + perUserPath).path()));
        QVERIFY(QFile(base + perUserPath).open(QIODevice::WriteOnly));
    }
    QCOMPARE(mnsx::perUserOptionsPath(), perUser);
    QCOMPARE(mnsx::isInstalledFolder(folder), installed);

    const std::string own = folder + "MNSX.INI";
    if (!folderWritable)
        QVERIFY(makeReadOnly(QString::fromStdString(folder)));
    const mnsx::hostile::WithoutFileOverride noOverride;
    QCOMPARE(mnsx::optionsReadPath(folder), read == "own" ? own : perUser);
    const mnsx::OptionsPlace place = mnsx::optionsWritePlace(folder);
    QCOMPARE(place.path, write == "own" ? own : perUser);
    QCOMPARE(place.perUser, write == "per user");
    QCOMPARE(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             perUserFileExists ? (QStringList{perUserPath.section('/', 0, 0), "prefix"})
                               : QStringList{"prefix"}); // asking makes nothing
    QVERIFY(QDir(prefix + "/lib/mensurix").isEmpty());
}

// The per-user folder of an installed program is not the user's own: the options are
// read from it all the same, but not written, and standard error says why. The other
// user is a uid no account has, given the files by chown, which takes root.
void HostileFiles::aPerUserFolderNotTheUsersOwnIsReadNotWritten_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("reason"); // <folder>: the per-user folder
    QTest::newRow("another user's folder and file")
        << "other's folder"
        << "<folder> belongs to another user (uid 61002)";
    QTest::newRow("an own folder that others may write")
        << "open folder"
        << "<folder> can be written by others (mode 0777)";
    QTest::newRow("an own link to another user's folder")
        << "link to other's folder"
        << "<folder> belongs to another user (uid 61002)";
}

void HostileFiles::aPerUserFolderNotTheUsersOwnIsReadNotWritten()
{
    QFETCH(QString, layout);
    QFETCH(QString, reason);
    if (layout.contains("other's") && ::geteuid() != 0)
        QSKIP("giving files to another user takes root (chown), and this test is not root");
    constexpr uid_t OtherUser = 61002;
    QTemporaryDir scratch;
    const QString program = scratch.filePath("prefix/lib/mensurix");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(writeFile(program + "/MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    const QString config = scratch.filePath("config");
    const QString folder = config + "/mensurix";
    const QString real = layout.startsWith("link") ? scratch.filePath("other's") : folder;
    QVERIFY(QDir().mkpath(real) && QDir().mkpath(config));
    if (real != folder)
        QVERIFY(QFile::link(real, folder));
    const QString file = real + "/MNSX.INI";
    const QByteArray stored = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
    QVERIFY(writeFile(file, stored));
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    if (layout.contains("other's")) {
        for (const QString& path : {real, file})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0);
    }
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(config));

    StandardErrorCapture errors;
    {
        MensurixForm window(program.toStdString() + "/");
        QVERIFY(window.Form_Load());
        QVERIFY(window.view().MAutoRounding.isChecked()); // read from the folder
        QVERIFY(!window.view().MNeverRound.isChecked());
        window.view().MAutoRounding.action()->trigger();
        window.act().unload();
    }
    const QByteArray said = errors.text();
    QCOMPARE(said, "mnsx50: the options are not saved: " +
                       QFile::encodeName(QString(reason).replace("<folder>", folder)) + "\n");
    QCOMPARE(readFile(file), stored);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"MNSX.INI"});
    QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"MNSX.DAT"});
}

void HostileFiles::dataFileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a symbolic link to a FIFO") << "link";
}

// A data file that is no regular file is the fatal load error: its message, and
// start-up ends (a FIFO used to hold the open for good). The alarm ends the test
// process should the open ever wait again. (/dev/zero, whose endless read would
// take the machine's memory in process, is left to the loader's own test, which
// reads in a child with a memory cap.)
void HostileFiles::dataFileKinds()
{
    QFETCH(QString, kind);
    AppFolder folder;
    QTemporaryDir elsewhere;
    const QString path = folder.filePath("MNSX.DAT");
    const QString fifo = kind == "fifo" ? path : elsewhere.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    if (fifo != path)
        QVERIFY(QFile::link(fifo, path));

    ModalWatch watch;
    watch.expectMessageBox();
    mnsx::MNSXStartup splash;
    ::alarm(20);
    const int status = splash.Form_Load(folder.path(), nullptr);
    ::alarm(0);
    QCOMPARE(status, 1);
    QCOMPARE(watch.seen().size(), 1);
    QVERIFY2(watch.seen().first().contains(path) &&
                 watch.seen().first().contains("is not a regular file"),
             qPrintable(watch.seen().first()));
    QCOMPARE(folder.entries(), QStringList{"MNSX.DAT"});
}

void HostileFiles::settingsFileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("autoRounding"); // as loaded
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a symbolic link to a character device elsewhere") << "char" << false;
    QTest::newRow("a write-protected file (0444)") << "0444" << true;
}

// A settings file the program may not replace: read as no file (a FIFO or a device)
// or as it is (write-protected), and left exactly as it was at close.
void HostileFiles::settingsFileKinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, autoRounding);
    AppFolder folder;
    QVERIFY(folder.write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    QTemporaryDir elsewhere;
    const QString path = folder.filePath("MNSX.INI");
    const QByteArray protectedText = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    } else if (kind == "char") {
        // The test's own node with the null device's numbers: a mistaken write
        // replaces only this node, never the system's /dev/null.
        const QString node = elsewhere.filePath("null");
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable("mknod is not permitted here: " + QString(strerror(errno))));
        QVERIFY(QFile::link(node, path));
    } else {
        QVERIFY(folder.write("MNSX.INI", protectedText));
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const mode_t before = modeOf(path);

    const ModalWatch watch;
    std::string error;
    auto window = mnsx::test::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    QCOMPARE(window->view().MAutoRounding.isChecked(), autoRounding);
    QVERIFY(!window->view().MNeverRound.isChecked());
    window->view().MAutoRounding.action()->trigger();
    window->act().unload();
    window.reset();

    QCOMPARE(modeOf(path), before);
    if (kind == "char")
        QVERIFY(S_ISCHR(modeOf(elsewhere.filePath("null"))));
    if (kind == "0444")
        QCOMPARE(folder.read("MNSX.INI"), protectedText);
    QCOMPARE(folder.entries(), (QStringList{"MNSX.DAT", "MNSX.INI"}));
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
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
    auto window = mnsx::test::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    const auto menus = window->view();
    QCOMPARE(menus.MAutoRounding.isChecked(), autoRounding);
    QCOMPARE(menus.MNeverRound.isChecked(), neverRound);
    if (toggleAutoRounding)
        menus.MAutoRounding.action()->trigger();
    window->act().unload();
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
    auto window = mnsx::test::openWindow(folder, error);
    QVERIFY2(window, error.c_str());
    QVERIFY(!window->view().MAutoRounding.isChecked());
    QVERIFY(!window->view().MNeverRound.isChecked());
    window->view().MNeverRound.action()->trigger();
    window->act().unload();
    window.reset();

    QVERIFY(QFileInfo(folder.filePath("MNSX.INI")).isDir());
    QCOMPARE(QDir(folder.filePath("MNSX.INI")).entryList(QDir::Files), QStringList{"inside"});
    QCOMPARE(folder.entries(), (QStringList{"MNSX.DAT", "MNSX.INI"}));
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

QTEST_MAIN(HostileFiles)
#include "tst_hostilefiles.moc"
