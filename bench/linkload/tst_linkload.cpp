// A short run of the link load: every call answered as it must be, the state
// consistent afterwards, the program still there and ending cleanly. No times here;
// bench_linkload prints those.

#include "linkload.h"

#include "stage.h"

#include <QLocale>
#include <QTest>

using namespace mnsx;

class LinkLoad : public QObject {
    Q_OBJECT

private slots:
    // Keeps number formatting through the default QLocale independent of the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void stormLeavesAConsistentProgram_data();
    void stormLeavesAConsistentProgram();
};

void LinkLoad::stormLeavesAConsistentProgram_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("standardCatalogue");
    QTest::newRow("seed 1, standard catalogue") << 1u << true;
    QTest::newRow("seed 2, fixture catalogue") << 2u << false;
}

void LinkLoad::stormLeavesAConsistentProgram()
{
    QFETCH(uint, seed);
    QFETCH(bool, standardCatalogue);

    linkload::LoadOptions options;
    // About 80 in 100 calls are pokes, so a share of 0.02 gives some 24 big texts in 1500 calls.
    options.calls = 1500;
    options.seed = seed;
    options.bigTextShare = 0.02;
    options.standardCatalogue = standardCatalogue;

    e2e::Stage stage;
    QString why;
    QVERIFY2(stage.start(&why), qPrintable(why));
    linkload::LoadRun load(stage);
    QVERIFY2(load.startConverter(options, &why), qPrintable(why));
    const linkload::LoadReport report = load.run(options);
    // Ended before any check, since a failing check returns at once and would leave the converter
    // running.
    const bool ended = load.endConverter(&why);

    QCOMPARE(report.calls, options.calls);
    // Checked ahead of the reply count so that a failure prints its samples.
    QVERIFY2(report.failures == 0, qPrintable(report.failureSamples.join(u'\n')));
    QCOMPARE(report.replies, options.calls);
    QVERIFY2(report.inconsistencies.isEmpty(), qPrintable(report.inconsistencies.join(u'\n')));
    // Without a single ToAmt signal, the zero foreign signals checked next would prove nothing.
    QVERIFY(report.toAmtSignals > 0);
    QCOMPARE(report.foreignSignals, 0);
    QVERIFY2(ended, qPrintable(why));
}

QTEST_GUILESS_MAIN(LinkLoad)
#include "tst_linkload.moc"
