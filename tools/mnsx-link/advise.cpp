#include "advise.h"

#include "dbusscope.h"
#include "messageargs.h"
#include "process/standardstreams.h"
#include "utf8.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace mnsx::linkclient {

namespace {

// A signal handler may only write to a file; the loop below reads the other end.
int g_signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

bool catchStopSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

} // namespace

Advise::Advise(LinkClient& client, std::string item) : m_client(client), m_item(std::move(item)) {}

ExitStatus Advise::run()
{
    // Caught first, so that a signal during the set-up below still ends the run cleanly.
    if (!catchStopSignals()) {
        std::perror("mnsx-link: cannot catch SIGINT and SIGTERM");
        return BusError;
    }
    DBusConnection* connection = m_client.connection();
    if (!dbus_connection_add_filter(connection, &Advise::filter, this, nullptr)) {
        std::fputs("mnsx-link: out of memory\n", stderr);
        return BusError;
    }
    // The converter's leaving: the bus says so when its name loses its owner.
    if (const ExitStatus status = m_client.addMatch(
            std::string("type='signal',sender='" DBUS_SERVICE_DBUS
                        "',interface='" DBUS_INTERFACE_DBUS "',member='NameOwnerChanged',arg0='") +
                ServiceName + "'",
            "cannot watch the converter");
        status != Ok)
        return status;
    if (const ExitStatus status =
            m_client.addMatch(LinkClient::changedRule(), "cannot listen for changes");
        status != Ok)
        return status;

    // The rules are in place before this request, so no change after it can be missed;
    // the request also tells a converter that is not running from an item that does not
    // exist. Signals that arrive meanwhile wait in the connection's queue.
    std::string current;
    if (const ExitStatus status = m_client.request(m_item, current); status != Ok) {
        return status;
    }

    int busFd = -1;
    if (!dbus_connection_get_unix_fd(connection, &busFd))
        busFd = -1;
    while (true) {
        while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
        }
        if (m_outputFailed)
            return OutputError;
        if (m_converterClosed) {
            std::fputs("mnsx-link: the converter has closed\n", stderr);
            return NotRunning;
        }
        pollfd watched[2] = {{g_signalPipe[0], POLLIN, 0}, {busFd, POLLIN, 0}};
        // Once the bus has gone nothing more can come from it; only a stop signal ends
        // the run then.
        const nfds_t count = busFd >= 0 && dbus_connection_get_is_connected(connection) ? 2 : 1;
        if (::poll(watched, count, -1) < 0)
            continue; // interrupted: the pipe tells whether it was a stop signal
        if (watched[0].revents & POLLIN)
            return Ok;
        if (count == 2 && watched[1].revents != 0)
            dbus_connection_read_write(connection, 0);
    }
}

DBusHandlerResult Advise::filter(DBusConnection*, DBusMessage* message, void* self)
{
    auto& advise = *static_cast<Advise*>(self);
    if (dbus_message_is_signal(message, InterfaceName, "Changed"))
        advise.changed(message);
    else if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
        advise.ownerChanged(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void Advise::changed(DBusMessage* message)
{
    if (m_outputFailed)
        return;
    std::array<const char*, 2> itemAndText = {};
    if (!dbus_message_has_path(message, ObjectPath) || !readStrings(message, itemAndText) ||
        !equalIgnoringAsciiCase(itemAndText[0], m_item)) {
        return;
    }
    std::fputs(itemAndText[1], stdout);
    std::fputc('\n', stdout);
    m_outputFailed = !mnsx::outputWritten(stdout, "mnsx-link");
}

void Advise::ownerChanged(DBusMessage* message)
{
    std::array<const char*, 3> nameOldNew = {};
    if (readStrings(message, nameOldNew) && std::strcmp(nameOldNew[0], ServiceName) == 0 &&
        *nameOldNew[2] == '\0')
        m_converterClosed = true;
}

} // namespace mnsx::linkclient
