/*
 * Checks that a folder name gets exactly one closing slash and that the program's folder is found
 * from the executable, not from the current folder.
 */
#include "settings/appfolder.h"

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
        // A slash added here would turn no folder at all into the root folder.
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

    void isTheExecutablesFolderWhateverTheCurrentFolder()
    {
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString folder = QString::fromStdString(mnsx::appFolder());
        // Leaves the temporary folder before the checks, which may return early, and before its
        // destructor removes it.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        QCOMPARE(folder, QCoreApplication::applicationDirPath() + "/");
        // The folder must work as a plain prefix: with the file name appended, it has to lead to
        // the running executable.
        QVERIFY(QFileInfo(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                    .isExecutable());
    }
};

// applicationDirPath needs an application object, which this macro creates.
QTEST_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
