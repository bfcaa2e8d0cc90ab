// Time to ready and memory of mnsx50 against the bare Qt window of bench_baseline,
// run alternately on one private session bus, offscreen and on one warm Xvfb.
// Ready: for mnsx50 the first Request of ToAmt that returns the first result; for the
// baseline the first answer of its Ping. mnsx50 built with -DMNSX_STARTUP_TIMESTAMPS=ON
// also tells where its start-up time goes.
//
// Then 200 Category pokes over every category, and the peak memory after them.
//
// bench_startup [--pairs N] [--warmup N] [--platforms offscreen,xvfb] [--build NAME=PATH]...
//               [--catalogue MNSX.DAT]

#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "readyprobe.h"
#include "services.h"
#include "stats.h"
#include "trace.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace mnsx::bench;
using mnsx::Catalogue;
using mnsx::loadCatalogue;

namespace {

struct Program {
    std::string name;
    std::string executable;
    std::vector<std::string> companions; // files copied beside it into each fresh folder
    ReadyProbe::Target target;
    int categories = 0; // a converter's, poked over the link once it is ready
};

// A converter's memory grows with what it is asked to show, which start-up alone never
// sees: every category in turn, over and over, as a client or a user might.
constexpr int CategoryPokes = 200;

struct Run {
    bool ok = false;
    double readyMs = 0;
    Memory atReady;
    CpuTime cpuAtReady; // what it had run by then: waits show as ready time beyond it
    Memory later;
    Memory afterPokes;            // the converter's, after the Category pokes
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
    probe.arm();
    const std::vector<std::string> env = childEnvironment(settings);
    const Spawned child = spawnProgram(executable, env, errPath);
    if (child.pid < 0)
        return run;
    const double readyAt = probe.waitReady(child.pid, 15.0);
    run.atReady = readMemory(child.pid);
    run.cpuAtReady = readCpuTime(child.pid);
    if (readyAt >= 0) {
        waitFor(1000);
        run.later = readMemory(child.pid);
        if (program.categories > 0) {
            QDBusInterface link(program.target.service, program.target.path,
                                program.target.interface, bus);
            for (int i = 0; i < CategoryPokes; ++i)
                (void)link.call(QStringLiteral("Poke"), QStringLiteral("Category"),
                                QString::number(i % program.categories + 1));
            (void)link.call(QStringLiteral("Request"), QStringLiteral("ToAmt"));
            run.afterPokes = readMemory(child.pid);
        }
    }
    const int status = stopProgram(child.pid);
    // The next run must find the name free again.
    for (int i = 0; i < 2000 && bus.interface()->isServiceRegistered(program.target.service); ++i)
        QThread::usleep(1000);

