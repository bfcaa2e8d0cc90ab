// Every factor of the standard catalogue against an independent engine: GNU units
// works out each unit's definition from data/definitions.tsv, and the factor that
// MNSX.DAT holds must agree with it (exactly for exact definitions).

#include "arithmetic.h"
#include "factorverification.h"
#include "standardcatalogue.h"

#include <QLocale>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace mnsx::test;

// Compares two independent sources: the factors stored in the built catalogue and the definitions
// in the data directory. initTestCase loads both, the next tests check that they cover the same
// units and agree in value, and the last two pairs of slots test the checking tools themselves,
// verifyFactors and evaluateArithmetic, on small made-up input.
class TestCatalogueFactors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyUnitHasExactlyOneDefinition();
    void factorsAgreeWithTheirDefinitions();
    void measuredValuesAreMarked_data();
    void measuredValuesAreMarked();
    void verificationRejectsWrongFactors_data();
    void verificationRejectsWrongFactors();
    void derivationArithmetic_data();
    void derivationArithmetic();

private:
    // Factor text by category caption and unit name. The caption keeps its access-key ampersand,
    // so the definitions must say "Ener&gy", not "Energy".
    QHash<UnitKey, QString> m_factors;
    // Kept beside the hash because a QHash has no fixed order of iteration; walking this list
    // gives messages in catalogue order.
    QList<UnitKey> m_units; // in catalogue order
    QList<FactorDefinition> m_definitions;
};

void TestCatalogueFactors::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    const auto catalogue = loadStandardCatalogue();
    QVERIFY2(catalogue, qPrintable("cannot load " + standardDatPath()));
    for (int c = 1; c <= catalogue->categoryCount(); ++c) {
        for (int u = 1; u <= catalogue->listedUnitCount(c); ++u) {
            // The catalogue stores Windows-1252 and the definitions are UTF-8. Both sides must be
            // QString before they are compared, or a name with a degree sign would not match.
            const UnitKey key{shown(catalogue->categoryName(c)), shown(catalogue->unitName(u, c))};
            m_units << key;
            m_factors.insert(key, shown(catalogue->unitFactor(u, c)));
        }
    }
    QString error;
    const auto definitions = readDefinitions(readAll(dataDir() + "/definitions.tsv"), error);
    // Must come before the dereference below: without definitions there is only the error text.
    QVERIFY2(definitions, qPrintable("data/definitions.tsv: " + error));
    m_definitions = *definitions;
}

