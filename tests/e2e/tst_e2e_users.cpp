// The options of two users: the real program run as one user (setpriv) beside the
// folders and files of another, and closed with SIGTERM, as its close box closes it.
// The per-user file is written only into a folder of the user's own, never through a
// link into the other user's folder or file, and standard error says why when it is
// not written. The users are two uids that no account has, so the test touches
// nothing of anyone's; giving files to them and running as them takes root.

#include "appfolder.h"
#include "converter.h"
#include "stage.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mnsx::e2e;
using mnsx::test::folderEntries;
using mnsx::test::readFile;
using mnsx::test::writeFile;

namespace {

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    if (::lstat(local(path).constData(), &info) != 0)
        info.st_ino = 0;
    return info;
}

bool give(const QString& path, uid_t user, mode_t mode)
{
    const QByteArray name = local(path);
    if (::lchown(name.constData(), user, user) != 0)
        return false;
    return S_ISLNK(statOf(path).st_mode) || ::chmod(name.constData(), mode) == 0;
}

// Two uids, each with no account and no group of that number.
QList<uid_t> unusedUids()
{
    QList<uid_t> uids;
    for (uid_t uid = 61001; uids.size() < 2 && uid < 62000; ++uid) {
        if (!::getpwuid(uid) && !::getgrgid(uid))
            uids << uid;
    }
    return uids;
}

const QByteArray Defaults = "[Options]\nAutoRounding=0\nNeverRound=0\n";
const QByteArray Others = "[Options]\nAutoRounding=-1\nNeverRound=-1\n";
const QByteArray OwnKept = "; mine\n[Options]\nAutoRounding=-1\nNeverRound=0\n";

} // namespace

class E2eUsers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void optionsOfTwoUsers_data();
    void optionsOfTwoUsers();

private:
    QList<uid_t> m_uids;
};

