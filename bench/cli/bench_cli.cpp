// The command-line tools as a script meets them: each run a whole process, from the spawn
// to the reaped exit, alternating with the program a user would run instead, pair by
// pair, so that both see the same machine.
//
//   mnsx-convert 1 mile ft          against  units mile ft
//   mnsx-convert - (LINES lines)    against  units -t reading the same pairs, per line
//   mnsx-link request ToAmt         against  dbus-send making the same call to a running
//                                            mnsx50 (offscreen, on a private bus)
//   mnsx-convert - (one line)       a line whose unknown unit is 4 KB to 400 KB long: the
//                                            time per byte stays flat
//
// bench_cli [--pairs N] [--warmup N] [--lines N] [--link-client PATH]
// --link-client measures another build of mnsx-link in its place.

#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "monotonic.h"
#include "readyprobe.h"
#include "services.h"
#include "stats.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Times whole processes in pairs and prints a table for each comparison, then returns a status
// that says whether the outputs were right and the counted runs succeeded. Each comparison is
// described by two Command values; expectOutput first runs each once, untimed, to see that it does
// the work, then runPairs drives runOnce for both and gathers a Timings for each side. The runs go
// one at a time and share one scratch file for their output, so it has to be read before the next
// run starts. main goes through single conversions, batches, link requests to a server it starts
// and stops itself, and one overlong line.
extern char** environ;

using namespace mnsx::bench;

namespace {

// One run's result. ok starts false, so an early return from runOnce already reads as a failure.
struct Ran {
    bool ok = false;
    double ms = 0;    // wall time, spawn to reaped exit
    double cpuMs = 0; // the child's user and system time
};

// The result borrows the strings' own buffers, so texts must outlive it and stay unchanged until
// the spawn is done. runOnce takes its vectors by value for this reason: it points into its own
// copies.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& t : texts)
        out.push_back(t.data());
    // posix_spawnp finds the end of both the argument and the environment array by this null
    // entry.
    out.push_back(nullptr);
    return out;
}

// Runs argv (looked up in PATH) to its end, standard input from inPath, standard output
// to outPath; standard error is thrown away. The run is ok when it exits with expected.
Ran runOnce(std::vector<std::string> argv, std::vector<std::string> environment,
            const std::string& inPath, const std::string& outPath, int expected = 0)
{
    // These opens are carried out in the child before the program starts. If one fails, the run
    // ends as a spawn error or an unexpected exit status, so it is not ok.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, inPath.c_str(), O_RDONLY, 0);
    // O_TRUNC empties the file at each run, so what outputOf reads back comes from that run alone.
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const std::vector<char*> args = pointers(argv);
    const std::vector<char*> env = pointers(environment);
    Ran ran;
    pid_t pid = -1;
    // The clock starts once the arrays and file actions are built, which keeps their cost out of
    // the wall time.
    const double t0 = monotonicSeconds();
    const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return ran;
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and gives the usage of that child alone, where a total over all
    // children would grow from run to run.
    if (wait4(pid, &status, 0, &usage) != pid)
        return ran;
    ran.ms = (monotonicSeconds() - t0) * 1000.0;
    // Seconds are multiplied by 1000 and microseconds divided by 1000: 0 s and 2500 us make 2.5
    // ms.
    ran.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal is never ok.
    ran.ok = WIFEXITED(status) && WEXITSTATUS(status) == expected;
    return ran;
}

// Copies this process's environment, for the commands that need no private bus.
std::vector<std::string> inherited()
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    return env;
}

struct Command {
    std::string title;
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    // Reading this gives end of file at once, which is what the batch commands without input rely
    // on.
    std::string input = "/dev/null";
};

// ms and cpuMs grow together, one entry per good run; a failed run adds only to failures.
struct Timings {
    std::vector<double> ms;
    std::vector<double> cpuMs;
    int failures = 0;
};

// warmup unmeasured pairs, then pairs measured ones; the order within a pair alternates.
std::pair<Timings, Timings> runPairs(const Command& a, const Command& b, int warmup, int pairs,
                                     const std::string& scratch)
{
    std::pair<Timings, Timings> t;
    for (int i = 0; i < warmup + pairs; ++i) {
        // Even rounds run a first, odd rounds b, so neither side always gains or loses by its
        // place in the pair.
        const bool aFirst = i % 2 == 0;
        Ran ranA;
        Ran ranB;
        for (int k = 0; k < 2; ++k) {
            // For i = 1, aFirst is false: k = 0 compares true with false and runs b, then k = 1
            // compares false with false and runs a.
            if ((k == 0) == aFirst)
                ranA = runOnce(a.argv, a.environment, a.input, scratch);
            else
                ranB = runOnce(b.argv, b.environment, b.input, scratch);
        }
        // With 10 warm-up and 200 measured pairs, rounds 0 to 9 are dropped here, their failures
        // too, and 10 to 209 are kept.
        if (i < warmup)
            continue;
        // The list holds copies of the two runs but pointers to the members of t, so the loop body
        // writes into the result itself.
        for (auto [ran, timings] : {std::pair{ranA, &t.first}, std::pair{ranB, &t.second}}) {
            // Only the failed side is dropped; its partner's time stays. The two lists can thus
            // differ in length, and entries at the same index need not come from the same pair.
            if (!ran.ok) {
                ++timings->failures;
                continue;
            }
            timings->ms.push_back(ran.ms);
            timings->cpuMs.push_back(ran.cpuMs);
        }
    }
    return t;
}

