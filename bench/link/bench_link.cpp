// Link round trips against a running mnsx50 on a private session bus: a Poke of SetAmt
// followed by a Request of ToAmt, from one in-process client, and a Poke of Category (1
// and 2 in turn) followed by the same Request; then the SetAmt pairs again while a
// second client, a program of its own (bench_link_advise), holds an advise match rule on
// ToAmt. Both clients are QtDBus, then both libdbus: the same calls, so that the client
// library's own share shows.
//
// bench_link [--pairs N] [--warmup N] [--platforms offscreen,xvfb]
//
// With --turns, the figure the link's target is read from: mnsx50's pairs take turns,
// pair by pair, with the floor's Ping + Ping, on the libdbus client; each round starts
// mnsx50 afresh and gives the ratio of the two medians, and the table gives every
// round's ratio and their median. Further builds (--build NAME=PATH) take their turns
// round by round, so that an A/B comes from one run.
//
// bench_link --turns [--rounds N] [--pairs N] [--warmup N] [--build NAME=PATH]...

#include "adviseprocess.h"
#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "monotonic.h"
#include "plaindbusclient.h"
#include "qtdbusclient.h"
#include "readyprobe.h"
#include "services.h"
#include "stats.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace mnsx::bench;

namespace {

const QString Service = QStringLiteral("org.mensurix.MNSX50");
const QString Path = QStringLiteral("/Convert");
const QString Interface = QStringLiteral("org.mensurix.Link");

struct Series {
    std::vector<double> first, second, pair; // ms
    double seconds = 0;
    CpuTime serverCpu; // used by the program answering, over the whole series
    int errors = 0;
    int emptyAnswers = 0;
    QString lastAnswer;
};

MethodCall linkCall(const QString& method, const QStringList& arguments)
{
    return {Service, Path, Interface, method, arguments};
}

// Amounts that differ from one pair to the next, so every poke changes the result.
QString amountFor(int i)
{
    return QString::number(i % 9973 + 1) + QStringLiteral(".25");
}

// The calls the converter's pairs are made of: the i-th pair's poke of a new amount, or of
// a category change (Category 1 and 2 in turn), then the Request of ToAmt.
MethodCall setAmtPoke(int i)
{
    return linkCall(QStringLiteral("Poke"), {QStringLiteral("SetAmt"), amountFor(i)});
}
MethodCall categoryPoke(int i)
{
    return linkCall(QStringLiteral("Poke"),
                    {QStringLiteral("Category"), QString::number(i % 2 + 1)});
}
MethodCall toAmtRequest()
{
    return linkCall(QStringLiteral("Request"), {QStringLiteral("ToAmt")});
}

// count pairs of blocking calls: makeFirst(i), then second; each timed on its own, from
// building the message to holding the reply. next numbers the pairs across series.
template <typename MakeFirst>
Series runPairs(BlockingClient& client, pid_t server, int count, int& next, MakeFirst makeFirst,
                const MethodCall& second)
{
    Series s;
    const CpuTime cpuBefore = readCpuTime(server);
    s.first.reserve(static_cast<std::size_t>(count));
    s.second.reserve(static_cast<std::size_t>(count));
    s.pair.reserve(static_cast<std::size_t>(count));
    const double start = monotonicSeconds();
    for (const int end = next + count; next < end; ++next) {
        const MethodCall one = makeFirst(next);
        const double t0 = monotonicSeconds();
        const MethodReply answered1 = client.call(one);
        const double t1 = monotonicSeconds();
        const MethodReply answered2 = client.call(second);
        const double t2 = monotonicSeconds();
        s.first.push_back((t1 - t0) * 1000.0);
        s.second.push_back((t2 - t1) * 1000.0);
        s.pair.push_back((t2 - t0) * 1000.0);
        if (!answered1.ok || !answered2.ok || !answered2.hasText) {
            ++s.errors;
            continue;
        }
        s.lastAnswer = answered2.text;
        if (s.lastAnswer.isEmpty())
            ++s.emptyAnswers;
    }
    s.seconds = monotonicSeconds() - start;
    const CpuTime cpuAfter = readCpuTime(server);
    s.serverCpu = {cpuAfter.mainMs - cpuBefore.mainMs, cpuAfter.allMs - cpuBefore.allMs};
    return s;
}

// The warm-up pairs, unmeasured, then the measured ones.
Series runLinkPairs(BlockingClient& client, pid_t server, int warmup, int count, int& next)
{
    const MethodCall request = toAmtRequest();
    (void)runPairs(client, server, warmup, next, setAmtPoke, request);
    return runPairs(client, server, count, next, setAmtPoke, request);
}

// The same pairs with a category change in place of the new amount.
Series runCategoryPairs(BlockingClient& client, pid_t server, int warmup, int count, int& next)
{
    const MethodCall request = toAmtRequest();
    (void)runPairs(client, server, warmup, next, categoryPoke, request);
    return runPairs(client, server, count, next, categoryPoke, request);
}

void printHeader()
{
    std::printf("%-24s %23s   %15s   %15s   %7s   %15s   %15s   %s\n", "", "every call (ms)",
                "Poke (ms)", "Request (ms)", "pair", "per second", "server CPU/pair", "errors/");
    std::printf("%-24s %7s %7s %7s   %7s %7s   %7s %7s   %7s   %7s %7s   %7s %7s   %s\n", "client",
                "median", "p99", "max", "median", "p99", "median", "p99", "median", "calls",
                "pairs", "main us", "all us", "empty");
}

void printSeries(const std::string& name, const Series& s)
{
    std::vector<double> calls = s.first;
    calls.insert(calls.end(), s.second.begin(), s.second.end());
    const Summary all = summarise(calls);
    const Summary one = summarise(s.first);
    const Summary two = summarise(s.second);
    const Summary pair = summarise(s.pair);
    const double pairs = static_cast<double>(pair.count);
    std::printf("%-24s %7.3f %7.3f %7.3f   %7.3f %7.3f   %7.3f %7.3f   %7.3f   %7.0f %7.0f   "
                "%7.1f %7.1f   %d/%d\n",
                name.c_str(), all.median, all.p99, all.max, one.median, one.p99, two.median,
                two.p99, pair.median, static_cast<double>(all.count) / s.seconds, pairs / s.seconds,
                s.serverCpu.mainMs * 1000.0 / pairs, s.serverCpu.allMs * 1000.0 / pairs, s.errors,
                s.emptyAnswers);
}

// A program started in a fresh folder and answering on the bus; stopped when this goes.
class Served {
public:
    Served(const std::string& executable, const std::vector<std::string>& companions,
           const ReadyProbe::Target& target, const ChildSettings& settings, QDBusConnection& bus)
    {
        if (!m_folder.ok() || !m_folder.copyIn(executable))
            return;
        for (const std::string& file : companions) {
            if (!m_folder.copyIn(file))
                return;
        }
        ReadyProbe probe(bus, target);
        probe.arm();
        const std::string name = executable.substr(executable.rfind('/') + 1);
        m_pid = spawnProgram(m_folder.path() + name, childEnvironment(settings),
                             m_folder.path() + "stderr.txt")
                    .pid;
        if (m_pid >= 0 && probe.waitReady(m_pid, 15.0) >= 0)
            m_ready = true;
        else
            std::fprintf(stderr, "bench_link: %s never answered\n%s", name.c_str(),
                         readFile(m_folder.path() + "stderr.txt").c_str());
    }
    ~Served()
    {
        if (m_pid >= 0)
            stopProgram(m_pid);
    }
    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }

private:
    TempFolder m_folder;
    pid_t m_pid = -1;
    bool m_ready = false;
};

