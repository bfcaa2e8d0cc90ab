/*
 * Checks how the program works out its own folder: the separator put after a folder's name, the
 * test that tells an installed program from a copy, and the folder of the running executable. The
 * first two are tables of strings, and the test makes none of the folders they name. The last
 * compares with what Qt knows of the executable, and so needs the application object that
 * QTEST_MAIN makes.
 */
#include "settings/appfolder.h"
#include "settings/settingslocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TestAppFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void addsOneTrailingSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("withSeparator");
        QTest::newRow("/opt/mnsx") << "/opt/mnsx"
                                   << "/opt/mnsx/";
        QTest::newRow("/opt/mnsx/") << "/opt/mnsx/"
                                    << "/opt/mnsx/";
        QTest::newRow("root / stays /") << "/"
                                        << "/";
        // A separator added to an empty name would turn "no folder known" into /, the root folder.
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    void addsOneTrailingSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, withSeparator);
        QCOMPARE(QString::fromStdString(mnsx::withTrailingSeparator(folder.toStdString())),
                 withSeparator);
    }

    // An installed program is one whose folder is the lib/mensurix of an install, at
    // whatever prefix; everything else is a copy in a folder of its own.
    void installedIsTheLibMensurixOfAPrefix_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("installed");
        QTest::newRow("the package's") << "/usr/lib/mensurix/" << true;
        QTest::newRow("the default prefix's") << "/usr/local/lib/mensurix/" << true;
        QTest::newRow("a user's ~/.local") << "/home/ann/.local/lib/mensurix/" << true;
        QTest::newRow("a scratch prefix with odd characters")
            << "/tmp/pre fix 'q' $x/lib/mensurix/" << true;
        QTest::newRow("a prefix of / itself") << "/lib/mensurix/" << true;
        QTest::newRow("without its trailing separator") << "/usr/lib/mensurix" << true;
        QTest::newRow("the build's bin") << "/work/mensurix/build/bin/" << false;
        QTest::newRow("a copy in a folder named mensurix") << "/home/ann/mensurix/" << false;
        QTest::newRow("a folder inside lib/mensurix") << "/usr/lib/mensurix/old/" << false;
        QTest::newRow("a longer last name") << "/usr/lib/mensurix2/" << false;
        // The text ends in lib/mensurix/ all the same, so only a match on whole folder names turns
        // it down.
        QTest::newRow("a longer second name") << "/usr/xlib/mensurix/" << false;
        QTest::newRow("another library folder") << "/usr/lib64/mensurix/" << false;
        QTest::newRow("no folder known") << "" << false;
    }

    void installedIsTheLibMensurixOfAPrefix()
    {
        QFETCH(QString, folder);
        QFETCH(bool, installed);
        QCOMPARE(mnsx::isInstalledFolder(folder.toStdString()), installed);
    }

    // The current folder is moved away before the call, so an answer built from it would name the
    // temporary folder and fail the comparison.
    void isTheExecutablesFolderWhateverTheCurrentFolder()
    {
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString folder = QString::fromStdString(mnsx::appFolder());
        // Steps out of the temporary folder, which QTemporaryDir removes at the end of the scope.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        QCOMPARE(folder, QCoreApplication::applicationDirPath() + "/");
        QVERIFY(QFileInfo(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                    .isExecutable());
    }
};

QTEST_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
