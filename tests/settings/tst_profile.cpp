/*
 * Checks the reading and writing of single keys in INI files, as text in memory and as files on
 * the disk. Tables of small files give the exact value read or the exact bytes written, and the
 * same row is run through the in-memory function and the one that takes a path. Further tests
 * cover what surrounds a write: modes, links, devices, temporary files, and who owns the file and
 * its folder. Calls that could hang, or that need a changed system, run in a child whose answer
 * comes back as a string. Some cases need root and are skipped without it.
 */
#include "settings/profile.h"
#include "settingsfiles.h"
#include "support/bytes.h"
#include "support/forkedcall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using mnsx::test::view;
namespace profile = mnsx::profile;
using mnsx::test::readFile;
using mnsx::test::writeAll;

namespace {

// The bytes the system calls take for a path. The result is a temporary, so a constData() taken
// from it is good only until the end of the full expression; that is why it is used straight
// inside each call.
QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// The kind of what lies at path itself, links not followed: "file", "fifo", "char",
// "dir", "link -> target", or "none".
QString kindAt(const QString& path)
{
    struct stat info {};
    if (::lstat(local(path).constData(), &info) != 0)
        return "none";
    // symLinkTarget gives the target as an absolute path, so a link that was made to point
    // elsewhere yields a different string, not just another "link".
    if (S_ISLNK(info.st_mode))
        return "link -> " + QFile::symLinkTarget(path);
    if (S_ISFIFO(info.st_mode))
        return "fifo";
    if (S_ISCHR(info.st_mode))
        return "char";
    if (S_ISDIR(info.st_mode))
        return "dir";
    return S_ISREG(info.st_mode) ? "file" : "other";
}

// Every name in a folder, in a fixed order. Without QDir::System Qt leaves out FIFOs, devices and
// links that lead nowhere, and a stray one would go unseen. The sort is case-sensitive, so
// MNSX.INI comes before elsewhere in the expected lists.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.sort();
    return names;
}

// The owner another user's files are given in the tests of the owner rules: a uid that
// no account on the machine uses, so that nothing of anyone's is touched.
constexpr uid_t OtherUser = 61002;

