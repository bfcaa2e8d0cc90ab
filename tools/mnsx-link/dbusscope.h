#pragma once

// Ownership of libdbus's errors, messages and pending calls, for the plain libdbus
// programs: mnsx-link, the search service and the benchmarks' own clients.

#include <dbus/dbus.h>

#include <memory>

namespace mnsx::libdbus {

// Frees a libdbus error on every way out of a scope.
struct ScopedError {
    DBusError error;
    ScopedError() { dbus_error_init(&error); }
    ~ScopedError() { dbus_error_free(&error); }
    ScopedError(const ScopedError&) = delete;
    ScopedError& operator=(const ScopedError&) = delete;
};

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A call sent and not yet answered: dropping it cancels the wait for its answer.
struct PendingCallUnref {
    void operator()(DBusPendingCall* call) const
    {
        if (!dbus_pending_call_get_completed(call))
            dbus_pending_call_cancel(call);
        dbus_pending_call_unref(call);
    }
};
using PendingCall = std::unique_ptr<DBusPendingCall, PendingCallUnref>;

} // namespace mnsx::libdbus
