#pragma once

// The little of libdbus that the benchmark's plain clients share.

#include "dbusscope.h"

#include <QString>

#include <dbus/dbus.h>

namespace mnsx::bench::plaindbus {

using libdbus::Message;
using libdbus::ScopedError;

// What a libdbus error says.
inline QString text(const ScopedError& e)
{
    return QString::fromUtf8(e.error.message);
}

// A private connection to the bus at address, registered with the bus (it has its unique
// name), that does not end the process when the bus goes. Null, with error set, when
// either step fails.
DBusConnection* openRegistered(const QString& address, QString& error);
// Closes and frees a connection from openRegistered.
void close(DBusConnection* connection);

// The first argument of message when it is a string.
bool firstString(DBusMessage* message, QString& text);

} // namespace mnsx::bench::plaindbus