// The owner of a link is the link's own, not its target's. A path with nothing there gives
// uid_t(-1), so a file that is missing both before and after a refused write compares equal.
uid_t ownerOf(const QString& path)
{
    struct stat info {};
    return ::lstat(local(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// lchown changes a link itself, where chown would follow it and give away the target. It takes
// root, so the caller skips such cases for other users.
bool giveToOtherUser(const QString& path)
{
    return ::lchown(local(path).constData(), OtherUser, OtherUser) == 0;
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The default is "dflt" in every row, set in readsValues, so a result of "dflt" means that the
    // key was not found. The buffer size counts a closing NUL as well: 10 leaves room for 9
    // characters.
    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<QByteArray>("value");

        const QByteArray options = "[Options]\nAutoRounding=-1\nNeverRound=0\n";
        QTest::newRow("plain key") << options << QByteArray("Options") << QByteArray("NeverRound")
                                   << 10 << QByteArray("0");
        QTest::newRow("section and key in other case")
            << options << QByteArray("OPTIONS") << QByteArray("autorounding") << 10
            << QByteArray("-1");
        QTest::newRow("missing key gives the default")
            << options << QByteArray("Options") << QByteArray("Other") << 10 << QByteArray("dflt");
        QTest::newRow("missing section gives the default")
            << options << QByteArray("Window") << QByteArray("NeverRound") << 10
            << QByteArray("dflt");
        QTest::newRow("empty file gives the default")
            << QByteArray() << QByteArray("Options") << QByteArray("NeverRound") << 10
            << QByteArray("dflt");
        QTest::newRow("key in another section is not seen")
            << QByteArray("[Window]\nNeverRound=-1\n[Options]\nA=1\n") << QByteArray("Options")
            << QByteArray("NeverRound") << 10 << QByteArray("dflt");
        QTest::newRow("key before any section is not seen")
            << QByteArray("NeverRound=-1\n[Options]\n") << QByteArray("Options")
            << QByteArray("NeverRound") << 10 << QByteArray("dflt");
        // Blanks are dropped inside the brackets of the section name too, so "[ Options ]" is
        // found as Options.
        QTest::newRow("blanks and tabs around key and value dropped")
            << QByteArray("  [ Options ]  \n \t NeverRound \t=\t -1 \t\n") << QByteArray("Options")
            << QByteArray("NeverRound") << 10 << QByteArray("-1");
        // Trimming comes before the quotes are taken off: the outer blanks go first, then the pair
        // of quotes, and the blanks that stood inside the quotes stay, giving " a b " with its two
        // outer blanks.
        QTest::newRow("double quotes around the value dropped")
            << QByteArray("[Options]\nK= \" a b \" \n") << QByteArray("Options") << QByteArray("K")
            << 20 << QByteArray(" a b ");
        QTest::newRow("single quotes around the value dropped")
            << QByteArray("[Options]\nK='x'\n") << QByteArray("Options") << QByteArray("K") << 20
            << QByteArray("x");
        QTest::newRow("mismatched quotes kept")
            << QByteArray("[Options]\nK=\"x'\n") << QByteArray("Options") << QByteArray("K") << 20
            << QByteArray("\"x'");
        // The one character is both the first and the last of the value, so a check for matching
        // ends alone would take it for a pair.
        QTest::newRow("a lone quote kept")
            << QByteArray("[Options]\nK=\"\n") << QByteArray("Options") << QByteArray("K") << 20
            << QByteArray("\"");
        QTest::newRow("inner quotes kept")
            << QByteArray("[Options]\nK=a \"b\"\n") << QByteArray("Options") << QByteArray("K")
            << 20 << QByteArray("a \"b\"");
        QTest::newRow("value holding = keeps it")
            << QByteArray("[Options]\nK=a=b\n") << QByteArray("Options") << QByteArray("K") << 20
            << QByteArray("a=b");
        // A key that is there with nothing after the = gives an empty string; only a key that is
        // absent gives the default.
        QTest::newRow("empty value is no default")
            << QByteArray("[Options]\nK=\n") << QByteArray("Options") << QByteArray("K") << 20
            << QByteArray("");
        // Asks for the key ";K" by name, which a reader that splits each line at = without looking
        // for comments would find.
        QTest::newRow("comment line is no key")
            << QByteArray("[Options]\n;K=1\nK=2\n") << QByteArray("Options") << QByteArray(";K")
            << 20 << QByteArray("dflt");
        QTest::newRow("CR LF endings leave no CR in the value")
            << QByteArray("[Options]\r\nNeverRound=-1\r\nA=0\r\n") << QByteArray("Options")
            << QByteArray("NeverRound") << 10 << QByteArray("-1");
        QTest::newRow("no newline after the last value")
            << QByteArray("[Options]\nNeverRound=-1") << QByteArray("Options")
            << QByteArray("NeverRound") << 10 << QByteArray("-1");
        QTest::newRow("first of two keys wins")
            << QByteArray("[Options]\nK=1\nk=2\n") << QByteArray("Options") << QByteArray("K") << 10
            << QByteArray("1");
        // The search ends with the first section of the name. K stands only in the second, and the
        // lookup does not go on to it.
        QTest::newRow("first of two sections wins, even without the key")
            << QByteArray("[Options]\nA=1\n[options]\nK=2\n") << QByteArray("Options")
            << QByteArray("K") << 10 << QByteArray("dflt");
        // The broken header does not end [Window] either, so K=1 belongs to no section called
        // Options.
        QTest::newRow("a line without ] opens no section")
            << QByteArray("[Window]\n[Options\nK=1\n") << QByteArray("Options") << QByteArray("K")
            << 10 << QByteArray("dflt");
        QTest::newRow("buffer of 10 takes 9 characters")
            << QByteArray("[Options]\nK=1234567890AB\n") << QByteArray("Options") << QByteArray("K")
            << 10 << QByteArray("123456789");
        QTest::newRow("buffer of 1 takes nothing")
            << QByteArray("[Options]\nK=123\n") << QByteArray("Options") << QByteArray("K") << 1
            << QByteArray("");
        // A size of 0 needs a case of its own in the code under test: one less than an unsigned 0
        // wraps round to the largest value, which would cut nothing.
        QTest::newRow("buffer of 0 takes nothing")
            << QByteArray("[Options]\nK=123\n") << QByteArray("Options") << QByteArray("K") << 0
            << QByteArray("");
        QTest::newRow("default cut to the buffer too")
            << QByteArray() << QByteArray("Options") << QByteArray("K") << 3 << QByteArray("df");
    }

    void readsValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(int, bufferSize);
        QFETCH(QByteArray, value);
        // The same row is checked twice, first on the text in memory and then through a file, so a
        // failure of the second alone points to the file handling and not to the parsing.
        const std::string read = profile::profileValue(
            view(content), view(section), view(key), "dflt", static_cast<std::size_t>(bufferSize));
        QCOMPARE(QByteArray::fromStdString(read), value);

        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        // Empty content still makes a file, so that row reads an empty file and not a missing one.
        writeAll(path, content);
        QCOMPARE(QByteArray::fromStdString(profile::getPrivateProfileString(
                     view(section), view(key), "dflt", static_cast<std::size_t>(bufferSize),
                     path.toStdString())),
                 value);
    }

    // The section is "Options" in every row, fixed in writesValues. The expected bytes are the
    // whole file, so a change to any other line fails the row as well.
    void writesValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("empty file gets section and key")
            << QByteArray() << QByteArray("AutoRounding") << QByteArray("0")
            << QByteArray("[Options]\nAutoRounding=0\n");
        // The blank between = and the old value stays, while the two blanks after the value go: "=
        // 0  " becomes "= -1".
        QTest::newRow("value replaced, key spelling and blanks kept")
            << QByteArray("[OPTIONS]\n  autoROUNDING = 0  \nX=1\n") << QByteArray("AutoRounding")
            << QByteArray("-1") << QByteArray("[OPTIONS]\n  autoROUNDING = -1\nX=1\n");
        // With no value there, the blanks after = count as trailing ones and are dropped, unlike
        // the blank before a value in the row above.
        QTest::newRow("empty value replaced")
            << QByteArray("[Options]\nK=   \n") << QByteArray("K") << QByteArray("-1")
            << QByteArray("[Options]\nK=-1\n");
        QTest::newRow("CR LF line keeps its ending")
            << QByteArray("[Options]\r\nK=0\r\n") << QByteArray("K") << QByteArray("-1")
            << QByteArray("[Options]\r\nK=-1\r\n");
        QTest::newRow("last line without newline stays so")
            << QByteArray("[Options]\nK=0") << QByteArray("K") << QByteArray("-1")
            << QByteArray("[Options]\nK=-1");
        // The new line goes in after "; note", since a comment counts as non-blank. The two blank
        // lines stay between the section and [Next].
        QTest::newRow("missing key after the last non-blank line of the section")
            << QByteArray("[Options]\nA=1\n; note\n\n\n[Next]\nK=5\n") << QByteArray("K")
            << QByteArray("-1") << QByteArray("[Options]\nA=1\n; note\nK=-1\n\n\n[Next]\nK=5\n");
        // The last line first gets the newline it lacked, or the new key would run on from it as
        // "A=1K=0". The added line ends in a newline of its own.
        QTest::newRow("missing key in the last section without newline")
            << QByteArray("[Options]\nA=1") << QByteArray("K") << QByteArray("0")
            << QByteArray("[Options]\nA=1\nK=0\n");
        QTest::newRow("missing key in an empty section")
            << QByteArray("[Options]\n[Next]\n") << QByteArray("K") << QByteArray("0")
            << QByteArray("[Options]\nK=0\n[Next]\n");
        QTest::newRow("missing key in a CR LF file")
            << QByteArray("[Options]\r\nA=1\r\n") << QByteArray("K") << QByteArray("0")
            << QByteArray("[Options]\r\nA=1\r\nK=0\r\n");
        QTest::newRow("missing section appended after a line without newline")
            << QByteArray("[Window]\nLeft=1") << QByteArray("K") << QByteArray("0")
            << QByteArray("[Window]\nLeft=1\n[Options]\nK=0\n");
        // The file is mixed: its first line ends in CR LF and its last in LF. The added lines take
        // CR LF, so the ending is not copied from the line just before them.
        QTest::newRow("missing section appended in CR LF")
            << QByteArray("; c\r\n[Window]\nLeft=1\n") << QByteArray("K") << QByteArray("0")
            << QByteArray("; c\r\n[Window]\nLeft=1\n[Options]\r\nK=0\r\n");
        // The second section already has K, yet the key is added to the first, because that is the
        // only one a read looks in.
        QTest::newRow("first of duplicated sections written")
            << QByteArray("[Options]\nA=1\n[options]\nK=2\n") << QByteArray("K") << QByteArray("3")
            << QByteArray("[Options]\nA=1\nK=3\n[options]\nK=2\n");
        QTest::newRow("first of duplicated keys written")
            << QByteArray("[Options]\nK=1\nK=2\n") << QByteArray("K") << QByteArray("3")
            << QByteArray("[Options]\nK=3\nK=2\n");
        QTest::newRow("a commented-out key is left alone")
            << QByteArray("[Options]\n;K=1\n") << QByteArray("K") << QByteArray("0")
            << QByteArray("[Options]\n;K=1\nK=0\n");
        // Only "1" is written. Were the rest kept, the value could open a section of its own in
        // the file.
        QTest::newRow("a line break in the value ends it")
            << QByteArray() << QByteArray("K") << QByteArray("1\n[Evil]")
            << QByteArray("[Options]\nK=1\n");
    }

    void writesValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);
        QCOMPARE(QByteArray::fromStdString(
                     profile::withProfileValue(view(content), "Options", view(key), view(value))),
                 written);

        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        // With empty content no file is laid down, so those rows also check that the write creates
        // the file.
        if (!content.isEmpty()) {
            writeAll(path, content);
        }
        QVERIFY(profile::writePrivateProfileString("Options", view(key), view(value),
                                                   path.toStdString()));
        QCOMPARE(readFile(path), written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"MNSX.INI"}); // no temporary file left behind
    }

    // Three ways for a path to give no file: it names a folder, its folder does not exist, or one
    // of its parents is a regular file.
    void anUnreadablePathGivesTheDefaultAndRefusesTheWrite_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("in a missing folder") << "missing/MNSX.INI";
        QTest::newRow("below a regular file") << "file/MNSX.INI";
    }

    void anUnreadablePathGivesTheDefaultAndRefusesTheWrite()
    {
        QFETCH(QString, relativePath);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        // Something to lose: were the folder removed or replaced, this file would go with it, and
        // the checks at the end would show it.
        writeAll(dir.filePath("folder/inside"), "[Options]\nK=1\n");
        writeAll(dir.filePath("file"), "[Options]\nK=1\n");
        const std::string path = dir.filePath(relativePath).toStdString();

        QCOMPARE(QByteArray::fromStdString(
                     profile::getPrivateProfileString("Options", "K", "0", 10, path)),
                 QByteArray("0"));
        QVERIFY(!profile::writePrivateProfileString("Options", "K", "-1", path));

        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        QCOMPARE(readFile(dir.filePath("folder/inside")), QByteArray("[Options]\nK=1\n"));
        QCOMPARE(readFile(dir.filePath("file")), QByteArray("[Options]\nK=1\n"));
        // The listing also shows that neither the folder "missing" nor a temporary file was made
        // on the way to the refusal.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"file", "folder"}));
        QCOMPARE(QDir(dir.filePath("folder")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"inside"});
    }

    // The write puts a new file in place of the old one, and a new file starts with a mode of its
    // own, so the old mode has to be carried over. 0640 is neither the 0600 nor the 0644 that new
    // files commonly get.
    void theWriteKeepsPermissionBits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        writeAll(path, "[Options]\nK=0\n");
        QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0640), 0);
        QVERIFY(profile::writePrivateProfileString("Options", "K", "-1", path.toStdString()));
        struct stat info {};
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(readFile(path), QByteArray("[Options]\nK=-1\n"));
    }

    // A rename onto the link's own path would replace the link with a regular file and leave the
    // target at its old value. The test therefore looks at both: the link is still a link, and the
    // target has the new bytes.
    void aWriteThroughASymbolicLinkReplacesItsTarget()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("real"));
        const QString target = dir.filePath("real/MNSX.INI");
        const QString link = dir.filePath("MNSX.INI");
        writeAll(target, "[Options]\nK=0\n");
        QVERIFY(QFile::link(target, link));
        QVERIFY(profile::writePrivateProfileString("Options", "K", "-1", link.toStdString()));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("[Options]\nK=-1\n"));
    }

    // What is not a regular file reads as no file and is never written, and the read
    // never waits (a FIFO held a plain open until a writer came). Each case runs in a
    // child process with a time limit, so a hang fails the test. The devices are the
    // test's own, made with mknod in its folder: a mistaken write replaces only them.
    void whatIsNotARegularFileIsNeitherReadNorWritten_data()
    {
        // The words steer the test: a kind that starts with "link", or the dangling one, puts the
        // node in the other folder with a link to it, and the last word tells what to make there.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a symbolic link to a FIFO in another folder") << "link to fifo";
        QTest::newRow("a character device") << "char";
        QTest::newRow("a symbolic link to a character device in another folder") << "link to char";
        QTest::newRow("a symbolic link to a folder") << "link to dir";
        QTest::newRow("a symbolic link that leads nowhere") << "dangling link";
    }

    void whatIsNotARegularFileIsNeitherReadNorWritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("elsewhere"));
        const QString path = dir.filePath("MNSX.INI");
        const QString elsewhere = dir.filePath("elsewhere/node");
        const QString node = kind.startsWith("link") || kind == "dangling link" ? elsewhere : path;
        if (kind.endsWith("fifo")) {
            QCOMPARE(::mkfifo(local(node).constData(), 0666), 0);
        } else if (kind.endsWith("char")) {
            // The null device's numbers: reading it gives nothing, writing it is harmless.
            if (::mknod(local(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP(qPrintable("mknod is not permitted here: " + QString(strerror(errno))));
        } else if (kind.endsWith("dir")) {
            QVERIFY(QDir().mkdir(node));
        }
        // For the dangling kind none of the branches above made anything, so this link leads to a
        // name that does not exist.
        if (node != path)
            QVERIFY(QFile::link(node, path));
        // Taken before the child runs, to compare afterwards. For a node that lies at the path
        // itself, the second is "none" and has to stay so.
        const QString pathBefore = kindAt(path);
        const QString nodeBefore = kindAt(elsewhere);

        const std::string target = path.toStdString();
        // The child joins both answers into one string. "0 refused" means that the read gave its
        // default and the write returned false.
        const mnsx::test::ForkedResult result = mnsx::test::inChild([&] {
            const std::string value =
                profile::getPrivateProfileString("Options", "K", "0", 10, target);
            const bool written = profile::writePrivateProfileString("Options", "K", "-1", target);
            return value + (written ? " written" : " refused");
        });
        // Checked before the output, which says nothing about the two calls if the child did not
        // get to its end.
        QVERIFY2(result.finished, "the read or the write did not finish in time");
        QCOMPARE(QString::fromStdString(result.output), QString("0 refused"));
        QCOMPARE(kindAt(path), pathBefore);
        QCOMPARE(kindAt(elsewhere), nodeBefore);
        QCOMPARE(entriesOf(dir.path()), (QStringList{"MNSX.INI", "elsewhere"}));
        // The other folder holds the node only if one was made there. For the dangling link it
        // must stay empty: a write that followed the link would have created the target.
        QCOMPARE(entriesOf(dir.filePath("elsewhere")), node == elsewhere && kind != "dangling link"
                                                           ? QStringList{"node"}
                                                           : QStringList());
    }

    // No write bit at all stops the write even where the user's rights (root's) would
    // let a rename replace the file; the file keeps its bytes and its mode.
    void aWriteProtectedFileIsLeftAlone_data()
    {
        // A negative mode stands for the same mode behind a symbolic link; the test takes the
        // absolute value for chmod and the sign for the layout.
        QTest::addColumn<int>("mode");
        QTest::newRow("0444") << 0444;
        QTest::newRow("0400") << 0400;
        QTest::newRow("0444 through a symbolic link") << -0444;
    }

    void aWriteProtectedFileIsLeftAlone()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString file = dir.filePath(mode < 0 ? "real.ini" : "MNSX.INI");
        writeAll(file, "[Options]\nK=0\n");
        QCOMPARE(::chmod(local(file).constData(), mode_t(std::abs(mode))), 0);
        if (mode < 0)
            QVERIFY(QFile::link(file, dir.filePath("MNSX.INI")));
        // The path is the same in all rows. In the linked one it names the link, so the mode that
        // counts is that of the target, as a link has no write protection of its own.
        QVERIFY(!profile::writePrivateProfileString("Options", "K", "-1",
                                                    dir.filePath("MNSX.INI").toStdString()));
        QCOMPARE(readFile(file), QByteArray("[Options]\nK=0\n"));
        struct stat info {};
        QCOMPARE(::stat(local(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(std::abs(mode)));
        // The file, and the link where there is one; a third name would be a temporary file left
        // by the refused write.
        QCOMPARE(entriesOf(dir.path()).size(), mode < 0 ? 2 : 1);
    }

    // Several keys in one replacement: the content is that of the single writes in turn.
    void writesSeveralKeysAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        const QByteArray before = "; kept\r\n[Options]\r\nB=1\r\n[Other]\r\nA=2\r\n";
        writeAll(path, before);
        // A comes twice to show that the entries apply in order. A=-1 is added after B=1, then B
        // becomes 0, then the new A line becomes 5. The A=2 in [Other] is not touched.
        const std::array<profile::ProfileEntry, 3> entries{{{"A", "-1"}, {"B", "0"}, {"A", "5"}}};
        QVERIFY(profile::writePrivateProfileStrings("Options", entries, path.toStdString()));
        std::string expected(view(before));
        for (const auto& entry : entries)
            expected = profile::withProfileValue(expected, "Options", entry.key, entry.value);
        QCOMPARE(readFile(path), QByteArray::fromStdString(expected));
        // The expected text above is made by the code under test, so the bytes are also spelled
        // out here; a mistake shared by both ways of writing would pass the first check alone.
        QCOMPARE(readFile(path),
                 QByteArray("; kept\r\n[Options]\r\nB=0\r\nA=5\r\n[Other]\r\nA=2\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"MNSX.INI"});
    }

    // Without /proc an unnamed file cannot be given a name: the write then goes through
    // a named temporary file, with the same result and nothing left behind. The child
    // takes /proc away in a mount namespace of its own.
    void withoutProcTheWriteGoesThroughANamedTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        writeAll(path, "[Options]\r\nK=0\r\n");
        const std::string target = path.toStdString();
        // The return type is written out because the returns mix std::string and string literals,
        // which a lambda cannot deduce to one type.
        const mnsx::test::ForkedResult result = mnsx::test::inChild([&]() -> std::string {
            // The order matters. The child first gets a mount namespace of its own, then makes all
            // its mounts private, so that taking /proc away does not spread to the rest of the
            // system. MNT_DETACH lets the unmount succeed while /proc is in use. A step that is
            // not permitted ends in a skip, not a failure.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::umount2("/proc", MNT_DETACH) != 0)
                return std::string("skip: ") + std::strerror(errno);
            // An unmount uncovers whatever was mounted below, so /proc may still be usable; the
            // test would then not reach the case it is for.
            if (::access("/proc/self/fd", F_OK) == 0)
                return "skip: /proc is still there";
            return profile::writePrivateProfileString("Options", "K", "-1", target) ? "written"
                                                                                    : "refused";
        });
        QVERIFY(result.finished);
        // "skip: " has six characters, and substr(6) leaves the reason alone for the message.
        if (result.output.starts_with("skip: "))
            QSKIP(qPrintable("no mount namespace without /proc here: " +
                             QString::fromStdString(result.output.substr(6))));
        QCOMPARE(QString::fromStdString(result.output), QString("written"));
        QCOMPARE(readFile(path), QByteArray("[Options]\r\nK=-1\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"MNSX.INI"});
    }

    // A temporary file that a killed writer left behind (its process is gone) goes with
    // the next successful write; one of a running process stays.
    void theNextWriteRemovesAKilledWritersTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        // A child that ends at once supplies a process number that was real and is now free. The
        // waitpid below is needed for that: until it is called, the ended child still exists as a
        // zombie and holds its number.
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        QVERIFY(gone > 0);
        QCOMPARE(::waitpid(gone, nullptr, 0), gone);
        const QString leftover = "MNSX.INI.tmp" + QString::number(gone) + ".0";
        // The parent of the test is a process other than the writer that can be counted on to be
        // running.
        const QString running = "MNSX.INI.tmp" + QString::number(::getppid()) + ".0";
        const QString unrelated = "MNSX.INI.tmpnotes";
        for (const QString& name : {leftover, running, unrelated})
            writeAll(dir.filePath(name), "[Options]\nK=1\n");
        QVERIFY(profile::writePrivateProfileString("Options", "K", "0", path.toStdString()));
        // Only the leftover is gone. The file with no process number in its name stays too, so a
        // match on the ".tmp" part alone is not enough to remove a file. Digits sort before
        // letters, hence the order.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"MNSX.INI", running, unrelated}));
    }

    // Under the own-folder rule the file is replaced only in a folder of the user's own
    // that no one else may write, and no link of another user's is followed; a file of
    // another user's is never replaced, rule or no rule. "real" is the folder the file
    // lies in, "named" the folder the path names (a link to real, or real itself);
    // "elsewhere" holds the file a link named MNSX.INI leads to. In the refusal,
    // <named>, <file> and <target> stand for those paths, <uid> for the other user.
    void theOwnFolderRule_data()
    {
        QTest::addColumn<QString>("folder");     // real's mode, "other's" given away
        QTest::addColumn<QString>("folderLink"); // "", "mine", "other's"
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<QString>("refusal"); // "" when written

        QTest::newRow("an own folder, no file yet") << "0700"
                                                    << ""
                                                    << "none" << true << "";
        QTest::newRow("an own 0755 folder, an own file") << "0755"
                                                         << ""
                                                         << "mine" << true << "";
        QTest::newRow("an own link to an own folder") << "0700"
                                                      << "mine"
                                                      << "mine" << true << "";
        QTest::newRow("an own link to an own file") << "0700"
                                                    << ""
                                                    << "my link to my file" << true << "";
        QTest::newRow("a group-writable folder")
            << "0770"
            << ""
            << "mine" << true << "<named> can be written by others (mode 0770)";
        QTest::newRow("a world-writable folder")
            << "0777"
            << ""
            << "none" << true << "<named> can be written by others (mode 0777)";
        // The sticky bit keeps others from renaming or deleting the user's files, but they may
        // still add names of their own, and the rule makes no exception for it.
        QTest::newRow("a sticky world-writable folder")
            << "1777"
            << ""
            << "mine" << true << "<named> can be written by others (mode 1777)";
        QTest::newRow("without the rule a world-writable folder is written")
            << "0777"
            << ""
            << "mine" << false << "";
        // The test gives this folder mode 0755, so no write bit for others is set and the owner is
        // the only ground for the refusal.
        QTest::newRow("another user's folder")
            << "other's"
            << ""
            << "none" << true << "<named> belongs to another user (uid <uid>)";
        QTest::newRow("an own link to another user's folder")
            << "other's"
            << "mine"
            << "none" << true << "<named> belongs to another user (uid <uid>)";
        QTest::newRow("another user's link to an own folder")
            << "0700"
            << "other's"
            << "mine" << true << "<named> is a link that belongs to another user (uid <uid>)";
        QTest::newRow("another user's link named MNSX.INI to an own file")
            << "0700"
            << ""
            << "other's link to my file" << true
            << "<file> is a link that belongs to another user (uid <uid>)";
        QTest::newRow("an own link to another user's 0666 file")
            << "0700"
            << ""
            << "my link to other's file" << true << "<target> belongs to another user (uid <uid>)";
        // The rule holds for the folder the target lies in as well as for the one the path names:
        // here the named folder is 0700, and the refusal names the other one.
        QTest::newRow("an own link to an own file in a world-writable folder")
            << "0700"
            << ""
            << "my link to my file, open folder" << true
            << "<elsewhere> can be written by others (mode 0777)";
        QTest::newRow("another user's 0666 file")
            << "0700"
            << ""
            << "other's file" << true << "<file> belongs to another user (uid <uid>)";
        QTest::newRow("without the rule another user's 0666 file stays theirs")
            << "0755"
            << ""
            << "other's file" << false << "<file> belongs to another user (uid <uid>)";
        QTest::newRow("without the rule a link to another user's 0666 file")
            << "0755"
            << ""
            << "my link to other's file" << false << "<target> belongs to another user (uid <uid>)";
    }

    // Builds the layout from the row's words, does one write, and compares the reason, the result,
    // the bytes, the owners and the listings. Modes and owners are set only after the files and
    // links are in place, so that the building does not depend on them.
    void theOwnFolderRule()
    {
        QFETCH(QString, folder);
        QFETCH(QString, folderLink);
        QFETCH(QString, file);
        QFETCH(bool, rule);
        QFETCH(QString, refusal);
        const bool otherUser =
            folder.startsWith("other") || folderLink.startsWith("other") || file.contains("other");
        if (otherUser && ::geteuid() != 0)
            QSKIP("giving a file to another user takes root (chown), and this test is not root");

        QTemporaryDir dir;
        const QString real = dir.filePath("real");
        const QString elsewhere = dir.filePath("elsewhere");
        QVERIFY(QDir().mkdir(real) && QDir().mkdir(elsewhere));
        const QString named = folderLink.isEmpty() ? real : dir.filePath("named");
        if (!folderLink.isEmpty()) {
            QVERIFY(QFile::link(real, named));
            if (folderLink.startsWith("other"))
                QVERIFY(giveToOtherUser(named));
        }
        const QString path = named + "/MNSX.INI";
        const QString target = elsewhere + "/target.ini";
        const QByteArray before = "[Options]\nK=0\n";
        const bool throughLink = file.contains("link");
        // Where the bytes really lie: the link's target, or the file in the real folder. The
        // checks after the write look here and not at the path that was passed in.
        const QString written = throughLink ? target : real + "/MNSX.INI";
        if (file != "none")
            writeAll(written, before);
        if (throughLink) {
            QVERIFY(QFile::link(target, real + "/MNSX.INI"));
            if (file.startsWith("other's link"))
                QVERIFY(giveToOtherUser(real + "/MNSX.INI"));
        }
        // Matches a file that belongs to the other user, reached directly or through a link, but
        // not "other's link to my file". Mode 0666 leaves the file open to all, so only its owner
        // can be the ground for a refusal.
        if (file.contains("other's file")) {
            QCOMPARE(::chmod(local(written).constData(), 0666), 0);
            QVERIFY(giveToOtherUser(written));
        }
        if (file.endsWith("open folder"))
            QCOMPARE(::chmod(local(elsewhere).constData(), 0777), 0);
        if (folder.startsWith("other")) {
            QCOMPARE(::chmod(local(real).constData(), 0755), 0);
            QVERIFY(giveToOtherUser(real));
        } else {
            // The folder's text is read as octal: "0770" gives rwx for owner and group, and "1777"
            // has the sticky bit as well.
            QCOMPARE(::chmod(local(real).constData(), mode_t(folder.toUInt(nullptr, 8))), 0);
        }
        const uid_t fileOwner = ownerOf(written);
        const QStringList realBefore = entriesOf(real);
        const QStringList elsewhereBefore = entriesOf(elsewhere);

        const profile::ProfileEntry entry{"K", "-1"};
        profile::WriteRules rules;
        rules.ownFolderOnly = rule;
        // A start value that no row expects. A successful write has to clear it, since the reason
        // is compared with an empty string there.
        std::string why = "untouched";
        const bool done = profile::writePrivateProfileStrings("Options", std::span(&entry, 1),
                                                              path.toStdString(), rules, &why);
        // The placeholders are filled in here because the temporary folder's path is not known
        // when the table is built. An empty refusal stays empty and stands for a write that
        // succeeds.
        refusal.replace("<named>", named)
            .replace("<file>", path)
            .replace("<target>", target)
            .replace("<elsewhere>", elsewhere)
            .replace("<uid>", QString::number(OtherUser));
        QCOMPARE(QString::fromStdString(why), refusal);
        QCOMPARE(done, refusal.isEmpty());
        if (done) {
            QCOMPARE(readFile(written), QByteArray("[Options]\nK=-1\n"));
            // The new file belongs to the user who wrote it.
            QCOMPARE(ownerOf(written), ::geteuid());
        } else {
            // With "none" there was no file and there must still be none; "<missing>" is the text
            // expected from readFile in that case.
            QCOMPARE(readFile(written), file == "none" ? QByteArray("<missing>") : before);
            QCOMPARE(ownerOf(written), fileOwner);
            QCOMPARE(entriesOf(real), realBefore);
            QCOMPARE(entriesOf(elsewhere), elsewhereBefore);
        }
        // Written or refused, the link itself has to survive.
        if (throughLink)
            QVERIFY(QFileInfo(real + "/MNSX.INI").isSymLink());
        // The temporary folder's own clean-up needs its folders back.
        ::chmod(local(elsewhere).constData(), 0700);
    }

    // The loop makes 19,988,890 bytes: 195 for each section besides its number, and 488,890 digits
    // in all. The reserve of 20,971,520 covers that, so the text grows without being moved. The
    // wanted section comes last, so both the read and the write have to go through the whole file.
    void copesWithAHugeFile()
    {
        QByteArray content;
        content.reserve(20 << 20);
        for (int s = 0; s < 100000; ++s) {
            content += "[Section" + QByteArray::number(s) + "]\nKey=" + QByteArray(180, 'v') + "\n";
        }
        content += "[Options]\nNeverRound=-1"; // at the very end, without a newline
        QTemporaryDir dir;
        const QString path = dir.filePath("MNSX.INI");
        writeAll(path, content);
        QCOMPARE(QByteArray::fromStdString(profile::getPrivateProfileString(
                     "Options", "NeverRound", "0", 10, path.toStdString())),
                 QByteArray("-1"));
        QVERIFY(
            profile::writePrivateProfileString("Options", "AutoRounding", "0", path.toStdString()));
        // The last line had no newline, so one is put in before the new key, and all the bytes
        // before it have to come back unchanged.
        QCOMPARE(readFile(path), content + "\nAutoRounding=0\n");
    }
};

QTEST_APPLESS_MAIN(TestProfile)
#include "tst_profile.moc"
