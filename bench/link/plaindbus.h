#pragma once

// The little of libdbus that the benchmark's plain clients share.

#include <QString>

#include <dbus/dbus.h>

#include <memory>

namespace mnsx::bench::plaindbus {

// Frees a libdbus error on every way out of a scope.
struct ScopedError {
    DBusError error;
    ScopedError() { dbus_error_init(&error); }
    ~ScopedError() { dbus_error_free(&error); }
    ScopedError(const ScopedError&) = delete;
    ScopedError& operator=(const ScopedError&) = delete;
    QString text() const { return QString::fromUtf8(error.message); }
};

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection to the bus at address, registered with the bus (it has its unique
// name), that does not end the process when the bus goes. Null, with error set, when
// either step fails.
DBusConnection* openRegistered(const QString& address, QString& error);
// Closes and frees a connection from openRegistered.
void close(DBusConnection* connection);

// The first argument of message when it is a string.
bool firstString(DBusMessage* message, QString& text);

} // namespace mnsx::bench::plaindbus
