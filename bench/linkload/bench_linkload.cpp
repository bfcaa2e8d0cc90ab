// bench_linkload: one client sends 20,000 random link calls to the real mnsx50 on a
// private bus and display while a second one holds an advise on ToAmt; prints calls
// per second and round-trip percentiles, then the consistency verdict.
//
//   bench_linkload [--calls N] [--seed S] [--big-share P] [--fixture] [--offscreen]

#include "linkload.h"

#include "stage.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace mnsx;

// Parses the options, starts the stage and the converter, runs the load, ends the converter and
// only then prints. Exit code 1 means bad usage or a failed start, 2 a run that did not pass, and
// 0 a pass.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    linkload::LoadOptions options;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but comes last matches no branch with hasValue and so ends
        // in the usage message. With "--calls 500" the branch steps i onto 500, and the loop then
        // moves past it.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--calls") && hasValue)
            options.calls = args[++i].toInt();
        else if (arg == QLatin1String("--seed") && hasValue)
            options.seed = args[++i].toUInt();
        else if (arg == QLatin1String("--big-share") && hasValue)
            options.bigTextShare = args[++i].toDouble();
        else if (arg == QLatin1String("--fixture"))
            options.standardCatalogue = false;
        else if (arg == QLatin1String("--offscreen"))
            options.offscreen = true;
        else {
            std::fprintf(stderr, "usage: bench_linkload [--calls N] [--seed S] [--big-share P] "
                                 "[--fixture] [--offscreen]\n");
            return 1;
        }
    }

    e2e::Stage stage;
    QString why;
    // The first flag is the opposite of --offscreen, so the options must be complete before the
    // stage starts.
    if (!stage.start({!options.offscreen, true}, &why)) {
        std::fprintf(stderr, "bench_linkload: %s\n", qPrintable(why));
        return 1;
    }
    // Declared after stage, so it is destroyed first; it keeps a reference to the stage.
    linkload::LoadRun load(stage);
    if (!load.startConverter(options, &why)) {
        std::fprintf(stderr, "bench_linkload: %s\n", qPrintable(why));
        return 1;
    }
    const linkload::LoadReport report = load.run(options);
    // The converter is ended before the report is printed because its exit is part of the verdict.
    // On failure why holds the reason, printed further down.
    const bool ended = load.endConverter(&why);

    std::printf("mnsx50 link load: %d calls, seed %u, %s catalogue, %s\n", report.calls,
                options.seed, options.standardCatalogue ? "standard" : "fixture",
                options.offscreen ? "offscreen" : "Xvfb");
    std::printf("answered %d (of which expected errors %d), failures %d\n", report.replies,
                report.expectedErrors, report.failures);
    // Nanoseconds to seconds: 20,000 calls in 4,000,000,000 ns print as 5000 calls per second over
    // 4.00 s. The time covers the whole loop, including making each call and checking its reply,
    // so it exceeds the sum of the round trips.
    const double seconds = double(report.elapsedNs) / 1e9;
    std::printf("%.0f calls per second over %.2f s\n", double(report.calls) / seconds, seconds);
    std::printf("\n%-18s %8s %12s %12s\n", "round trip", "calls", "median ms", "p99 ms");
    // Collects the samples of every kind, since an overall median or p99 cannot be worked out from
    // the figures of the single kinds.
    std::vector<std::int64_t> all;
    for (const auto& [kind, sample] : report.roundTrips) {
        const linkload::Percentiles p = linkload::percentiles(sample);
        std::printf("%-18s %8zu %12.3f %12.3f\n", qPrintable(kind), sample.size(),
                    double(p.median) / 1e6, double(p.p99) / 1e6);
        all.insert(all.end(), sample.begin(), sample.end());
    }
    const linkload::Percentiles p = linkload::percentiles(all);
    std::printf("%-18s %8zu %12.3f %12.3f\n", "all", all.size(), double(p.median) / 1e6,
                double(p.p99) / 1e6);
    std::printf("\nChanged(ToAmt) signals received: %d, for other items: %d\n", report.toAmtSignals,
                report.foreignSignals);
    for (const QString& sample : report.failureSamples)
        std::printf("failure: %s\n", qPrintable(sample));
    for (const QString& problem : report.inconsistencies)
        std::printf("inconsistent: %s\n", qPrintable(problem));
    if (!ended)
        std::printf("end: %s\n", qPrintable(why));
    // A converter that ends badly fails the run even when each call was answered as expected.
    const bool ok = report.ok() && ended;
    std::printf("verdict: %s\n", ok ? "consistent, every call answered, clean exit" : "FAILED");
    return ok ? 0 : 2;
}
