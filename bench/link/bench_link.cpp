// Link round trips against a running mnsx50 on a private session bus: a Poke of SetAmt
// followed by a Request of ToAmt, from one in-process client; then the same while a
// second client connection holds an advise match rule on ToAmt.
//
// bench_link [--pairs N] [--warmup N] [--platforms offscreen,xvfb]

#include "adviseclient.h"
#include "catalogues.h"
#include "child.h"
#include "machine.h"
#include "monotonic.h"
#include "readyprobe.h"
#include "services.h"
#include "stats.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>
#include <string>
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

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage linkCall(const QString& method, const QVariantList& arguments)
{
    return call(Service, Path, Interface, method, arguments);
}

// Amounts that differ from one pair to the next, so every poke changes the result.
QString amountFor(int i)
{
    return QString::number(i % 9973 + 1) + QStringLiteral(".25");
}

// count pairs of blocking calls: makeFirst(i), then second; each timed on its own.
template <typename MakeFirst>
Series runPairs(QDBusConnection& bus, pid_t server, int count, int first, MakeFirst makeFirst,
                const QDBusMessage& second)
{
    Series s;
    const CpuTime cpuBefore = readCpuTime(server);
    s.first.reserve(static_cast<std::size_t>(count));
    s.second.reserve(static_cast<std::size_t>(count));
    s.pair.reserve(static_cast<std::size_t>(count));
    const double start = monotonicSeconds();
    for (int i = first; i < first + count; ++i) {
        const QDBusMessage one = makeFirst(i);
        const double t0 = monotonicSeconds();
        const QDBusMessage answered1 = bus.call(one, QDBus::Block, 5000);
        const double t1 = monotonicSeconds();
        const QDBusMessage answered2 = bus.call(second, QDBus::Block, 5000);
        const double t2 = monotonicSeconds();
        s.first.push_back((t1 - t0) * 1000.0);
        s.second.push_back((t2 - t1) * 1000.0);
        s.pair.push_back((t2 - t0) * 1000.0);
        if (answered1.type() != QDBusMessage::ReplyMessage ||
            answered2.type() != QDBusMessage::ReplyMessage || answered2.arguments().isEmpty()) {
            ++s.errors;
            continue;
        }
        s.lastAnswer = answered2.arguments().first().toString();
        if (s.lastAnswer.isEmpty())
            ++s.emptyAnswers;
    }
    s.seconds = monotonicSeconds() - start;
    const CpuTime cpuAfter = readCpuTime(server);
    s.serverCpu = {cpuAfter.mainMs - cpuBefore.mainMs, cpuAfter.allMs - cpuBefore.allMs};
    return s;
}

Series runLinkPairs(QDBusConnection& bus, pid_t server, int count, int first)
{
    return runPairs(
        bus, server, count, first,
        [](int i) {
            return linkCall(QStringLiteral("Poke"), {QStringLiteral("SetAmt"), amountFor(i)});
        },
        linkCall(QStringLiteral("Request"), {QStringLiteral("ToAmt")}));
}

void printHeader()
{
    std::printf("%-22s %23s   %15s   %15s   %7s   %15s   %15s   %s\n", "", "every call (ms)",
                "Poke (ms)", "Request (ms)", "pair", "per second", "server CPU/pair", "errors/");
    std::printf("%-22s %7s %7s %7s   %7s %7s   %7s %7s   %7s   %7s %7s   %7s %7s   %s\n", "client",
                "median", "p99", "max", "median", "p99", "median", "p99", "median", "calls",
                "pairs", "main us", "all us", "empty");
}

void printSeries(const char* name, const Series& s)
{
    std::vector<double> calls = s.first;
    calls.insert(calls.end(), s.second.begin(), s.second.end());
    const Summary all = summarise(calls);
    const Summary one = summarise(s.first);
    const Summary two = summarise(s.second);
    const Summary pair = summarise(s.pair);
    const double pairs = static_cast<double>(pair.count);
    std::printf("%-22s %7.3f %7.3f %7.3f   %7.3f %7.3f   %7.3f %7.3f   %7.3f   %7.0f %7.0f   "
                "%7.1f %7.1f   %d/%d\n",
                name, all.median, all.p99, all.max, one.median, one.p99, two.median, two.p99,
                pair.median, static_cast<double>(all.count) / s.seconds, pairs / s.seconds,
                s.serverCpu.mainMs * 1000.0 / pairs, s.serverCpu.allMs * 1000.0 / pairs, s.errors,
                s.emptyAnswers);
}

struct Options {
    int pairs = 10000;
    int warmup = 500;
    QStringList platforms{QStringLiteral("offscreen"), QStringLiteral("xvfb")};
};

