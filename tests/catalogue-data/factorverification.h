#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace mnsx::test {

// One line of data/definitions.tsv: how the factor of one unit is checked.
struct FactorDefinition {
    int line = 0;
    QString category; // as the catalogue source writes it, access key included
    QString unit;
    // "exact" (a definition), "measured" (a measured constant, such as CODATA's) or
    // "approx" (a conventional rounded figure, or a scholar's estimate of an old measure)
    QString check;
    QString units;      // GNU units expression whose value is the factor, or "-"
    QString derivation; // plain arithmetic giving the factor, or "-"
    QString source;     // where the definition or the measured value comes from
};

// The definitions file's rows; std::nullopt with the reason in error when a line does
// not have the six columns or the header is missing.
std::optional<QList<FactorDefinition>> readDefinitions(const QByteArray& text, QString& error);

using UnitKey = QPair<QString, QString>; // category, unit

struct FactorVerdict {
    bool unitsStarted = false;
    QStringList failures;    // one line per factor that does not hold
    QStringList derivedOnly; // units checked against their written derivation
    QStringList measured;    // measured values, each with its source
};

// An exact definition must give the factor's double to 1e-15 (GNU units works its
// expressions in doubles, which can cost an ulp or two); a measured or approximate one
// to 1e-12. Every definition must name its source.
// The factor text is read with the program's own number reader.
FactorVerdict verifyFactors(const QList<FactorDefinition>& definitions,
                            const QHash<UnitKey, QString>& factors);

} // namespace mnsx::test