std::string rowName(const char* what, const BlockingClient& client)
{
    return std::string(what) + ", " + client.name();
}

// The baseline's one method: a call on the bus with nothing behind it.
MethodCall baselinePing()
{
    const QString service = QStringLiteral("org.mensurix.Baseline");
    return {service, QStringLiteral("/Baseline"), service, QStringLiteral("Ping"), {}};
}

// The baseline, ready once it answers its Ping.
Served startBaseline(const std::string& bin, const ChildSettings& settings, QDBusConnection& bus)
{
    const MethodCall ping = baselinePing();
    return Served(bin + "/bench_baseline", {},
                  {ping.service, ping.path, ping.interface, ping.method, {}}, settings, bus);
}

// A build of mnsx50 on the catalogue, ready once its link answers.
Served startConverter(const std::string& executable, const std::string& catalogue,
                      const ChildSettings& settings, QDBusConnection& bus)
{
    return Served(executable, {catalogue},
                  {Service, Path, Interface, QStringLiteral("Request"), {QStringLiteral("ToAmt")}},
                  settings, bus);
}

// The cost of a call on this bus with nothing behind it: the baseline's Ping, from each
// client.
bool measureFloor(const PairOptions& options, const ChildSettings& settings, const std::string& bin,
                  QDBusConnection& bus, const std::vector<BlockingClient*>& clients)
{
    const MethodCall ping = baselinePing();
    const Served baseline = startBaseline(bin, settings, bus);
    if (!baseline.ready())
        return false;
    auto makePing = [&ping](int) { return ping; };
    bool ok = true;
    for (BlockingClient* client : clients) {
        int next = 0;
        (void)runPairs(*client, baseline.pid(), options.warmup, next, makePing, ping);
        const Series floor = runPairs(*client, baseline.pid(), options.pairs, next, makePing, ping);
        printSeries(rowName("floor: Ping", *client), floor);
        ok = ok && floor.errors == 0;
    }
    return ok;
}

