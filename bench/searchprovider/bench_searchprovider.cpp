// The desktop search service against the peer provider on this machine, side by side in
// one run, on a private session bus whose only services are the two, with a virtual
// display for the peer: the time from a query to a provider that is not running to its
// first answer (the bus starts it), a warm GetInitialResultSet + GetResultMetas, each
// provider's peak memory, and both answers to twenty everyday queries.
//
//   bench_searchprovider [--rounds N] [--calls N] [--peer SERVICE_FILE] [--ours PROGRAM]
//
// The rounds and the calls alternate between the two providers, so that both meet the
// same machine. Exits 2 when a provider cannot be started or never answers.

#include "child.h"
#include "plaindbus.h"
#include "stats.h"

#include <dbus/dbus.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using mnsx::bench::summarise;
using mnsx::libdbus::Message;
using mnsx::libdbus::ScopedError;
namespace plaindbus = mnsx::bench::plaindbus;
using Clock = std::chrono::steady_clock;

// Bus identity of one contender and the samples main gathers for it. A sample is appended once the
// calls it covers have been answered, because a failed call ends the run; so no vector holds a
// time for a missing answer.
struct Provider {
    const char* title;
    std::string busName;
    std::string path;
    std::string serviceFile; // as the bus is to start it
    std::vector<double> coldMs;
    std::vector<double> warmMs;
    std::vector<double> floorMs; // two Peer.Ping round trips: what any provider costs here
    double peakMiB = 0;
};

// The warm loop walks this list with call % 20, so the default 2000 measured calls time each query
// 100 times per provider. The final table then asks each one again. The last entry names no target
// unit.
const std::vector<std::string> EverydayQueries = {
    "350F in C",        "70 kg in lb",   "32 psi in bar",      "5 mi to km",   "100 km/h to mph",
    "5 ft 11 in to cm", "2 cups to ml",  "1 gallon to litres", "500 mL to L",  "1 hp to kW",
    "1 kWh to BTU",     "72 F to C",     "10 sq ft to m2",     "1 acre to ha", "12 oz to g",
    "30 cm in inches",  "1 stone to kg", "60 mph in km/h",     "1 lb to kg",   "5 km",
};

// Splits a query at white space, since GetInitialResultSet takes an array of words: "350F in C" is
// sent as "350F", "in", "C". Runs of spaces give no empty terms.
std::vector<std::string> termsOf(const std::string& query)
{
    std::vector<std::string> terms;
    std::istringstream words(query);
    for (std::string word; words >> word;)
        terms.push_back(word);
    return terms;
}

