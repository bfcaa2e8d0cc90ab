// Time to ready and memory of mnsx50 against the bare Qt window of bench_baseline,
// run alternately on one private session bus, offscreen and on one warm Xvfb.
// Ready: for mnsx50 the first Request of ToAmt that returns the first result; for the
// baseline the first answer of its Ping. mnsx50 built with -DMNSX_STARTUP_TIMESTAMPS=ON
// also tells where its start-up time goes.
//
// bench_startup [--pairs N] [--warmup N] [--platforms offscreen,xvfb]

#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "readyprobe.h"
#include "services.h"
#include "stats.h"
#include "trace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace mnsx::bench;

namespace {

struct Program {
    std::string name;
    std::string executable;
    std::vector<std::string> companions; // files copied beside it into each fresh folder
    ReadyProbe::Target target;
};

// The defaults describe a run that failed before the spawn. Readers go by ok, which stays false,
// and not by the zeros.
struct Run {
    bool ok = false;
    double readyMs = 0;
    Memory atReady;
    Memory later;
    std::vector<TraceStep> trace; // ms from the spawn
};

// Runs an event loop instead of sleeping, so timers and D-Bus events are still handled during the
// wait.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Measures one start: copies the program into a fresh folder, spawns it, waits for its first
// useful answer, reads its memory then and about a second later, and stops it. A failed copy or
// spawn returns early with ok false. The folder goes when this returns, so stderr.txt has to be
// read before that.
Run runOnce(const Program& program, const ChildSettings& settings, QDBusConnection& bus)
{
    Run run;
    TempFolder folder;
    if (!folder.ok() || !folder.copyIn(program.executable))
        return run;
    for (const std::string& file : program.companions) {
        if (!folder.copyIn(file))
            return run;
    }
    const std::string executable =
        folder.path() + program.executable.substr(program.executable.rfind('/') + 1);
    const std::string errPath = folder.path() + "stderr.txt";

    ReadyProbe probe(bus, program.target);
    // Armed before the spawn, so that a program quick to claim its name is still noticed.
    probe.arm();
    const std::vector<std::string> env = childEnvironment(settings);
    const Spawned child = spawnProgram(executable, env, errPath);
    if (child.pid < 0)
        return run;
    // Negative when the program ended, or 15 seconds passed, without a useful answer.
    const double readyAt = probe.waitReady(child.pid, 15.0);
    // Both memory readings have to come before stopProgram, because /proc keeps no entry for a
    // reaped process.
    run.atReady = readMemory(child.pid);
    if (readyAt >= 0) {
        waitFor(1000);
        run.later = readMemory(child.pid);
    }
    const int status = stopProgram(child.pid);
    // The next run must find the name free again.
    for (int i = 0; i < 2000 && bus.interface()->isServiceRegistered(program.target.service); ++i)
        QThread::usleep(1000);

    run.trace = parseTrace(readFile(errPath), child.spawnedAt);
    run.ok = readyAt >= 0;
    // Both times are seconds on the same monotonic clock: spawned at 100.20 and ready at 100.45
    // gives 250 ms. Without an answer the number means nothing, and ok keeps it out of the tables.
    run.readyMs = (readyAt - child.spawnedAt) * 1000.0;
    // mnsx50 closes on SIGTERM as on its close box and exits with 0; the baseline has
    // no handler of its own and simply dies of it.
    const bool clean = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                       (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // A bad ending is reported here but leaves ok alone, so a run that became ready still counts
    // in the tables.
    if (!run.ok || !clean)
        std::fprintf(stderr, "%s: %s (wait status %d)\n%s", program.name.c_str(),
                     run.ok ? "did not end cleanly" : "never ready", status,
                     readFile(errPath).c_str());
    return run;
}

// Start times keep their median, minimum and maximum; the memory figures are medians only.
struct Figures {
    Summary ready;
    double peakAtReady = 0, peakLater = 0, rssAtReady = 0, rssLater = 0;
};

// The five lists grow together, one entry each per ready run, so a failed run lowers the count
// instead of pulling the medians towards zero.
Figures figures(const std::vector<Run>& runs)
{
    std::vector<double> ready, peak0, peak1, rss0, rss1;
    for (const Run& r : runs) {
        if (!r.ok)
            continue;
        ready.push_back(r.readyMs);
        peak0.push_back(r.atReady.peakMiB);
        peak1.push_back(r.later.peakMiB);
        rss0.push_back(r.atReady.residentMiB);
        rss1.push_back(r.later.residentMiB);
    }
    return {summarise(ready), summarise(peak0).median, summarise(peak1).median,
            summarise(rss0).median, summarise(rss1).median};
}

void printRow(const char* name, const Figures& f, std::size_t runs)
{
    std::printf("%-18s %7.1f %7.1f %7.1f   %8.1f %8.1f   %8.1f %8.1f   %zu\n", name, f.ready.median,
                f.ready.min, f.ready.max, f.peakAtReady, f.peakLater, f.rssAtReady, f.rssLater,
                runs);
}

void printTable(const QString& platform, const PairOptions& options, const std::vector<Run>& mnsx,
                const std::vector<Run>& base)
{
    const Figures m = figures(mnsx);
    const Figures b = figures(base);
    std::printf("\n== %s: %d pairs after %d warm-up pairs ==\n", qPrintable(platform),
                options.pairs, options.warmup);
    // The widths follow printRow: three columns of 7 with two spaces make 23, and two of 8 with
    // one space make 17. Change them together.
    std::printf("%-18s %23s   %17s   %17s   %s\n", "", "time to ready (ms)", "peak RSS (MiB)",
                "RSS (MiB)", "ok");
    std::printf("%-18s %7s %7s %7s   %8s %8s   %8s %8s\n", "program", "median", "min", "max",
                "ready", "+1 s", "ready", "+1 s");
    printRow("mnsx50", m, m.ready.count);
    printRow("baseline", b, b.ready.count);
    // Each ratio divides the two figures printed above it and is not worked out pair by pair:
    // medians of 120 and 80 ms give 1.50.
    std::printf("%-18s %7.2f %7.2f %7.2f   %8.2f %8.2f   %8.2f %8.2f\n", "mnsx50 / baseline",
                m.ready.median / b.ready.median, m.ready.min / b.ready.min,
                m.ready.max / b.ready.max, m.peakAtReady / b.peakAtReady, m.peakLater / b.peakLater,
                m.rssAtReady / b.rssAtReady, m.rssLater / b.rssLater);
}

void printBreakdown(const QString& platform, const std::vector<Run>& runs)
{
    std::vector<std::vector<TraceStep>> traces;
    for (const Run& r : runs) {
        if (!r.ok)
            continue;
        std::vector<TraceStep> steps = r.trace;
        // Readiness closes every trace as its last step. A run with an empty trace therefore has
        // exactly one step, which is what the size test below looks for in the first trace.
        steps.push_back({"ready (ToAmt answered)", r.readyMs});
        traces.push_back(std::move(steps));
    }
    if (traces.empty() || traces.front().size() < 2) {
        std::printf("\n(no start-up trace: build mnsx50 with -DMNSX_STARTUP_TIMESTAMPS=ON)\n");
        return;
    }
    std::printf("\nwhere mnsx50's start-up goes, %s (medians over %zu runs, ms from the spawn)\n",
                qPrintable(platform), traces.size());
    std::printf("%-28s %8s %8s\n", "step reached", "at", "step");
    const std::vector<StepTimes> steps = stepTimes(traces);
    // Each column is a median of its own, so the two numbers in a row need not come from the same
    // run.
    for (const StepTimes& s : steps)
        std::printf("%-28s %8.2f %8.2f\n", s.name.c_str(), summarise(s.at).median,
                    summarise(s.step).median);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const PairOptions options = parsePairOptions(QCoreApplication::arguments(), {20, 2});
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();

    BenchStage stage("bench_startup");
    if (!stage.start())
        return 1;
    // These refer to what stage holds, so stage has to outlive every run below.
    const TempFolder& work = stage.work();
    const PrivateBus& daemon = stage.daemon();
    QDBusConnection& bus = stage.bus();

    // Ready here means a non-empty answer to Request of ToAmt. The catalogue is a companion, so
    // runOnce copies it beside the executable each time. catalogueFile may have to write a made-up
    // one into the work folder, which is why the stage is started first.
    const Program mnsx{"mnsx50",
                       bin + "/mnsx50",
                       {catalogueFile(bin, work.path())},
                       {QStringLiteral("org.mensurix.MNSX50"),
                        QStringLiteral("/Convert"),
                        QStringLiteral("org.mensurix.Link"),
                        QStringLiteral("Request"),
                        {QStringLiteral("ToAmt")}}};
    const Program base{"baseline",
                       bin + "/bench_baseline",
                       {},
                       {QStringLiteral("org.mensurix.Baseline"),
                        QStringLiteral("/Baseline"),
                        QStringLiteral("org.mensurix.Baseline"),
                        QStringLiteral("Ping"),
                        {}}};

    std::printf("bench_startup: %s\nprivate bus %s\n", machineSummary().c_str(),
                qPrintable(daemon.address()));
    // Only measured runs can clear this; a failed warm-up run leaves the exit status alone.
    bool allReady = true;
    for (const QString& platform : options.platforms) {
        const std::optional<ChildSettings> settings = stage.settingsFor(platform);
        if (!settings)
            return 1;

        std::vector<Run> mnsxRuns, baseRuns;
        // With warmup 2 and pairs 20 this makes 22 rounds: 0 and 1 are run and dropped, 2 to 21
        // are kept, ten of them with mnsx50 first.
        for (int pair = 0; pair < options.warmup + options.pairs; ++pair) {
            // Who goes first alternates too, so that neither always follows the other.
            const bool mnsxFirst = pair % 2 == 0;
            Run first = runOnce(mnsxFirst ? mnsx : base, *settings, bus);
            Run second = runOnce(mnsxFirst ? base : mnsx, *settings, bus);
            if (pair < options.warmup)
                continue;
            // Both lines test the same flag with the branches swapped, so each result is moved
            // exactly once and lands in its own program's list.
            mnsxRuns.push_back(mnsxFirst ? std::move(first) : std::move(second));
            baseRuns.push_back(mnsxFirst ? std::move(second) : std::move(first));
        }
        printTable(stage.platformTitle(platform), options, mnsxRuns, baseRuns);
        printBreakdown(platform, mnsxRuns);
        // Standard output may be buffered when it is not a terminal; the flush brings out these
        // tables before the next platform's runs begin.
        std::fflush(stdout);
        for (const std::vector<Run>* runs : {&mnsxRuns, &baseRuns}) {
            for (const Run& r : *runs)
                allReady = allReady && r.ok;
        }
    }
    // The tables count the runs that never got ready; the status says whether there were any.
    return allReady ? 0 : 1;
}