// Checks both directions: the first loop finds repeated definitions and those for units the
// catalogue lacks, the second finds units without a definition.
void TestCatalogueFactors::everyUnitHasExactlyOneDefinition()
{
    QHash<UnitKey, int> defined;
    QStringList problems;
    for (const FactorDefinition& d : m_definitions) {
        const UnitKey key{d.category, d.unit};
        if (defined.contains(key)) {
            problems << QStringLiteral("line %1 defines %2 / %3 again")
                            .arg(d.line)
                            .arg(d.category, d.unit);
        }
        defined.insert(key, d.line);
        if (!m_factors.contains(key)) {
            problems << QStringLiteral("line %1: %2 / %3 is not in the catalogue")
                            .arg(d.line)
                            .arg(d.category, d.unit);
        }
    }
    for (const UnitKey& key : m_units) {
        if (!defined.contains(key)) {
            problems << QStringLiteral("%1 / %2 has no definition").arg(key.first, key.second);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueFactors::factorsAgreeWithTheirDefinitions()
{
    const FactorVerdict verdict = verifyFactors(m_definitions, m_factors);
    // Checked before the failures, so that a machine without GNU units gets this message and not a
    // list of factors.
    QVERIFY2(verdict.unitsStarted, "GNU units (the 'units' command) could not be started");
    qInfo().noquote() << "Units GNU units cannot express, checked against their written "
                         "derivation:"
                      << (verdict.derivedOnly.isEmpty()
                              ? QStringLiteral("none")
                              : "\n  " + verdict.derivedOnly.join("\n  "));
    qInfo().noquote() << "Measured values, with their sources:"
                      << (verdict.measured.isEmpty() ? QStringLiteral("none")
                                                     : "\n  " + verdict.measured.join("\n  "));
    qInfo() << m_definitions.size() << "factors checked";
    QVERIFY2(verdict.failures.isEmpty(), qPrintable(verdict.failures.join(u'\n')));
}

// Values that rest on a measurement must say so, whatever their definition line looks
// like: these were once marked exact.
void TestCatalogueFactors::measuredValuesAreMarked_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unit");
    const QList<UnitKey> units = {
        {"Ener&gy", "Calorie (15 \u00B0C) [cal]"},
        {"Ener&gy", "@ Thermie [th]"},
        {"Weig&ht", "Solar mass"},
        {"Weig&ht", "Earth mass"},
        {"Weig&ht", "Dalton (atomic mass unit) [Da]"},
        {"Weig&ht", "Kilodalton [kDa]"},
        {"&Distance", "Bohr radius [a0]"},
        {"T&ime", "Year (tropical, mean)"},
    };
    for (const UnitKey& key : units) {
        QTest::newRow(qPrintable(key.second)) << key.first << key.second;
    }
}

void TestCatalogueFactors::measuredValuesAreMarked()
{
    QFETCH(QString, category);
    QFETCH(QString, unit);
    const auto found =
        std::find_if(m_definitions.cbegin(), m_definitions.cend(), [&](const FactorDefinition& d) {
            return d.category == category && d.unit == unit;
        });
    QVERIFY2(found != m_definitions.cend(), qPrintable("no definition for " + unit));
    QCOMPARE(found->check, QStringLiteral("measured"));
    // Long enough that a bare "-", the mark for an empty column, cannot pass as a source.
    QVERIFY(found->source.size() > 10);
}

// Each row changes one thing about a definition of the foot or its factor. The failure column
// holds a part of the expected message, so a row shows that the factor was refused for the right
// reason.
void TestCatalogueFactors::verificationRejectsWrongFactors_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("derivation");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("failure"); // empty: the factor passes

    const char* const none = "-";
    const char* const nist = "NIST SP 811";
    auto row = [](const char* tag, const char* check, const char* units, const char* derivation,
                  const char* factor, const char* source, const char* failure) {
        QTest::newRow(tag) << check << units << derivation << factor << source << failure;
    };
    // A foot is 0.3048 m, so m / ft is 1 / 0.3048, which as a double prints as 3.2808398950131235.
    row("foot 3.2808398950131235 exact against m / ft passes", "exact", "m / ft", none,
        "3.2808398950131235", nist, "");
    row("foot 3.28 against m / ft fails", "approx", "m / ft", none, "3.28", nist,
        "factor 3.28 but units 'm / ft' gives");
    // This factor is about 2.8e-13 too large, or 8.4e-14 of the value. That lies within the 1e-12
    // allowed for measured values and outside the 1e-15 for exact ones, so the same number passes
    // or fails by its check kind alone.
    row("foot 1e-13 off passes as approx", "approx", "m / ft", none, "3.2808398950134", nist, "");
    row("foot 1e-13 off passes as measured", "measured", "m / ft", none, "3.2808398950134", nist,
        "");
    // About 3.7e-11 too large, which is beyond the 1e-12 allowed for measured values.
    row("foot 1e-11 off fails as measured", "measured", "m / ft", none, "3.28083989505", nist,
        "allowed 1e-12");
    row("foot 1e-13 off fails as exact", "exact", "m / ft", none, "3.2808398950134", nist,
        "allowed 1e-15");
    row("unknown GNU unit fails", "exact", "m / fooot", none, "1", nist, "Unknown unit 'fooot'");
    row("definition with a dimension left fails", "exact", "m / s", none, "1", nist,
        "cannot work out 'm / s'");
    row("derivation 2 * 3.141592653589793 passes for 6.283185307179586", "exact", none,
        "2 * 3.141592653589793", "6.283185307179586", nist, "");
    row("wrong derivation 1 / 0.3 fails for foot", "exact", none, "1 / 0.3", "3.2808398950131235",
        nist, "derivation '1 / 0.3' gives");
    row("derivation naming a unit fails", "exact", none, "1 / ft", "3.2808398950131235", nist,
        "is not plain arithmetic");
    row("units and derivation both given fail", "exact", "m / ft", "1 / 0.3048",
        "3.2808398950131235", nist, "both a units expression and a derivation");
    row("neither given fails", "exact", none, none, "1", nist,
        "neither a units expression nor a derivation");
    row("unknown check kind fails", "roughly", "m / ft", none, "3.2808398950131235", nist,
        "not exact, measured or approx");
    row("a definition without a source fails", "exact", "m / ft", none, "3.2808398950131235", none,
        "no source");
}

void TestCatalogueFactors::verificationRejectsWrongFactors()
{
    QFETCH(QString, check);
    QFETCH(QString, units);
    QFETCH(QString, derivation);
    QFETCH(QString, factor);
    QFETCH(QString, source);
    QFETCH(QString, failure);

    const FactorDefinition definition{1, "&Distance", "Foot", check, units, derivation, source};
    // The one factor is filed under the same category and unit as the definition, so that
    // verifyFactors can match the two.
    const FactorVerdict verdict = verifyFactors({definition}, {{{"&Distance", "Foot"}, factor}});
    QVERIFY(verdict.unitsStarted);
    if (failure.isEmpty()) {
        QVERIFY2(verdict.failures.isEmpty(), qPrintable(verdict.failures.join(u'\n')));
    } else {
        // Exactly one message: a single mistake must not be reported twice, and front() below
        // needs an element to read.
        QCOMPARE(verdict.failures.size(), 1);
        QVERIFY2(verdict.failures.front().contains(failure), qPrintable(verdict.failures.front()));
    }
}

void TestCatalogueFactors::derivationArithmetic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    // The expected value is worked out in C++ with the same operations in the same order, so no
    // rounded literal comes between the two results.
    QTest::newRow("1 / (0.0254 * 12)") << "1 / (0.0254 * 12)" << true << 1 / (0.0254 * 12);
    // 2 ^ (3 ^ 2) is 2 ^ 9 = 512; grouping from the left would give 8 ^ 2 = 64.
    QTest::newRow("2 ^ 3 ^ 2 is right-associative") << "2 ^ 3 ^ 2" << true << 512.0;
    QTest::newRow("-3 + 5 * 2") << "-3 + 5 * 2" << true << 7.0;
    // (8 / 4) / 2 is 1; grouping from the right would give 8 / (4 / 2) = 4.
    QTest::newRow("8 / 4 / 2 is left-associative") << "8 / 4 / 2" << true << 1.0;
    QTest::newRow("1e3 / 8") << "1e3 / 8" << true << 125.0;
    QTest::newRow("2 * fails") << "2 *" << false << 0.0;
    QTest::newRow("(1 fails") << "(1" << false << 0.0;
    // A valid start is not enough: the number 60 could be read, but the word after it makes the
    // whole text invalid.
    QTest::newRow("60 min fails") << "60 min" << false << 0.0;
}

void TestCatalogueFactors::derivationArithmetic()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const std::optional<double> result = evaluateArithmetic(text.toStdString());
    // Settles that a value exists before it is dereferenced. In the failing rows the value column
    // is only a filler and is not compared.
    QCOMPARE(result.has_value(), valid);
    if (valid) {
        // For doubles QCOMPARE allows a small relative difference, so this checks grouping and
        // precedence, not the last bit.
        QCOMPARE(*result, value);
    }
}

QTEST_GUILESS_MAIN(TestCatalogueFactors)
#include "tst_cataloguefactors.moc"