// Waits for the advise client to have every change the pokes made, and checks it saw the
// last answer and nothing it did not ask for.
bool checkAdvised(AdviseProcess& advise, int expected, const Series& advised,
                  const BlockingClient& client)
{
    std::optional<AdviseReport> report = advise.report();
    for (int i = 0; i < 500 && report && report->received < expected; ++i) {
        QThread::usleep(10000);
        report = advise.report();
    }
    if (!report) {
        std::printf("advise client on %s: no report\n", client.name());
        return false;
    }
    std::printf("advise client on %s: %d of %d ToAmt changes received, %d other items; last "
                "advised \"%s\", last requested \"%s\"\n",
                client.name(), report->received, expected, report->others, qPrintable(report->last),
                qPrintable(advised.lastAnswer));
    return report->received == expected && report->others == 0 &&
           report->last == advised.lastAnswer;
}

// One platform: the floor, then mnsx50 in a fresh folder with one client and with an
// advise client beside it, on each client library.
bool measure(const QString& platform, const PairOptions& options, const ChildSettings& settings,
             const std::string& bin, const std::string& catalogue, const QString& busAddress,
             QDBusConnection& bus, const std::vector<BlockingClient*>& clients)
{
    std::printf("\n== %s: %d Poke SetAmt + Request ToAmt pairs after %d warm-up pairs ==\n",
                qPrintable(platform), options.pairs, options.warmup);
    printHeader();
    bool ok = measureFloor(options, settings, bin, bus, clients);

    const Served mnsx = startConverter(bin + "/mnsx50", catalogue, settings, bus);
    if (!mnsx.ready())
        return false;
    int next = 0;
    for (BlockingClient* client : clients) {
        const Series alone = runLinkPairs(*client, mnsx.pid(), options.warmup, options.pairs, next);
        printSeries(rowName("mnsx50", *client), alone);
        ok = ok && alone.errors == 0 && alone.emptyAnswers == 0;
        const Series category =
            runCategoryPairs(*client, mnsx.pid(), options.warmup, options.pairs, next);
        printSeries(rowName("mnsx50 Category", *client), category);
        ok = ok && category.errors == 0 && category.emptyAnswers == 0;
    }
    for (BlockingClient* client : clients) {
        AdviseProcess advise(QString::fromStdString(bin + "/bench_link_advise"), busAddress,
                             QString::fromLatin1(client->name()), QStringLiteral("ToAmt"));
        if (!advise.isReady()) {
            std::printf("advise client on %s: cannot start\n%s", client->name(),
                        qPrintable(advise.error()));
            ok = false;
            continue;
        }
        // Every accepted poke rewrites ToAmt once, and each pair's amount differs from
        // the one before, so the advise client is owed one change per poke.
        const int from = next;
        const Series advised =
            runLinkPairs(*client, mnsx.pid(), options.warmup, options.pairs, next);
        printSeries(rowName("mnsx50 + advise", *client), advised);
        ok = checkAdvised(advise, next - from, advised, *client) && ok && advised.errors == 0;
    }
    std::fflush(stdout);
    return ok;
}

struct TurnRound {
    double floorPair = 0, setAmtPair = 0, categoryPair = 0; // medians, ms
    double setAmtCpu = 0; // the converter's main thread, microseconds per SetAmt pair
};

// One round for one build: its SetAmt pairs, then its Category pairs, each pair
// followed by one of the floor's.
std::optional<TurnRound> runTurns(BlockingClient& client, const std::string& executable,
                                  const std::string& catalogue, const ChildSettings& settings,
                                  QDBusConnection& bus, const PairOptions& options,
                                  const MethodCall& ping)
{
    const Served mnsx = startConverter(executable, catalogue, settings, bus);
    if (!mnsx.ready())
        return std::nullopt;
    const MethodCall request = toAmtRequest();
    auto timedPair = [&client](const MethodCall& one, const MethodCall& two, bool& ok) {
        const double t0 = monotonicSeconds();
        const MethodReply a = client.call(one);
        const MethodReply b = client.call(two);
        const double t1 = monotonicSeconds();
        ok = ok && a.ok && b.ok;
        return (t1 - t0) * 1000.0;
    };
    bool ok = true;
    std::vector<double> floor, setAmt, category;
    CpuTime cpuFrom;
    for (int i = 0; i < options.warmup + options.pairs; ++i) {
        if (i == options.warmup)
            cpuFrom = readCpuTime(mnsx.pid());
        const double f = timedPair(ping, ping, ok);
        const double m = timedPair(setAmtPoke(i), request, ok);
        if (i >= options.warmup) {
            floor.push_back(f);
            setAmt.push_back(m);
        }
    }
    const CpuTime cpuTo = readCpuTime(mnsx.pid());
    for (int i = 0; i < options.warmup + options.pairs / 4; ++i) {
        const double f = timedPair(ping, ping, ok);
        const double m = timedPair(categoryPoke(i), request, ok);
        if (i >= options.warmup) {
            floor.push_back(f);
            category.push_back(m);
        }
    }
    if (!ok)
        return std::nullopt;
    return TurnRound{summarise(floor).median, summarise(setAmt).median, summarise(category).median,
                     (cpuTo.mainMs - cpuFrom.mainMs) * 1000.0 / options.pairs};
}