// The output of one run, to check that what is timed does the work asked of it.
std::string outputOf(const Command& c, const std::string& scratch)
{
    if (!runOnce(c.argv, c.environment, c.input, scratch).ok)
        return "<failed>";
    return readFile(scratch);
}

// scale multiplies the four times just before printing and unit only labels them, so the two must
// be changed together. The widths match those of printHeader.
void printRow(const std::string& title, const Timings& t, double scale, const char* unit)
{
    const Summary wall = summarise(t.ms);
    const Summary cpu = summarise(t.cpuMs);
    std::printf("  %-52s %9.3f %9.3f %9.3f %9.3f  %s  %d\n", title.c_str(), wall.median * scale,
                wall.p99 * scale, wall.min * scale, cpu.median * scale, unit, t.failures);
}

void printHeader(const char* what)
{
    std::printf("%s\n  %-52s %9s %9s %9s %9s\n", what, "", "median", "p99", "min", "CPU med");
}

// Makes one extra run outside the timings and hands its output to good. A run that failed shows up
// in the message as the marker text from outputOf.
bool expectOutput(const Command& c, const std::string& scratch,
                  const std::function<bool(const std::string&)>& good)
{
    const std::string out = outputOf(c, scratch);
    if (good(out))
        return true;
    std::fprintf(stderr, "bench_cli: %s printed \"%s\"\n", c.title.c_str(), out.c_str());
    return false;
}

// The same conversions in both tools' words, amounts changing from line to line.
struct Pair {
    const char* from;
    const char* to;
};
constexpr Pair Pairs[] = {{"mile", "foot"},     {"metre", "inch"},  {"kilogram", "pound"},
                          {"hour", "minute"},   {"pascal", "bar"},  {"litre", "millilitre"},
                          {"watt", "kilowatt"}, {"newton", "dyne"}, {"acre", "hectare"}};

// Writes the same conversions in two layouts: one line each for mnsx-convert, two lines each for
// units. For i = 0 that is "1.5 mile foot" against "1.5 mile" and then "foot".
void writeBatches(int lines, const std::string& mnsxPath, const std::string& unitsPath)
{
    std::string mnsx;
    std::string units;
    for (int i = 0; i < lines; ++i) {
        const Pair& p = Pairs[static_cast<std::size_t>(i) % std::size(Pairs)];
        // Amounts run from 1.5 to 997.5 and start over at i = 997, which falls on the eighth unit
        // pair (997 % 9 = 7). As 997 and 9 share no factor, a whole line recurs only after 8973
        // lines.
        const std::string amount = std::to_string(i % 997 + 1) + ".5";
        mnsx += amount + " " + p.from + " " + p.to + "\n";
        units += amount + " " + p.from + "\n" + p.to + "\n";
    }
    writeBytes(mnsxPath, mnsx);
    writeBytes(unitsPath, units);
}