Options parseOptions(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--pairs"))
            o.pairs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--warmup"))
            o.warmup = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--platforms"))
            o.platforms = args[i + 1].split(QLatin1Char(','));
    }
    return o;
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

// The cost of a call on this bus with nothing behind it: the baseline's Ping.
bool measureFloor(const Options& options, const ChildSettings& settings, const std::string& bin,
                  QDBusConnection& bus)
{
    const QString service = QStringLiteral("org.mensurix.Baseline");
    const QString path = QStringLiteral("/Baseline");
    const QDBusMessage ping = call(service, path, service, QStringLiteral("Ping"), {});
    Served baseline(bin + "/bench_baseline", {},
                    {service, path, service, QStringLiteral("Ping"), {}}, settings, bus);
    if (!baseline.ready())
        return false;
    auto makePing = [&ping](int) { return ping; };
    (void)runPairs(bus, baseline.pid(), options.warmup, 0, makePing, ping);
    printSeries("floor: baseline Ping",
                runPairs(bus, baseline.pid(), options.pairs, 0, makePing, ping));
    return true;
}

// One platform: the floor, then mnsx50 in a fresh folder with one client and with an
// advise client beside it.
bool measure(const QString& platform, const Options& options, const ChildSettings& settings,
             const std::string& bin, const std::string& catalogue, const QString& busAddress,
             QDBusConnection& bus)
{
    std::printf("\n== %s: %d Poke SetAmt + Request ToAmt pairs after %d warm-up pairs ==\n",
                qPrintable(platform), options.pairs, options.warmup);
    printHeader();
    if (!measureFloor(options, settings, bin, bus))
        return false;

    Served mnsx(bin + "/mnsx50", {catalogue},
                {Service, Path, Interface, QStringLiteral("Request"), {QStringLiteral("ToAmt")}},
                settings, bus);
    if (!mnsx.ready())
        return false;
    (void)runLinkPairs(bus, mnsx.pid(), options.warmup, 0);
    const Series alone = runLinkPairs(bus, mnsx.pid(), options.pairs, options.warmup);
    printSeries("mnsx50, one client", alone);

    bool adviseOk = false;
    {
        AdviseClient advise(busAddress, QStringLiteral("ToAmt"));
        if (advise.isConnected()) {
            const int first = options.warmup + options.pairs;
            (void)runLinkPairs(bus, mnsx.pid(), options.warmup, first);
            const Series advised =
                runLinkPairs(bus, mnsx.pid(), options.pairs, first + options.warmup);
            printSeries("mnsx50, + advise", advised);
            // Every accepted poke rewrites ToAmt once; wait for the last signals to land.
            const int expected = options.warmup + options.pairs;
            for (int i = 0; i < 500 && advise.received() < expected; ++i)
                QThread::usleep(10000);
            std::printf("advise client: %d of %d ToAmt changes received, %d other items; "
                        "last advised \"%s\", last requested \"%s\"\n",
                        advise.received(), expected, advise.others(), qPrintable(advise.lastText()),
                        qPrintable(advised.lastAnswer));
            adviseOk = advise.received() == expected && advise.others() == 0 &&
                       advise.lastText() == advised.lastAnswer;
        } else {
            std::printf("advise client: cannot connect\n");
        }
    }
    std::fflush(stdout);
    return adviseOk && alone.errors == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(QCoreApplication::arguments());
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();

    BenchStage stage("bench_link");
    if (!stage.start())
        return 1;
    const TempFolder& work = stage.work();
    const TempFolder& runtime = stage.runtime();
    const PrivateBus& daemon = stage.daemon();
    QDBusConnection& bus = stage.bus();
    const std::string catalogue = catalogueFile(bin, work.path());
    std::printf("bench_link: %s\nmnsx50 from %s, catalogue %s\n", machineSummary().c_str(),
                bin.c_str(), catalogue.c_str());

    VirtualDisplay xvfb;
    bool ok = true;
    for (const QString& platform : options.platforms) {
        ChildSettings settings;
        settings.busAddress = daemon.address().toStdString();
        settings.runtimeDir = runtime.path();
        QString title = platform;
        if (platform == QLatin1String("xvfb")) {
            if (!xvfb.start()) {
                std::fprintf(stderr, "bench_link: cannot start Xvfb\n");
                return 1;
            }
            settings.platform = "xcb";
            settings.display = xvfb.display().toStdString();
            title = QStringLiteral("Xvfb (%1)").arg(xvfb.display());
        } else {
            settings.platform = "offscreen";
        }
        ok = measure(title, options, settings, bin, catalogue, daemon.address(), bus) && ok;
    }
    return ok ? 0 : 1;
}
