// mnsx-search-provider: conversions in the desktop's search, for GNOME Shell and KRunner,
// on the session bus. Started by the bus when the desktop first asks, it reads the
// window's catalogue and options, answers from the core's query reader with the
// window's arithmetic and renderings, opens the window at a result through the link,
// and ends when no one has asked for a while.

#include "busservice.h"
#include "dbusscope.h"
#include "idletime.h"
#include "mnsx/version.h"
#include "process/standardstreams.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace mnsx::searchprovider;
using mnsx::libdbus::ScopedError;

namespace {

constexpr int Failed = 1;
constexpr int UsageError = 2;
// How long a poke the window has not answered may hold the service up.
constexpr auto MostAnswerWait = std::chrono::seconds(30);

void printHelp()
{
    std::printf("Usage: mnsx-search-provider [--help | --version]\n"
                "\n"
                "Answers the desktop's search with the converter's conversions: \"70 kg in lb\",\n"
                "\"350F to C\", \"5 ft 11 in to cm\". It serves %s on the session bus,\n"
                "with org.gnome.Shell.SearchProvider2 at %s and org.kde.krunner1 at\n"
                "%s. The bus starts it on demand; it ends after %d seconds without a call\n"
                "(%s sets another time, in seconds, for tests).\n",
                BusName, SearchProviderPath, RunnerPath, DefaultIdleSeconds, IdleVariable);
}

bool released(DBusConnection* connection)
{
    // After the bus has let go of the name, whatever it routed here before is already in
    // this connection's queue, and anyone asking later starts a new service.
    ScopedError e;
    return dbus_bus_release_name(connection, BusName, &e.error) != -1;
}

int serve(DBusConnection* connection, std::chrono::seconds idle)
{
    SearchProvider provider;
    BusService service(connection, provider);
    if (!service.registerObjects()) {
        std::fputs("mnsx-search-provider: out of memory\n", stderr);
        return Failed;
    }
    ScopedError e;
    const int owned =
        dbus_bus_request_name(connection, BusName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &e.error);
    if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "mnsx-search-provider: cannot own %s on the session bus%s%s\n",
                     BusName, e.error.message != nullptr ? ": " : " (another one runs)",
                     e.error.message != nullptr ? e.error.message : "");
        return Failed;
    }
    using Clock = std::chrono::steady_clock;
    while (true) {
        const auto quiet = Clock::now() - service.lastCall();
        if (quiet >= idle && (service.outstanding() == 0 || quiet >= idle + MostAnswerWait))
            break;
        const auto wait = quiet < idle ? idle - quiet : std::chrono::milliseconds(200);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count() + 1;
        if (!dbus_connection_read_write_dispatch(connection, static_cast<int>(ms)))
            return 0; // the bus has gone, and the session with it
    }
    if (!released(connection))
        return 0;
    while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // Calls answered in that last moment may have asked the window for something.
    const auto until = Clock::now() + MostAnswerWait;
    while (service.outstanding() > 0 && Clock::now() < until &&
           dbus_connection_read_write_dispatch(connection, 200)) {
    }
    dbus_connection_flush(connection);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the bus connection is made: it must never be taken for a standard stream.
    if (!mnsx::openClosedStandardStreams())
        return Failed;
    if (argc > 1) {
        if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
            printHelp();
            return mnsx::outputWritten(stdout, "mnsx-search-provider") ? 0 : Failed;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::puts("mnsx-search-provider " MNSX_VERSION);
            return mnsx::outputWritten(stdout, "mnsx-search-provider") ? 0 : Failed;
        }
        std::fprintf(stderr,
                     "mnsx-search-provider: unexpected argument '%s'\n"
                     "Usage: mnsx-search-provider [--help | --version]\n",
                     argv[1]);
        return UsageError;
    }
    ScopedError e;
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &e.error);
    if (connection == nullptr) {
        std::fprintf(stderr, "mnsx-search-provider: cannot connect to the session bus: %s\n",
                     e.error.message != nullptr ? e.error.message : "no reason given");
        return Failed;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    const int status = serve(connection, idleTime());
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return status;
}