// Counts line ends, so a last line without one is not counted.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    PairOptions defaults;
    defaults.pairs = 200;
    defaults.warmup = 10;
    const PairOptions options = parsePairOptions(args, defaults);
    int lines = 20000;
    std::string linkClient;
    // Stopping one short of the end means args[i + 1] exists; an option given last, without its
    // value, is ignored.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines"))
            lines = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--link-client"))
            linkClient = args[i + 1].toStdString();
    }
    // The converter's programs are taken from this program's own folder, while units and dbus-send
    // are given as bare names and looked up in PATH.
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();
    if (linkClient.empty())
        linkClient = bin + "/mnsx-link";

    BenchStage stage("bench_cli");
    if (!stage.start())
        return 1;
    const std::string scratch = stage.work().path() + "out.txt";
    std::printf("%s\n", machineSummary().c_str());
    std::printf("%d pairs after %d warm-up pairs; times in ms unless said; the last column "
                "counts failed runs\n\n",
                options.pairs, options.warmup);
    // Gathers the output checks. A wrong output does not stop the measurements, but it makes the
    // exit status 1.
    bool ok = true;

    // One conversion.
    const Command convert{
        "mnsx-convert 1 mile ft", {bin + "/mnsx-convert", "1", "mile", "ft"}, inherited()};
    const Command units{"units mile ft", {"units", "mile", "ft"}, inherited()};
    // The check stands left of && so that it runs even when ok is already false.
    ok = expectOutput(convert, scratch, [](const std::string& o) { return o == "5280\n"; }) && ok;
    // units prints the reciprocal factor as well, so the factor is searched for instead of
    // comparing the whole output.
    ok = expectOutput(units, scratch,
                      [](const std::string& o) { return o.find("* 5280") != std::string::npos; }) &&
         ok;
    auto [convertTimes, unitsTimes] =
        runPairs(convert, units, options.warmup, options.pairs, scratch);
    printHeader("One conversion, whole process");
    printRow(convert.title, convertTimes, 1, "ms");
    printRow(units.title, unitsTimes, 1, "ms");
    std::printf("  ratio of medians, mnsx-convert / units: %.3f\n\n",
                summarise(convertTimes.ms).median / summarise(unitsTimes.ms).median);

    // Batch mode: per line, the cost of a run with no line taken from a run with lines.
    const std::string mnsxBatch = stage.work().path() + "mnsx-batch.txt";
    const std::string unitsBatch = stage.work().path() + "units-batch.txt";
    writeBatches(lines, mnsxBatch, unitsBatch);
    const Command batch{"mnsx-convert -", {bin + "/mnsx-convert", "-"}, inherited(), mnsxBatch};
    // -t cuts the answer to the bare number, giving the one output line per conversion that
    // linesOut counts.
    const Command unitsT{"units -t", {"units", "-t"}, inherited(), unitsBatch};
    // With no input set, these two runs cost only start-up and exit, which is taken off the batch
    // runs below.
    const Command batchEmpty{"mnsx-convert -", {bin + "/mnsx-convert", "-"}, inherited()};
    const Command unitsEmpty{"units -t", {"units", "-t"}, inherited()};
    // Holds when there is one line end per conversion and no blank line between answers.
    const auto linesOut = [lines](const std::string& o) {
        return lineCount(o) == static_cast<std::size_t>(lines) && o.find("\n\n") == o.npos;
    };
    ok = expectOutput(batch, scratch, linesOut) && ok;
    ok = expectOutput(unitsT, scratch, linesOut) && ok;
    // Batch runs are long, so a tenth of the pairs is used, but at least 5: 200 gives 20, 30 gives
    // 5.
    const int batchPairs = std::max(5, options.pairs / 10);
    auto [batchTimes, unitsTTimes] = runPairs(batch, unitsT, 2, batchPairs, scratch);
    auto [batchEmptyTimes, unitsEmptyTimes] =
        runPairs(batchEmpty, unitsEmpty, options.warmup, options.pairs, scratch);
    // For 20000 lines this is 0.05, so 40 ms above the empty run comes to 2 us a line.
    const double perLine = 1000.0 / lines; // ms per run -> us per line
    const double mnsxLine =
        (summarise(batchTimes.ms).median - summarise(batchEmptyTimes.ms).median) * perLine;
    const double unitsLine =
        (summarise(unitsTTimes.ms).median - summarise(unitsEmptyTimes.ms).median) * perLine;
    std::printf("Batch, %d lines of %zu pairs on standard input (%d pairs of runs)\n", lines,
                std::size(Pairs), batchPairs);
    std::printf("  %-52s %9s %9s %9s %9s\n", "", "median", "p99", "min", "CPU med");
    printRow("mnsx-convert -, whole run", batchTimes, 1, "ms");
    printRow("units -t, whole run", unitsTTimes, 1, "ms");
    printRow("mnsx-convert -, no input", batchEmptyTimes, 1, "ms");
    printRow("units -t, no input", unitsEmptyTimes, 1, "ms");
    // This ratio is turned round from the others: here a figure above 1 means that mnsx-convert is
    // the quicker.
    std::printf("  per line (whole run less the run with no input): mnsx-convert %.3f us, "
                "units -t %.3f us, units / mnsx-convert %.1f\n\n",
                mnsxLine, unitsLine, unitsLine / mnsxLine);

    // The link: a running converter on the stage's bus.
    const std::optional<ChildSettings> settings = stage.settingsFor(QStringLiteral("offscreen"));
    if (!settings)
        return 1;
    TempFolder folder("mnsx-bench-cli");
    if (!folder.copyIn(bin + "/mnsx50") || !folder.copyIn(bin + "/MNSX.DAT")) {
        std::fprintf(stderr, "bench_cli: cannot copy mnsx50 and MNSX.DAT\n");
        return 1;
    }
    // The probe makes the same request that is timed later, and its answer becomes the text both
    // clients are checked against.
    ReadyProbe probe(stage.bus(), {QStringLiteral("org.mensurix.MNSX50"),
                                   QStringLiteral("/Convert"),
                                   QStringLiteral("org.mensurix.Link"),
                                   QStringLiteral("Request"),
                                   {QStringLiteral("ToAmt")}});
    probe.arm();
    const pid_t server = spawnProgram(folder.path() + "mnsx50", childEnvironment(*settings),
                                      folder.path() + "stderr.txt")
                             .pid;
    // A negative result from either call means failure; the server gets up to 15 seconds to
    // answer.
    if (server < 0 || probe.waitReady(server, 15.0) < 0) {
        std::fprintf(stderr, "bench_cli: mnsx50 never answered\n%s",
                     readFile(folder.path() + "stderr.txt").c_str());
        // A server that started but stayed silent is still running and has to be stopped before
        // leaving.
        if (server >= 0)
            stopProgram(server);
        return 1;
    }
    // Built from the same settings as the server's environment, so that both clients find the bus
    // it serves on.
    const std::vector<std::string> busEnv = childEnvironment(*settings);
    const Command link{"mnsx-link request ToAmt", {linkClient, "request", "ToAmt"}, busEnv};
    // The print-reply option makes dbus-send wait for the answer, without which only the sending
    // would be timed. The literal form still adds spacing, hence the search below instead of an
    // exact match.
    const Command dbusSend{"dbus-send ... Request string:ToAmt",
                           {"dbus-send", "--session", "--print-reply=literal",
                            "--dest=org.mensurix.MNSX50", "/Convert", "org.mensurix.Link.Request",
                            "string:ToAmt"},
                           busEnv};
    const std::string answer = probe.answer().toStdString();
    ok =
        expectOutput(link, scratch, [&](const std::string& o) { return o == answer + "\n"; }) && ok;
    ok = expectOutput(dbusSend, scratch,
                      [&](const std::string& o) { return o.find(answer) != o.npos; }) &&
         ok;
    auto [linkTimes, sendTimes] = runPairs(link, dbusSend, options.warmup, options.pairs, scratch);
    stopProgram(server);
    printHeader("A Request of ToAmt from a running mnsx50 (offscreen), whole process");
    // The path is added to the title only when another client was chosen, so the row tells which
    // build was measured.
    printRow(link.title + (linkClient == bin + "/mnsx-link" ? "" : " (" + linkClient + ")"),
             linkTimes, 1, "ms");
    printRow(dbusSend.title, sendTimes, 1, "ms");
    std::printf("  ratio of medians, mnsx-link / dbus-send: %.3f\n",
                summarise(linkTimes.ms).median / summarise(sendTimes.ms).median);

    // One batch line whose unknown unit grows a hundredfold: linear work keeps the time
    // per byte flat (the line is told on standard error, and the run exits 1).
    std::printf("\nOne batch line \"1 xxx...x foot\", the unknown unit N bytes long\n");
    std::printf("  %-52s %9s %9s\n", "", "median", "per byte");
    int longLineFailures = 0;
    for (const int bytes : {4000, 40000, 400000}) {
        const std::string input = stage.work().path() + "long-line.txt";
        // bytes counts the x's alone; the amount, the spaces, the unit and the line end add 8
        // more.
        writeBytes(input, "1 " + std::string(static_cast<std::size_t>(bytes), 'x') + " foot\n");
        std::vector<double> ms;
        for (int i = 0; i < 11; ++i) {
            // The last argument makes exit status 1 the expected one, so a run that accepted the
            // unknown unit would count as a failure.
            const Ran ran = runOnce({bin + "/mnsx-convert", "-"}, inherited(), input, scratch, 1);
            if (ran.ok)
                ms.push_back(ran.ms);
            else
                ++longLineFailures;
        }
        const double median = summarise(ms).median;
        // Milliseconds times 1000 over bytes gives microseconds per byte: 40 ms at N = 400000
        // would print 0.100. The last figure is the number of the 11 runs that failed.
        std::printf("  %-52s %9.3f %9.3f  ms, us  %d\n", ("N = " + std::to_string(bytes)).c_str(),
                    median, median * 1000.0 / bytes, 11 - static_cast<int>(ms.size()));
    }

    const int failures = longLineFailures + convertTimes.failures + unitsTimes.failures +
                         batchTimes.failures + unitsTTimes.failures + linkTimes.failures +
                         sendTimes.failures;
    return ok && failures == 0 ? 0 : 1;
}