// A child whose standard output is a pipe the first line of which is its address or
// display number.
struct Server {
    // Stays -1 until start has forked; the destructor acts on positive values only, as kill with
    // -1 would signal every process this user may signal.
    pid_t pid = -1;
    std::string line;
    // Forks, runs argv[0] with the extra environment settings and blocks until the child has
    // written its first line, which serves as the sign that it is ready. False when the pipe or
    // the fork fails, or when the child ends without writing anything.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    {
        int out[2];
        if (::pipe(out) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            // The child's diagnostics are dropped so that they do not mix with the report.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            // putenv keeps the pointer instead of copying the string. That holds here because the
            // caller's strings exist in the child until execvp replaces its image, and the
            // parent's own environment is untouched.
            for (const std::string& setting : environment)
                ::putenv(const_cast<char*>(setting.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            // execvp finds the end of the arguments by this null pointer. It returns only on
            // failure; _exit then ends the child without running the parent's destructors or
            // flushing its copied buffers.
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // Read byte by byte up to the newline: the child keeps running and holds its end open, so
        // waiting for end of file would hang. The parent's own write end must be closed before
        // this, or a child that dies early would never produce end of file.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        // An empty line means the child ended first, for example when the program was not found.
        // Its pid is still set then, so the destructor reaps it.
        return pid > 0 && !line.empty();
    }
    // Asks the child to end and waits until it has, so what is destroyed after this object can
    // rely on the process being gone.
    ~Server()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// One private connection to the bus, used for blocking calls one at a time. Failures of any kind,
// be it an error reply, a timeout or an answer of the wrong shape, come back as an empty optional,
// false or -1. Check ok() before making calls.
class Client {
public:
    explicit Client(const std::string& address)
        : m_connection(plaindbus::openRegistered(QString::fromStdString(address), m_error))
    {
    }
    ~Client()
    {
        if (m_connection != nullptr)
            plaindbus::close(m_connection);
    }
    // The destructor closes the connection, so a copy would close it a second time.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    bool ok() const { return m_connection != nullptr; }

    // Sends the words and copies out the result identifiers. An empty vector is a valid answer,
    // "nothing found"; nullopt means that the call failed or the reply did not start with an
    // array.
    std::optional<std::vector<std::string>> initialResultSet(const Provider& p,
                                                             const std::vector<std::string>& terms)
    {
        const Message reply = callWithStrings(p, "GetInitialResultSet", terms);
        if (!reply)
            return std::nullopt;
        std::vector<std::string> ids;
        DBusMessageIter read;
        DBusMessageIter items;
        if (!dbus_message_iter_init(reply.get(), &read) ||
            dbus_message_iter_get_arg_type(&read) != DBUS_TYPE_ARRAY)
            return std::nullopt;
        dbus_message_iter_recurse(&read, &items);
        // The argument type turns invalid past the last element, which ends the loop.
        while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRING) {
            const char* id = nullptr;
            dbus_message_iter_get_basic(&items, &id);
            // id points into the reply's own memory, so the text is copied before the reply is
            // released.
            ids.emplace_back(id);
            dbus_message_iter_next(&items);
        }
        return ids;
    }

    // The "name" of each meta, in order, and its "description" after " | " when it has one.
    std::optional<std::vector<std::string>> resultNames(const Provider& p,
                                                        const std::vector<std::string>& ids)
    {
        const Message reply = callWithStrings(p, "GetResultMetas", ids);
        if (!reply)
            return std::nullopt;
        std::vector<std::string> names;
        DBusMessageIter read;
        DBusMessageIter metas;
        if (!dbus_message_iter_init(reply.get(), &read) ||
            dbus_message_iter_get_arg_type(&read) != DBUS_TYPE_ARRAY)
            return std::nullopt;
        dbus_message_iter_recurse(&read, &metas);
        // The reply is an array of dictionaries, one per result: the outer loop visits the
        // dictionaries, the inner one their entries.
        while (dbus_message_iter_get_arg_type(&metas) == DBUS_TYPE_ARRAY) {
            DBusMessageIter entries;
            dbus_message_iter_recurse(&metas, &entries);
            std::string name;
            std::string description;
            while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
                DBusMessageIter entry;
                DBusMessageIter value;
                const char* key = nullptr;
                dbus_message_iter_recurse(&entries, &entry);
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                // Each value is wrapped in a variant, so one more step down is needed before its
                // real type can be seen.
                dbus_message_iter_recurse(&entry, &value);
                // Values of other types, such as a structured icon, are passed over; reading one
                // into a char pointer would be invalid.
                if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRING) {
                    const char* text = nullptr;
                    dbus_message_iter_get_basic(&value, &text);
                    if (std::strcmp(key, "name") == 0)
                        name = text;
                    else if (std::strcmp(key, "description") == 0)
                        description = text;
                }
                dbus_message_iter_next(&entries);
            }
            // A result named "154.32 lb" with the description "70 kg" becomes "154.32 lb | 70 kg".
            // A result without a name still adds an entry, which keeps the order of the results.
            names.push_back(description.empty() ? name : name + " | " + description);
            dbus_message_iter_next(&metas);
        }
        return names;
    }

