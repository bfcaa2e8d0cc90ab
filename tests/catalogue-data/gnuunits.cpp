#include "gnuunits.h"

#include <QProcess>

namespace mnsx::test {

namespace {

// Asked after every expression: no factor is negative, so its answer marks where one
// expression's output ends and the next one's begins, also after a multi-line error.
constexpr const char* Sentinel = "-77.5";

} // namespace

GnuUnitsResults evaluateWithGnuUnits(const QStringList& expressions)
{
    GnuUnitsResults results;
    QProcess units;
    units.setProcessChannelMode(QProcess::MergedChannels);
    // -f "" loads the standard definitions only, never a personal file; -t answers
    // with bare numbers; %.17g keeps every digit of the double.
    units.start(QStringLiteral("units"), {QStringLiteral("-f"), QString(), QStringLiteral("-t"),
                                          QStringLiteral("-o"), QStringLiteral("%.17g")});
    if (!units.waitForStarted()) {
        return results;
    }
    results.started = true;
    QByteArray input;
    for (const QString& expression : expressions) {
        // "You have" is the expression, an empty "You want" asks for its value.
        input += expression.toUtf8() + "\n\n" + Sentinel + "\n\n";
    }
    units.write(input);
    units.closeWriteChannel();
    units.waitForFinished(60000);

    const QStringList lines = QString::fromUtf8(units.readAll()).split(u'\n');
    QStringList answer;
    for (const QString& line : lines) {
        if (line != QLatin1String(Sentinel)) {
            if (!line.isEmpty()) {
                answer << line;
            }
            continue;
        }
        bool ok = false;
        const double value = answer.size() == 1 ? answer.front().toDouble(&ok) : 0.0;
        results.values << (ok ? std::optional<double>(value) : std::nullopt);
        results.problems << (ok ? QString() : answer.join(QStringLiteral(" / ")));
        answer.clear();
    }
    while (results.values.size() < expressions.size()) {
        results.values << std::nullopt;
        results.problems << QStringLiteral("no answer from units");
    }
    return results;
}

} // namespace mnsx::test