// Every build, round by round in turns, against the floor started once.
bool measureTurns(const QString& platform, const PairOptions& options,
                  const ChildSettings& settings, const std::string& bin,
                  const std::string& catalogue, QDBusConnection& bus, BlockingClient& client)
{
    const MethodCall ping = baselinePing();
    const Served baseline = startBaseline(bin, settings, bus);
    if (!baseline.ready())
        return false;
    std::vector<std::pair<std::string, std::string>> builds{{"mnsx50", bin + "/mnsx50"}};
    builds.insert(builds.end(), options.builds.begin(), options.builds.end());
    std::vector<std::vector<TurnRound>> rounds(builds.size());
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t k = 0; k < builds.size(); ++k) {
            const std::size_t b = (k + static_cast<std::size_t>(round)) % builds.size();
            const std::optional<TurnRound> r =
                runTurns(client, builds[b].second, catalogue, settings, bus, options, ping);
            if (!r)
                return false;
            rounds[b].push_back(*r);
        }
    }
    std::printf("\n== %s: %d rounds; in each, %d Poke SetAmt + Request ToAmt pairs and %d Poke "
                "Category + Request ToAmt pairs, each after a Ping + Ping of the floor, %s "
                "client ==\n",
                qPrintable(platform), options.rounds, options.pairs, options.pairs / 4,
                client.name());
    std::printf("%-13s %-40s %-40s %s\n", "build", "SetAmt pair / floor pair, each round",
                "Category pair (ms), each round", "medians: ratio, ms");
    for (std::size_t b = 0; b < builds.size(); ++b) {
        std::vector<double> ratios, categories, floors, cpu;
        std::string ratioText, categoryText;
        for (const TurnRound& r : rounds[b]) {
            ratios.push_back(r.setAmtPair / r.floorPair);
            categories.push_back(r.categoryPair);
            floors.push_back(r.floorPair);
            cpu.push_back(r.setAmtCpu);
            ratioText += QString::number(ratios.back(), 'f', 2).toStdString() + " ";
            categoryText += QString::number(r.categoryPair, 'f', 3).toStdString() + " ";
        }
        std::printf("%-13s %-40s %-40s %.2f x, Category %.3f ms (floor pair %.3f ms); main "
                    "thread %.0f us per SetAmt pair\n",
                    builds[b].first.c_str(), ratioText.c_str(), categoryText.c_str(),
                    summarise(ratios).median, summarise(categories).median,
                    summarise(floors).median, summarise(cpu).median);
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const PairOptions options = parsePairOptions(QCoreApplication::arguments(), {10000, 500});
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();

    BenchStage stage("bench_link");
    if (!stage.start())
        return 1;
    const TempFolder& work = stage.work();
    const PrivateBus& daemon = stage.daemon();
    QDBusConnection& bus = stage.bus();
    const std::string catalogue = catalogueFile(bin, work.path());
    std::printf("bench_link: %s\nmnsx50 from %s, catalogue %s\n", machineSummary().c_str(),
                bin.c_str(), catalogue.c_str());

    QtDBusClient qtClient(bus);
    PlainDBusClient plainClient(daemon.address());
    if (!plainClient.isConnected()) {
        std::fprintf(stderr, "bench_link: libdbus client cannot connect: %s\n",
                     qPrintable(plainClient.error()));
        return 1;
    }
    const std::vector<BlockingClient*> clients{&qtClient, &plainClient};

    const bool turns = QCoreApplication::arguments().contains(QStringLiteral("--turns"));
    bool ok = true;
    for (const QString& platform : options.platforms) {
        const std::optional<ChildSettings> settings = stage.settingsFor(platform);
        if (!settings)
            return 1;
        if (turns) {
            ok = measureTurns(stage.platformTitle(platform), options, *settings, bin, catalogue,
                              bus, plainClient) &&
                 ok;
            continue;
        }
        ok = measure(stage.platformTitle(platform), options, *settings, bin, catalogue,
                     daemon.address(), bus, clients) &&
             ok;
    }
    return ok ? 0 : 1;
}