    // An error reply counts as no answer, because send returns null for it as well.
    bool ping(const Provider& p)
    {
        Message call(dbus_message_new_method_call(p.busName.c_str(), p.path.c_str(),
                                                  "org.freedesktop.DBus.Peer", "Ping"));
        return Message(send(call.get())) != nullptr;
    }

    // The owner's process, or -1 when nobody owns the name.
    pid_t ownerPid(const std::string& name)
    {
        // Addressed to the bus itself, so asking does not start the provider, whereas a call to
        // the provider's own name does. stopped() depends on this difference.
        Message call(dbus_message_new_method_call(
            DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID"));
        const char* text = name.c_str();
        dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        const Message reply(send(call.get()));
        dbus_uint32_t pid = 0;
        if (!reply ||
            !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID))
            return -1;
        return static_cast<pid_t>(pid);
    }

private:
    // The reply to a search provider's method that takes an array of strings.
    Message callWithStrings(const Provider& p, const char* method,
                            const std::vector<std::string>& strings)
    {
        Message call(dbus_message_new_method_call(p.busName.c_str(), p.path.c_str(),
                                                  "org.gnome.Shell.SearchProvider2", method));
        DBusMessageIter out;
        DBusMessageIter array;
        dbus_message_iter_init_append(call.get(), &out);
        // "s" is the element type. It has to be given up front so that an empty list still makes a
        // well-formed array of strings.
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "s", &array);
        for (const std::string& s : strings) {
            const char* text = s.c_str();
            // libdbus takes the address of the pointer, not the pointer, and copies the string
            // into the message.
            dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &text);
        }
        dbus_message_iter_close_container(&out, &array);
        return Message(send(call.get()));
    }
    DBusMessage* send(DBusMessage* call)
    {
        ScopedError e;
        // Waits up to 30 seconds, which leaves room for the bus to start a provider first. The
        // error's text is not passed on; callers see null.
        return dbus_connection_send_with_reply_and_block(m_connection, call, 30000, &e.error);
    }

    // Must stay declared before m_connection: members are initialised in this order, and
    // openRegistered writes its error into this string while m_connection is being initialised.
    QString m_error;
    DBusConnection* m_connection;
};

