/*
 * Checks unit factors against the rows of a definitions table. readDefinitions turns the
 * tab-separated text into rows and gives up at the first malformed line. verifyFactors first sends
 * all the GNU units expressions off in one batch, then goes through the rows again, taking each
 * expected value from that batch or from evaluateArithmetic and comparing it with the factor's
 * text. Faults in a row are collected as messages, so one bad row does not hide the next.
 */
#include "factorverification.h"

#include "arithmetic.h"
#include "gnuunits.h"

#include "conversion/numberreader.h"

#include <cmath>

namespace mnsx::test {

namespace {

// Both tolerances are relative to the expected value: for 1000, the exact one allows a difference
// of 1e-12.
constexpr double ExactTolerance = 1e-15;
constexpr double ApproxTolerance = 1e-12;

QString describe(const FactorDefinition& d)
{
    return QStringLiteral("definitions.tsv:%1 %2 / %3").arg(d.line).arg(d.category, d.unit);
}

// Only a lone "-" means absent. An empty column counts as given, which is why the source is also
// tested for blanks later.
bool given(const QString& column)
{
    return column != QLatin1String("-");
}

} // namespace

std::optional<QList<FactorDefinition>> readDefinitions(const QByteArray& text, QString& error)
{
    QList<FactorDefinition> rows;
    bool headerSeen = false;
    const QList<QByteArray> lines = text.split('\n');
    // Line numbers in errors and rows count from 1 and include the comments and empty lines
    // skipped below.
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u'\t');
        if (!headerSeen) {
            headerSeen = true;
            // The header has to match as a whole, because the columns are then taken by position.
            if (line != QLatin1String("category\tunit\tcheck\tunits\tderivation\tsource")) {
                error = QStringLiteral("line %1: not the header line").arg(i + 1);
                return std::nullopt;
            }
            continue;
        }
        if (fields.size() != 6) {
            error = QStringLiteral("line %1: %2 fields, not 6").arg(i + 1).arg(fields.size());
            return std::nullopt;
        }
        rows.append({i + 1, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    if (!headerSeen) {
        error = QStringLiteral("no header line");
        return std::nullopt;
    }
    return rows;
}

FactorVerdict verifyFactors(const QList<FactorDefinition>& definitions,
                            const QHash<UnitKey, QString>& factors)
{
    FactorVerdict verdict;
    QStringList expressions;
    for (const FactorDefinition& d : definitions) {
        if (given(d.units)) {
            expressions << d.units;
        }
    }
    const GnuUnitsResults gnu = evaluateWithGnuUnits(expressions);
    verdict.unitsStarted = gnu.started;

    // Index into the batch's answers, which exist only for rows with a units expression. With rows
    // given, "-", given, the answers are 0, none and 1.
    int next = 0;
    for (const FactorDefinition& d : definitions) {
        std::optional<double> expected;
        QString source;
        if (given(d.units)) {
            // If GNU units did not start, the lists are empty and value() yields an empty optional
            // and an empty problem text. Each such row then fails, and unitsStarted tells the
            // reason.
            expected = gnu.values.value(next);
            source = QStringLiteral("units '%1'").arg(d.units);
            if (!expected) {
                verdict.failures << describe(d) + ": GNU units cannot work out '" + d.units +
                                        "': " + gnu.problems.value(next);
            }
            // Must come before any continue, or later rows would be compared with another row's
            // answer.
            ++next;
        }
        // Equal means both columns are filled or both are "-"; exactly one is allowed.
        if (given(d.units) == given(d.derivation)) {
            verdict.failures << describe(d) + (given(d.units)
                                                   ? ": both a units expression and a "
                                                     "derivation; give one"
                                                   : ": neither a units expression nor a "
                                                     "derivation");
            continue;
        }
        if (given(d.derivation)) {
            expected = evaluateArithmetic(d.derivation.toStdString());
            source = QStringLiteral("derivation '%1'").arg(d.derivation);
            verdict.derivedOnly << d.category + " / " + d.unit + " = " + d.derivation;
            if (!expected) {
                verdict.failures << describe(d) + ": the derivation '" + d.derivation +
                                        "' is not plain arithmetic";
            }
        }
        // The reason has already been added to the failures above.
        if (!expected) {
            continue;
        }
        const bool exact = d.check == QLatin1String("exact");
        const bool measured = d.check == QLatin1String("measured");
        if (!exact && !measured && d.check != QLatin1String("approx")) {
            verdict.failures << describe(d) + ": check '" + d.check +
                                    "' is not exact, measured or approx";
            continue;
        }
        // No continue here: the factor is still compared, so one row can report two failures.
        if (!given(d.source) || d.source.trimmed().isEmpty()) {
            verdict.failures << describe(d) + ": no source for the definition";
        }
        if (measured) {
            verdict.measured << d.category + " / " + d.unit + ": " + d.source;
        }
        // The key must match the catalogue's spelling exactly, access key included.
        const auto factorText = factors.constFind({d.category, d.unit});
        if (factorText == factors.constEnd()) {
            verdict.failures << describe(d) + ": no such unit in the catalogue";
            continue;
        }
        const std::optional<double> factor = readNumber(factorText->toStdString());
        const double tolerance = exact ? ExactTolerance : ApproxTolerance;
        // Written as a negated "within tolerance" so that a NaN, for which every comparison is
        // false, counts as a failure. An expected 0 leaves no tolerance at all.
        if (!factor || !(std::fabs(*factor - *expected) <= tolerance * std::fabs(*expected))) {
            // When the factor text cannot be read, the message shows a relative difference of 0.
            verdict.failures << describe(d) +
                                    QStringLiteral(": factor %1 but %2 gives %3 (relative %4, "
                                                   "allowed %5)")
                                        .arg(*factorText, source)
                                        .arg(*expected, 0, 'g', 17)
                                        .arg(factor ? (*factor - *expected) / *expected : 0.0, 0,
                                             'g', 3)
                                        .arg(tolerance);
        }
    }
    return verdict;
}

} // namespace mnsx::test
