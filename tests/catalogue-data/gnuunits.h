#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mnsx::test {

// The value of each expression as GNU units works it out, from one units process fed
// all expressions at once (one process per expression would take many seconds). An
// expression that units rejects or that keeps a dimension gives std::nullopt, with
// units' own words in problems.
struct GnuUnitsResults {
    bool started = false;
    QList<std::optional<double>> values;
    QStringList problems;
};

GnuUnitsResults evaluateWithGnuUnits(const QStringList& expressions);

} // namespace mnsx::test