// Ends the provider's process and polls until its bus name has no owner, at least 5 seconds (500
// times 10 ms) before giving up. True at once when it is not running. Once the name is free, the
// next call makes the bus start a new process.
bool stopped(Client& client, const Provider& p)
{
    const pid_t pid = client.ownerPid(p.busName);
    if (pid <= 0)
        return true;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (client.ownerPid(p.busName) <= 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Taken from the steady clock, so an adjustment of the system time during a run does not distort a
// sample.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    // Options come in pairs. An unknown name is skipped with its value, and a last name without a
    // value is ignored. Counts that are not numbers or are below 1 become 1, so there is at least
    // one sample to summarise.
    int rounds = 10;
    int calls = 2000;
    std::string peerService =
        "/usr/share/dbus-1/services/io.github.Qalculate.SearchProvider.service";
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    // By default the program built into the same folder as this benchmark.
    std::string ours = (self.parent_path() / "mnsx-search-provider").string();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--peer") == 0)
            peerService = argv[i + 1];
        else if (std::strcmp(argv[i], "--ours") == 0)
            ours = argv[i + 1];
    }
    if (!std::filesystem::exists(peerService)) {
        std::fprintf(stderr,
                     "bench_searchprovider: no peer provider (%s); scripts/bench "
                     "installs qalculate-gtk\n",
                     peerService.c_str());
        return 2;
    }

    // The bus's only service folder holds the two providers. The run's folder goes once
    // the bus and the display are gone.
    const mnsx::bench::TempFolder run("mnsx-bench-search");
    if (!run.ok()) {
        std::fputs("bench_searchprovider: cannot make a folder for the run\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = run.path();
    std::filesystem::create_directories(folder / "services");
    std::filesystem::create_directories(folder / "home");
    std::filesystem::create_directories(folder / "runtime");
    // A runtime folder is expected to be open to its owner alone.
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    std::filesystem::copy_file(peerService,
                               folder / "services" / std::filesystem::path(peerService).filename());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the bus reads it. The same goes for bus.conf below.
    std::ofstream(folder / "services" / "org.mensurix.MNSX50.SearchProvider.service")
        << "[D-BUS Service]\nName=org.mensurix.MNSX50.SearchProvider\nExec=" << ours << "\n";
    std::ofstream(folder / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n"
           "  <include>" MNSX_PRIVATE_BUS_CONFIG "</include>\n  <servicedir>"
        << (folder / "services").string() << "</servicedir>\n</busconfig>\n";

    // With -displayfd 1 Xvfb picks a free display and writes its number to standard output, where
    // start reads it. -noreset keeps the server from resetting each time its last client goes, as
    // happens when the peer is stopped between rounds. The display, the bus and the client are
    // destroyed in reverse order: client, bus, display.
    Server display;
    if (!display.start({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                        "1280x1024x24"},
                       {})) {
        std::fputs("bench_searchprovider: cannot start Xvfb\n", stderr);
        return 2;
    }
    // What the bus starts inherits this: the display, a home and runtime folder of the run's.
    Server daemon;
    // --nofork keeps the bus in the process that Server started, so that its SIGTERM reaches the
    // bus itself. A display line "99" becomes DISPLAY=:99.
    if (!daemon.start({"dbus-daemon", "--config-file=" + (folder / "bus.conf").string(), "--nofork",
                       "--nopidfile", "--print-address=1"},
                      {"DISPLAY=:" + display.line, "HOME=" + (folder / "home").string(),
                       "XDG_RUNTIME_DIR=" + (folder / "runtime").string(), "GDK_BACKEND=x11"})) {
        std::fputs("bench_searchprovider: cannot start a private session bus\n", stderr);
        return 2;
    }
    Client client(daemon.line);
    if (!client.ok()) {
        std::fputs("bench_searchprovider: cannot connect to the private bus\n", stderr);
        return 2;
    }

    // The order matters: the ratios and the columns of the last table take index 0 as this
    // project's provider and index 1 as the peer.
    std::vector<Provider> providers = {
        {"mnsx-search-provider",
         "org.mensurix.MNSX50.SearchProvider",
         "/org/mensurix/MNSX50/SearchProvider",
         ours,
         {},
         {},
         {},
         0},
        {"qalculate-search-provider",
         "io.github.Qalculate.SearchProvider",
         "/io/github/Qalculate/SearchProvider",
         peerService,
         {},
         {},
         {},
         0},
    };
    const std::vector<std::string> first = termsOf("70 kg to lb");

    // Cold: the provider is not running when the query is sent; the bus starts it.
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < providers.size(); ++k) {
            // Rotates who goes first: round 0 runs 0 then 1, round 1 runs 1 then 0.
            Provider& p = providers[(k + std::size_t(round)) % providers.size()];
            // Stopped before the clock starts, so the time to shut down is not part of the sample.
            if (!stopped(client, p)) {
                std::fprintf(stderr, "bench_searchprovider: %s does not stop\n", p.title);
                return 2;
            }
            const Clock::time_point start = Clock::now();
            if (!client.initialResultSet(p, first)) {
                std::fprintf(stderr, "bench_searchprovider: %s did not answer\n", p.title);
                return 2;
            }
            p.coldMs.push_back(msSince(start));
        }
    }

    // Warm: both running; the everyday queries in turn, pair by pair.
    for (int call = 0; call < calls + calls / 10; ++call) {
        const std::vector<std::string> terms =
            termsOf(EverydayQueries[std::size_t(call) % EverydayQueries.size()]);
        for (std::size_t k = 0; k < providers.size(); ++k) {
            Provider& p = providers[(k + std::size_t(call)) % providers.size()];
            const Clock::time_point start = Clock::now();
            const auto ids = client.initialResultSet(p, terms);
            // Metas are requested even for an empty result set, so each sample covers exactly two
            // round trips, the number that the two pings below stand for.
            if (!ids || !client.resultNames(p, *ids)) {
                std::fprintf(stderr, "bench_searchprovider: %s did not answer\n", p.title);
                return 2;
            }
            if (call >= calls / 10) // the first tenth warms both up
                p.warmMs.push_back(msSince(start));
            const Clock::time_point pinged = Clock::now();
            if (!client.ping(p) || !client.ping(p)) {
                std::fprintf(stderr, "bench_searchprovider: %s did not answer a ping\n", p.title);
                return 2;
            }
            if (call >= calls / 10)
                p.floorMs.push_back(msSince(pinged));
        }
    }
    // Read while the processes from the last cold round are still running, and before the closing
    // table adds its queries.
    for (Provider& p : providers)
        p.peakMiB = mnsx::bench::readMemory(client.ownerPid(p.busName)).peakMiB;

    std::printf("Desktop search, %d cold starts and %d warm calls each, alternating\n\n", rounds,
                calls);
    std::printf("%-28s %14s %14s %14s %12s\n", "provider", "cold (ms)", "warm (ms)", "2 pings (ms)",
                "peak (MiB)");
    for (const Provider& p : providers) {
        const auto cold = summarise(p.coldMs);
        const auto warm = summarise(p.warmMs);
        const auto floor = summarise(p.floorMs);
        std::printf("%-28s %7.2f %6.2f %7.3f %6.3f %7.3f %6.3f %12.1f\n", p.title, cold.median,
                    cold.min, warm.median, warm.min, floor.median, floor.min, p.peakMiB);
    }
    std::printf("(median, then minimum; warm is GetInitialResultSet + GetResultMetas, two\n"
                "pings the bus's own floor for two round trips to the same process)\n\n");
    const Provider& us = providers[0];
    const Provider& peer = providers[1];
    // Ours divided by the peer's, so smaller is better: medians of 5 ms and 100 ms give 0.050x.
    const double cold = summarise(us.coldMs).median / summarise(peer.coldMs).median;
    const double warm = summarise(us.warmMs).median / summarise(peer.warmMs).median;
    // The divisor is at least 1 KiB, which avoids a division by zero when the peer's peak reads as
    // 0.
    const double memory = us.peakMiB / std::max(1.0 / 1024.0, peer.peakMiB);
    // The verdict uses the unrounded ratio: 0.1004 prints as 0.100x and is still "NOT met".
    std::printf("%-34s %6.3fx  (target <= 0.10x: %s)\n", "cold start to first answer", cold,
                cold <= 0.10 ? "met" : "NOT met");
    std::printf("%-34s %6.3fx  (target <= 0.50x: %s)\n", "warm initial set + metas", warm,
                warm <= 0.50 ? "met" : "NOT met");
    std::printf("%-34s %6.3fx  (target <= 0.25x: %s)\n\n", "peak memory", memory,
                memory <= 0.25 ? "met" : "NOT met");

    std::printf("%-20s | %-34s | %s\n", "query", "mnsx-search-provider",
                "qalculate-search-provider");
    for (const std::string& query : EverydayQueries) {
        std::string answers[2];
        for (std::size_t k = 0; k < providers.size(); ++k) {
            const auto ids = client.initialResultSet(providers[k], termsOf(query));
            const auto names = ids ? client.resultNames(providers[k], *ids) : std::nullopt;
            // Shows the first result alone. A failed call also ends up as "(no result)" here and
            // does not end the run.
            answers[k] = names && !names->empty() ? names->front() : "(no result)";
        }
        std::printf("%-20s | %s | %s\n", query.c_str(), answers[0].c_str(), answers[1].c_str());
    }
    // The bus started the providers, so no Server object waits for them; they are ended here while
    // the bus can still tell their process numbers.
    for (const Provider& p : providers)
        stopped(client, p);
    // Missed targets do not change the exit status; they are only printed.
    return 0;
}
