// The Debian package made from this build by CPack: its name, its control fields, the
// files it installs under /usr with the launchers naming /usr/bin/mnsx50, and lintian
// finding neither an error nor a warning in it; and scripts/package asking for no more
// Debian packages than building it needs.

#include "childprocess.h"
#include "closedrun.h"
#include "installedtree.h"
#include "tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace mnsx::e2e;
using namespace mnsx::installtest;

// Builds the Debian package once, unpacks it without installing it, and lets the later tests look
// at the archive, its control data or the unpacked tree. Qt Test runs initTestCase first and skips
// the rest if it fails, so the other slots can rely on m_package and m_tree being set. Each _data
// slot supplies the rows for the test of the same name. The script test at the end uses neither
// path: it runs copies of the scripts against stub commands in a scratch folder of its own.
class Package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void named();
    void controlFields_data();
    void controlFields();
    void installedUnderUsr_data();
    void installedUnderUsr();
    void launchersNameUsrBin();
    void keepsTheOptionsPerUser();
    void lintianFindsNoErrorOrWarning();
    void scriptInstallsOnlyWhatBuildingNeeds_data();
    void scriptInstallsOnlyWhatBuildingNeeds();

private:
    // Runs a tool in the test's own environment, so programs are found through the user's PATH.
    // The slow callers, cpack and lintian, raise the one minute default to four.
    ToolResult run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
    {
        return runTool(program, arguments, QProcessEnvironment::systemEnvironment(), {}, timeoutMs);
    }

    // Holds the .deb and the tree unpacked from it; both go when the test object is destroyed.
    QTemporaryDir m_work;
    QString m_package;
    QString m_tree;
};

void Package::initTestCase()
{
    // This fixes the locale of the test process alone; the programs it runs take theirs from the
    // environment.
    QLocale::setDefault(QLocale::c());
    // scripts/setup installs these; without them this check must fail, not pass unseen.
    QVERIFY(QFileInfo(QStringLiteral(MNSX_CPACK_COMMAND)).isExecutable());
    // The test does not call dpkg-shlibdeps itself: it is the tool CPack can use to turn the
    // binaries' libraries into the Depends entries checked below.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"}) {
        QVERIFY2(!findProgram(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)")
                                .arg(QLatin1String(tool))));
    }
    QVERIFY(m_work.isValid());
    // With -B the package lands in the scratch folder, so a .deb left in the build folder by an
    // earlier run cannot be mistaken for this one.
    const ToolResult cpack = run(
        QStringLiteral(MNSX_CPACK_COMMAND),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
         QStringLiteral(MNSX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_work.path()},
        240000);
    QVERIFY2(cpack.ok(), qPrintable(cpack.describe()));
    const QStringList debs =
        QDir(m_work.path()).entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    // A failed QCOMPARE leaves the function, so front() is reached with exactly one name in the
    // list. A build split into several packages stops here as well.
    QCOMPARE(debs.size(), 1);
    m_package = m_work.filePath(debs.front());
    m_tree = m_work.filePath(QStringLiteral("tree"));
    // dpkg-deb -x unpacks the files alone: it needs no root, runs no maintainer script and leaves
    // dpkg's database as it was.
    const ToolResult unpack =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_tree});
    QVERIFY2(unpack.ok(), qPrintable(unpack.describe()));
}

void Package::named()
{
    // The architecture is asked of dpkg so that the expected name fits the machine: amd64 gives
    // mensurix_5.02-1_amd64.deb. trimmed() drops the newline after the answer.
    const ToolResult architecture =
        run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QVERIFY2(architecture.ok(), qPrintable(architecture.describe()));
    QCOMPARE(QFileInfo(m_package).fileName(),
             QStringLiteral("mensurix_5.02-1_%1.deb")
                 .arg(QString::fromUtf8(architecture.out.trimmed())));
}

void Package::controlFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("name") << "Package"
                          << "^mensurix$";
    QTest::newRow("version") << "Version"
                             << "^5\\.02-1$";
    QTest::newRow("section") << "Section"
                             << "^utils$";
    // The libraries' packages, worked out from the binaries, and the window's font.
    QTest::newRow("fonts") << "Depends"
                           << "(^|, )fonts-liberation(,|$)";
    // The (^|, ) in front makes the name start an entry, so a longer package name that merely ends
    // in it does not count. A minimum version is required, but its value is left open because it
    // follows the Qt of the build machine.
    QTest::newRow("Qt Widgets") << "Depends"
                                << "(^|, )libqt6widgets6 \\(>= [^)]+\\)";
    QTest::newRow("QtDBus") << "Depends"
                            << "(^|, )libqt6dbus6 \\(>= [^)]+\\)";
    // A synopsis line, then a continuation line, which control files begin with a space: a package
    // without the longer description fails.
    QTest::newRow("description") << "Description"
                                 << "^small desktop unit converter\\n .+";
}

