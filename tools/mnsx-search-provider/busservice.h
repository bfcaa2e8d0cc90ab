#pragma once

#include "searchprovider.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstddef>

namespace mnsx::searchprovider {

inline constexpr const char* BusName = "org.mensurix.MNSX50.SearchProvider";
inline constexpr const char* SearchProviderPath = "/org/mensurix/MNSX50/SearchProvider";
inline constexpr const char* RunnerPath = "/org/mensurix/MNSX50/Runner";

// GNOME Shell's and KRunner's search interfaces over one libdbus connection, answered
// from the SearchProvider. Every answer is given before anything is sent to the window:
// opening a result starts the window through its bus name and pokes the link, and no
// reply ever waits for it.
class BusService {
public:
    BusService(DBusConnection* connection, SearchProvider& provider);

    bool registerObjects();

    // When the last call came, and how many pokes the window has yet to answer: the
    // service may end once it has been idle long enough and none is outstanding.
    std::chrono::steady_clock::time_point lastCall() const { return m_lastCall; }
    std::size_t outstanding() const { return m_outstanding; }

private:
    static DBusHandlerResult dispatch(DBusConnection* connection, DBusMessage* message, void* self);
    static void answered(DBusPendingCall* pending, void* self);

    DBusHandlerResult handle(DBusMessage* message);
    DBusMessage* searchProviderCall(DBusMessage* message, const char* member);
    DBusMessage* runnerCall(DBusMessage* message, const char* member);
    DBusMessage* introspect(DBusMessage* message) const;
    void openWindow(std::string_view id);
    void send(DBusMessage* call);

    DBusConnection* m_connection;
    SearchProvider& m_provider;
    std::chrono::steady_clock::time_point m_lastCall;
    std::size_t m_outstanding = 0;
};

} // namespace mnsx::searchprovider