    run.trace = parseTrace(readFile(errPath), child.spawnedAt);
    run.ok = readyAt >= 0;
    run.readyMs = (readyAt - child.spawnedAt) * 1000.0;
    // mnsx50 closes on SIGTERM as on its close box and exits with 0; the baseline has
    // no handler of its own and simply dies of it.
    const bool clean = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                       (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    if (!run.ok || !clean)
        std::fprintf(stderr, "%s: %s (wait status %d)\n%s", program.name.c_str(),
                     run.ok ? "did not end cleanly" : "never ready", status,
                     readFile(errPath).c_str());
    return run;
}

struct Figures {
    Summary ready;
    double peakAtReady = 0, peakLater = 0, rssAtReady = 0, rssLater = 0, peakAfterPokes = 0;
    double mainCpuAtReady = 0, allCpuAtReady = 0;
};

Figures figures(const std::vector<Run>& runs)
{
    std::vector<double> ready, peak0, peak1, rss0, rss1, poked, mainCpu, allCpu;
    for (const Run& r : runs) {
        if (!r.ok)
            continue;
        ready.push_back(r.readyMs);
        peak0.push_back(r.atReady.peakMiB);
        peak1.push_back(r.later.peakMiB);
        rss0.push_back(r.atReady.residentMiB);
        rss1.push_back(r.later.residentMiB);
        poked.push_back(r.afterPokes.peakMiB);
        mainCpu.push_back(r.cpuAtReady.mainMs);
        allCpu.push_back(r.cpuAtReady.allMs);
    }
    return {summarise(ready),          summarise(peak0).median, summarise(peak1).median,
            summarise(rss0).median,    summarise(rss1).median,  summarise(poked).median,
            summarise(mainCpu).median, summarise(allCpu).median};
}

void printRow(const std::string& name, const Figures& f, std::size_t runs)
{
    std::printf("%-18s %7.1f %7.1f %7.1f   %8.1f %8.1f   %8.1f %8.1f   %zu\n", name.c_str(),
                f.ready.median, f.ready.min, f.ready.max, f.peakAtReady, f.peakLater, f.rssAtReady,
                f.rssLater, runs);
}

struct Measured {
    const Program* program;
    std::vector<Run> runs;
};

void printTable(const QString& platform, const PairOptions& options,
                const std::vector<Measured>& converters, const std::vector<Run>& base)
{
    const Figures b = figures(base);
    std::vector<Figures> fs; // each converter's, in the order of converters
    for (const Measured& m : converters)
        fs.push_back(figures(m.runs));
    std::printf("\n== %s: %d rounds after %d warm-up rounds, each program once a round ==\n",
                qPrintable(platform), options.pairs, options.warmup);
    std::printf("%-18s %23s   %17s   %17s   %s\n", "", "time to ready (ms)", "peak RSS (MiB)",
                "RSS (MiB)", "ok");
    std::printf("%-18s %7s %7s %7s   %8s %8s   %8s %8s\n", "program", "median", "min", "max",
                "ready", "+1 s", "ready", "+1 s");
    for (std::size_t i = 0; i < converters.size(); ++i)
        printRow(converters[i].program->name, fs[i], fs[i].ready.count);
    printRow("baseline", b, b.ready.count);
    for (std::size_t i = 0; i < converters.size(); ++i) {
        const Figures& f = fs[i];
        std::printf(
            "%-18s %7.2f %7.2f %7.2f   %8.2f %8.2f   %8.2f %8.2f\n",
            (converters[i].program->name + " / baseline").c_str(), f.ready.median / b.ready.median,
            f.ready.min / b.ready.min, f.ready.max / b.ready.max, f.peakAtReady / b.peakAtReady,
            f.peakLater / b.peakLater, f.rssAtReady / b.rssAtReady, f.rssLater / b.rssLater);
    }
    // Both programs of a round start within a second of each other, so a round's own
    // ratio leaves out the machine's drift from run to run, which the medians carry.
    std::printf("\nready / the baseline's in the same round: median, quartiles\n");
    for (const Measured& m : converters) {
        std::vector<double> ratios;
        for (std::size_t k = 0; k < m.runs.size() && k < base.size(); ++k) {
            if (m.runs[k].ok && base[k].ok)
                ratios.push_back(m.runs[k].readyMs / base[k].readyMs);
        }
        std::sort(ratios.begin(), ratios.end());
        if (!ratios.empty())
            std::printf("%-18s %7.2f %7.2f %7.2f\n", m.program->name.c_str(),
                        percentile(ratios, 0.5), percentile(ratios, 0.25),
                        percentile(ratios, 0.75));
    }
    std::printf("\nCPU time by ready (median ms): the main thread, all threads\n");
    for (std::size_t i = 0; i < converters.size(); ++i)
        std::printf("%-18s %8.1f %8.1f\n", converters[i].program->name.c_str(),
                    fs[i].mainCpuAtReady, fs[i].allCpuAtReady);
    std::printf("%-18s %8.1f %8.1f\n", "baseline", b.mainCpuAtReady, b.allCpuAtReady);
    std::printf("\npeak RSS after %d Category pokes over every category (median MiB)\n",
                CategoryPokes);
    for (std::size_t i = 0; i < converters.size(); ++i)
        std::printf("%-18s %8.1f   %5.2f x its peak at ready\n",
                    converters[i].program->name.c_str(), fs[i].peakAfterPokes,
                    fs[i].peakAfterPokes / fs[i].peakAtReady);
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
    const TempFolder& work = stage.work();
    const PrivateBus& daemon = stage.daemon();
    QDBusConnection& bus = stage.bus();

    // Another catalogue shows what the window's content costs: every converter gets it,
    // under the name the converter reads.
    std::string catalogue;
    if (options.catalogue.empty()) {
        catalogue = catalogueFile(bin, work.path());
    } else {
        catalogue = work.path() + "MNSX.DAT";
        std::error_code ec;
        if (!std::filesystem::copy_file(options.catalogue, catalogue, ec)) {
            std::fprintf(stderr, "bench_startup: cannot copy %s\n", options.catalogue.c_str());
            return 1;
        }
    }
    Catalogue loaded;
    (void)loadCatalogue(catalogue, loaded);
    const ReadyProbe::Target converterTarget{QStringLiteral("org.mensurix.MNSX50"),
                                             QStringLiteral("/Convert"),
                                             QStringLiteral("org.mensurix.Link"),
                                             QStringLiteral("Request"),
                                             {QStringLiteral("ToAmt")}};
    std::vector<Program> converters{
        {"mnsx50", bin + "/mnsx50", {catalogue}, converterTarget, loaded.categoryCount()}};
    for (const auto& [name, executable] : options.builds)
        converters.push_back(
            {name, executable, {catalogue}, converterTarget, loaded.categoryCount()});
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
    bool allReady = true;
    for (const QString& platform : options.platforms) {
        const std::optional<ChildSettings> settings = stage.settingsFor(platform);
        if (!settings)
            return 1;

        // Each round runs every program once; who goes first turns with the rounds, so
        // that none always follows another.
        std::vector<const Program*> order{&base};
        for (const Program& p : converters)
            order.push_back(&p);
        std::vector<Measured> measured;
        for (const Program& p : converters)
            measured.push_back({&p, {}});
        std::vector<Run> baseRuns;
        for (int round = 0; round < options.warmup + options.pairs; ++round) {
            for (std::size_t k = 0; k < order.size(); ++k) {
                const Program* program =
                    order[(k + static_cast<std::size_t>(round)) % order.size()];
                Run run = runOnce(*program, *settings, bus);
                allReady = allReady && (run.ok || round < options.warmup);
                if (round < options.warmup)
                    continue;
                if (program == &base)
                    baseRuns.push_back(std::move(run));
                else
                    measured[static_cast<std::size_t>(program - converters.data())].runs.push_back(
                        std::move(run));
            }
        }
        printTable(stage.platformTitle(platform), options, measured, baseRuns);
        for (const Measured& m : measured)
            printBreakdown(
                platform + QStringLiteral(", ") + QString::fromStdString(m.program->name), m.runs);
        std::fflush(stdout);
    }
    // The tables count the runs that never got ready; the status says whether there were any.
    return allReady ? 0 : 1;
}