void Package::controlFields()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    // Asked for a single field, dpkg-deb prints its value without the field's name. An absent
    // field prints nothing, which no pattern here matches.
    const ToolResult value =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package, field});
    QVERIFY2(value.ok(), qPrintable(value.describe()));
    const QString text = QString::fromUtf8(value.out).trimmed();
    // Without the multiline option ^ is the start of the whole value, so the synopsis must be the
    // description's first line and not just one of its lines.
    QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
                 .match(text)
                 .hasMatch(),
             qPrintable(field + QStringLiteral(": ") + text));
}

void Package::installedUnderUsr_data()
{
    QTest::addColumn<QString>("path");
    // One row for each path, named after it, so that a missing file is reported by itself and does
    // not hide the next.
    for (const char* path :
         {"usr/lib/mensurix/mnsx50", "usr/lib/mensurix/MNSX.DAT", "usr/bin/mnsx-link",
          "usr/bin/mnsx-dat", "usr/share/applications/org.mensurix.MNSX50.desktop",
          "usr/share/metainfo/org.mensurix.MNSX50.metainfo.xml",
          "usr/share/icons/hicolor/48x48/apps/org.mensurix.MNSX50.png",
          "usr/share/man/man1/mnsx50.1.gz", "usr/share/bash-completion/completions/mnsx-link",
          "usr/share/doc/mensurix/copyright", "usr/libexec/mnsx-search-provider",
          "usr/share/gnome-shell/search-providers/org.mensurix.MNSX50.search-provider.ini",
          "usr/share/krunner/dbusplugins/org.mensurix.MNSX50.desktop",
          "usr/share/dbus-1/services/org.mensurix.MNSX50.SearchProvider.service",
          "usr/share/man/man1/mnsx-search-provider.1.gz"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void Package::installedUnderUsr()
{
    QFETCH(QString, path);
    // isFile() follows links, so a folder or a dangling link at the path fails too.
    QVERIFY2(QFileInfo(m_tree + u'/' + path).isFile(), qPrintable(path));
}

void Package::launchersNameUsrBin()
{
    // symLinkTarget resolves a relative link against the link's own folder. The target expected
    // inside m_tree therefore demands a relative link: one written as /usr/lib/mensurix/mnsx50
    // would come back without m_tree in front and fail.
    QCOMPARE(QFile::symLinkTarget(m_tree + QStringLiteral("/usr/bin/mnsx50")),
             m_tree + QStringLiteral("/usr/lib/mensurix/mnsx50"));
    // The newlines in the pattern make it the whole line, with no argument after the program. The
    // path must be the final /usr and not the scratch tree. Desktop entries quote with double
    // quotes, while the D-Bus service files below use single ones.
    QVERIFY(contents(m_tree + QStringLiteral("/usr/share/applications/org.mensurix.MNSX50.desktop"))
                .contains("\nExec=\"/usr/bin/mnsx50\"\n"));
    QVERIFY(
        contents(m_tree + QStringLiteral("/usr/share/dbus-1/services/org.mensurix.MNSX50.service"))
            .contains("\nExec='/usr/bin/mnsx50'\n"));
    QVERIFY(contents(m_tree +
                     QStringLiteral(
                         "/usr/share/dbus-1/services/org.mensurix.MNSX50.SearchProvider.service"))
                .contains("\nExec='/usr/libexec/mnsx-search-provider'\n"));
}

// The package's /usr/lib/mensurix is an installed program's folder, wherever the tree
// was unpacked: closed by its user (root here, who may write the folder), the program
// writes the user's file and nothing into the package's tree, which purge could not
// remove.
void Package::keepsTheOptionsPerUser()
{
    QTemporaryDir home;
    // runAndClose returns an empty string on success and otherwise the reason, which becomes the
    // failure message.
    const QString failed = runAndClose(m_tree + QStringLiteral("/usr/bin/mnsx50"), home.path());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The exact bytes are compared, so the defaults, their order and the plain \n line ends are
    // all fixed here.
    QCOMPARE(contents(home.filePath(QStringLiteral(".config/mensurix/MNSX.INI"))),
             QByteArray("[Options]\nAutoRounding=0\nNeverRound=0\n"));
    // Hidden entries are listed too, so a dot file left by the program would also show up beside
    // the two installed files.
    QCOMPARE(QDir(m_tree + QStringLiteral("/usr/lib/mensurix"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("MNSX.DAT"), QStringLiteral("mnsx50")}));
}

void Package::lintianFindsNoErrorOrWarning()
{
    const ToolResult lintian = run(QStringLiteral("lintian"), {m_package}, 240000);
    // Checked with finished and not ok(), because lintian's exit code can be non-zero for what it
    // found; the next check then shows its own words.
    QVERIFY2(lintian.finished, qPrintable(lintian.describe()));
    const QString said = QString::fromUtf8(lintian.out + lintian.err);
    // The multiline option lets ^ match at each line, so a "W: mensurix: ..." anywhere in the
    // output is caught, while lines with other letters such as I: pass.
    QVERIFY2(!said.contains(QRegularExpression(QStringLiteral("^[EW]: "),
                                               QRegularExpression::MultilineOption)),
             qPrintable(said));
    // This catches a run that failed without printing an E: or W: line.
    QCOMPARE(lintian.exitCode, 0);
}

void Package::scriptInstallsOnlyWhatBuildingNeeds_data()
{
    QTest::addColumn<QString>("lintian"); // MNSX_LINTIAN
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");
    const QStringList building{"build-essential",    "cmake",       "ninja-build",
                               "pkg-config",         "libxcb1-dev", "qt6-base-dev",
                               "qt6-base-dev-tools", "libgl-dev",   "libdbus-1-dev",
                               "dpkg-dev",           "file"};
    // What only the tests, the benchmarks and the screenshots use.
    const QStringList testing{"clang",       "libclang-rt-dev",  "xvfb",      "xdotool",
                              "imagemagick", "libbenchmark-dev", "units",     "openbox",
                              "qt6ct",       "at-spi2-core",     "appstream", "fonts-dejavu-core"};
    // lintian changes sides with the variable: unwanted when it is empty, wanted when it is 1. The
    // testing packages are unwanted in both rows.
    QTest::newRow("a package") << "" << building << testing + QStringList{"lintian"};
    QTest::newRow("a package with its lintian check")
        << "1" << building + QStringList{"lintian"} << testing;
}

void Package::scriptInstallsOnlyWhatBuildingNeeds()
{
    QFETCH(QString, lintian);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, unwanted);
    // The scripts in a folder of their own, on a machine where nothing is installed: the
    // package tools answer so, apt-get writes down what it is asked for, and the build
    // stops at its first step.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("scripts")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("stubs")));
    for (const char* script : {"package", "setup"}) {
        const QString to = root.filePath(QStringLiteral("scripts/") + QLatin1String(script));
        QVERIFY(
            QFile::copy(QStringLiteral(MNSX_SOURCE_DIR "/scripts/") + QLatin1String(script), to));
    }
    const QString asked = root.filePath(QStringLiteral("asked.txt"));
    // The id stub prints 0, root's number, whoever runs the test. The apt-get stub appends its
    // arguments as one line, so "apt-get install -y cmake file" leaves "install -y cmake file" and
    // several calls leave several lines.
    const QList<std::pair<const char*, QByteArray>> stubs{
        {"dpkg-query", "exit 1"}, {"apt-get", "echo \"$*\" >>\"$MNSX_ASKED\""},
        {"id", "echo 0"},         {"dpkg-buildflags", "exit 0"},
        {"cmake", "exit 1"},
    };
    for (const auto& [name, body] : stubs) {
        QFile stub(root.filePath(QStringLiteral("stubs/") + QLatin1String(name)));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\n" + body + "\n");
        stub.close();
        // Without the execute bit the search of PATH would pass over the stub and go on to the
        // real apt-get in /usr/bin.
        QVERIFY(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The stubs come first and so hide the system's programs of the same names; /usr/bin and /bin
    // stay for the shell's ordinary tools, and the rest of the user's PATH is dropped.
    environment.insert(QStringLiteral("PATH"),
                       root.filePath(QStringLiteral("stubs")) + QStringLiteral(":/usr/bin:/bin"));
    environment.insert(QStringLiteral("MNSX_ASKED"), asked);
    environment.insert(QStringLiteral("MNSX_LINTIAN"), lintian);
    const ToolResult result = runTool(
        QStringLiteral("bash"), {root.filePath(QStringLiteral("scripts/package"))}, environment);
    // The script is expected to fail, since the cmake stub exits with 1, so what counts is that it
    // came to an end.
    QVERIFY2(result.finished, qPrintable(result.describe()));

    QStringList installed;
    // The line "install -y cmake file" becomes {"-y", "cmake", "file"}: mid(1) drops the word
    // install, and an option left in the list equals no package name. Lines for other commands,
    // such as update, are passed over.
    for (const QByteArray& line : contents(asked).split('\n')) {
        if (line.startsWith("install "))
            installed += QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts).mid(1);
    }
    // An empty list would fail at the first wanted package too, but here the message shows what
    // the script printed.
    QVERIFY2(!installed.isEmpty(), qPrintable(result.describe()));
    for (const QString& package : wanted)
        QVERIFY2(installed.contains(package), qPrintable(package + u' ' + installed.join(u' ')));
    // contains() compares whole names, so "units" is not found inside a longer package name.
    for (const QString& package : unwanted)
        QVERIFY2(!installed.contains(package), qPrintable(package + u' ' + installed.join(u' ')));
}

// The guiless main makes a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(Package)
#include "tst_package.moc"
