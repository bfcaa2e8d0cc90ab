/*
 * Opens, closes and reads for the libdbus clients. A connection is handed out only once the bus
 * has accepted it; on failure the caller gets null and has nothing to release.
 */
#include "plaindbus.h"

namespace mnsx::bench::plaindbus {

DBusConnection* openRegistered(const QString& address, QString& error)
{
    ScopedError e;
    DBusConnection* connection =
        dbus_connection_open_private(address.toUtf8().constData(), &e.error);
    if (connection == nullptr) {
        error = text(e);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // A successful open leaves e unset, so it can be passed again here; libdbus expects an unset
    // error.
    if (!dbus_bus_register(connection, &e.error)) {
        error = text(e);
        close(connection);
        return nullptr;
    }
    return connection;
}

void close(DBusConnection* connection)
{
    // A private connection must be closed before its last reference goes.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

// On false, text keeps its old value; an empty message and a first argument of another type both
// give that.
bool firstString(DBusMessage* message, QString& text)
{
    DBusMessageIter read;
    if (!dbus_message_iter_init(message, &read) ||
        dbus_message_iter_get_arg_type(&read) != DBUS_TYPE_STRING)
        return false;
    const char* chars = nullptr;
    dbus_message_iter_get_basic(&read, &chars);
    text = QString::fromUtf8(chars);
    return true;
}

} // namespace mnsx::bench::plaindbus