void E2eUsers::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    if (::geteuid() != 0)
        QSKIP("running the program as two other users, and giving files to them, takes root");
    if (findProgram(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is not installed");
    m_uids = unusedUids();
    if (m_uids.size() < 2)
        QSKIP("no two unused uids between 61001 and 62000");
}

void E2eUsers::optionsOfTwoUsers_data()
{
    QTest::addColumn<bool>("installed"); // else a copy in a folder the user cannot write
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("refusal"); // "" when written; <a>, <b>: the homes, <uid>: b's

    QTest::newRow("an installed program, a user with no options yet") << true << "fresh"
                                                                      << "";
    QTest::newRow("the user's own link to a file of the user's own") << false << "own link"
                                                                     << "";
    QTest::newRow("the per-user folder a link to another user's open folder")
        << false << "folder link"
        << "<a>/.config/mensurix belongs to another user (uid <uid>)";
    QTest::newRow("MNSX.INI a link to another user's 0666 file")
        << false << "file link"
        << "<b>/shared/MNSX.INI belongs to another user (uid <uid>)";
    QTest::newRow("another user's link in an open config folder")
        << false << "planted link"
        << "<a>/.config/mensurix is a link that belongs to another user (uid <uid>)";
    QTest::newRow("an installed program, a user with no home folder")
        << true << "no home"
        << "no folder of the user's own to keep them in (no home folder, and XDG_CONFIG_HOME "
           "is not an absolute path)";
}

void E2eUsers::optionsOfTwoUsers()
{
    QFETCH(bool, installed);
    QFETCH(QString, layout);
    QFETCH(QString, refusal);
    const uid_t a = m_uids[0];
    const uid_t b = m_uids[1];

    // Everyone may pass through the scratch folder; below it each user has a home.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QCOMPARE(::chmod(local(scratch.path()).constData(), 0755), 0);
    const QString program = scratch.filePath(installed ? "prefix/lib/mensurix" : "copy");
    const QString homeA = scratch.filePath("a");
    const QString homeB = scratch.filePath("b");
    const QString shared = homeB + "/shared";
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(homeA + "/run") && QDir().mkpath(shared));
    QVERIFY(QFile::copy(programPath(), program + "/mnsx50"));
    QVERIFY(QFile::copy(standardCataloguePath(), program + "/MNSX.DAT"));
    QVERIFY(writeFile(shared + "/MNSX.INI", Others));
    QVERIFY(give(homeA, a, 0700) && give(homeA + "/run", a, 0700));
    QVERIFY(give(homeB, b, 0755) && give(shared, b, 0777) && give(shared + "/MNSX.INI", b, 0666));

    const QString config = homeA + "/.config";
    const QString folder = config + "/mensurix";
    QString written = folder + "/MNSX.INI"; // the file a save replaces
    if (layout != "fresh" && layout != "no home") {
        QVERIFY(QDir().mkpath(config));
        QVERIFY(give(config, a, layout == "planted link" ? 0777 : 0700));
    }
    if (layout == "own link") {
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(homeA + "/dotfiles"));
        written = homeA + "/dotfiles/MNSX.INI";
        QVERIFY(writeFile(written, OwnKept));
        QVERIFY(QFile::link(written, folder + "/MNSX.INI"));
        QVERIFY(give(folder, a, 0700) && give(homeA + "/dotfiles", a, 0700) &&
                give(written, a, 0600) && give(folder + "/MNSX.INI", a, 0777));
    } else if (layout == "folder link" || layout == "planted link") {
        QVERIFY(QFile::link(shared, folder));
        QVERIFY(give(folder, layout == "planted link" ? b : a, 0777));
        written = shared + "/MNSX.INI";
    } else if (layout == "file link") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(shared + "/MNSX.INI", folder + "/MNSX.INI"));
        QVERIFY(give(folder, a, 0700) && give(folder + "/MNSX.INI", a, 0777));
        written = shared + "/MNSX.INI";
    }
    const struct stat before = statOf(written);
    const QByteArray contentBefore = readFile(written);

    // As user a, with no bus (the program says so once it is up) and no display.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), homeA + "/run");
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (layout != "no home")
        environment.insert(QStringLiteral("HOME"), homeA);
    addSanitizerOptions(environment);
    const QStringList asUserA{
        QStringLiteral("setpriv"),           QStringLiteral("--reuid=%1").arg(a),
        QStringLiteral("--regid=%1").arg(a), QStringLiteral("--clear-groups"),
        QStringLiteral("--pdeathsig=KILL"),  QStringLiteral("--")};
    Converter converter;
    QString why;
    QVERIFY2(converter.start(asUserA, program + "/mnsx50", environment, homeA + "/run", &why),
             qPrintable(why));
    QVERIFY2(converter.waitForMessage("running without a link", &why), qPrintable(why));
    const Exit exit = converter.terminate();
    QVERIFY2(exit.cleanWith(0), qPrintable(exit.describe()));

    // Never a file in the program's folder, and the other user's file as it was.
    QCOMPARE(folderEntries(program), (QStringList{"MNSX.DAT", "mnsx50"}));
    QCOMPARE(readFile(shared + "/MNSX.INI"), Others);
    QCOMPARE(statOf(shared + "/MNSX.INI").st_uid, b);
    QCOMPARE(folderEntries(shared), QStringList{"MNSX.INI"});
    const struct stat after = statOf(written);
    // Standard error says why, or says nothing of it.
    const QString said = QString::fromUtf8(converter.standardError());
    refusal.replace("<a>", homeA).replace("<b>", homeB).replace("<uid>", QString::number(b));
    const QString notSaved = QStringLiteral("mnsx50: the options are not saved: ");
    if (!refusal.isEmpty()) {
        QCOMPARE(readFile(written), contentBefore);
        QCOMPARE(after.st_ino, before.st_ino);
        if (layout == "no home")
            QCOMPARE(folderEntries(homeA), QStringList{"run"});
        QVERIFY2(said.contains(notSaved + refusal + u'\n'), qPrintable(said));
        return;
    }
    QVERIFY2(!said.contains(notSaved), qPrintable(said));
    // Written, as the user's own: a new file in its place, the folders made for the
    // user alone, and a link of the user's own followed, the file keeping its mode.
    QCOMPARE(readFile(written), layout == "own link" ? OwnKept : Defaults);
    QCOMPARE(after.st_uid, a);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(statOf(folder).st_uid, a);
    QCOMPARE(statOf(folder).st_mode & 07777, mode_t(0700));
    if (layout == "own link") {
        QVERIFY(QFileInfo(folder + "/MNSX.INI").isSymLink());
        QCOMPARE(after.st_mode & 07777, mode_t(0600));
    } else {
        QCOMPARE(statOf(config).st_mode & 07777, mode_t(0700));
        QCOMPARE(folderEntries(folder), QStringList{"MNSX.INI"});
    }
}

QTEST_GUILESS_MAIN(E2eUsers)
#include "tst_e2e_users.moc"
