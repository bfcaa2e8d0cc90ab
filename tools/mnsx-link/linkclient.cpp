/*
 * Wraps a private libdbus connection in blocking calls to the converter. Both request and poke go
 * through call, which builds a message of string arguments, waits for the reply and, when a result
 * is wanted, reads the one string in it. Failures are printed where they are found, and an error
 * from the bus or the converter passes through explain, which turns its name into an exit status.
 * connect() has to succeed first, because the calls use m_connection as it stands.
 */
#include "linkclient.h"

#include "dbusscope.h"

#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>

namespace mnsx::linkclient {

namespace {

using libdbus::Message;
using libdbus::ScopedError;

// The error name alone decides the status. message may be null and then prints as empty text; item
// is needed only to word the unknown-item case.
ExitStatus explain(const char* name, const char* message, const std::string& item)
{
    // ServiceUnknown comes from the bus when nobody owns the name; NameHasNoOwner when
    // the owner left between the call being routed and delivered.
    if (std::strcmp(name, DBUS_ERROR_SERVICE_UNKNOWN) == 0 ||
        std::strcmp(name, DBUS_ERROR_NAME_HAS_NO_OWNER) == 0) {
        complain(std::string("the converter is not running (nothing owns ") + ServiceName +
                 " on the session bus)");
        return NotRunning;
    }
    if (std::strcmp(name, UnknownItemError) == 0) {
        complain("the converter has no item named \"" + item + "\"");
        return UnknownItem;
    }
    complain(std::string("D-Bus error ") + name + ": " + (message ? message : ""));
    return BusError;
}

} // namespace

void complain(const std::string& message)
{
    std::fprintf(stderr, "mnsx-link: %s\n", message.c_str());
}

LinkClient::LinkClient() = default;

LinkClient::~LinkClient()
{
    // libdbus wants a private connection closed before its last reference is dropped. The pointer
    // is still null when connect() failed or was never called.
    if (m_connection != nullptr) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

ExitStatus LinkClient::connect()
{
    ScopedError e;
    m_connection = dbus_bus_get_private(DBUS_BUS_SESSION, &e.error);
    if (m_connection == nullptr) {
        complain(std::string("cannot connect to the D-Bus session bus: ") +
                 (e.error.message ? e.error.message : "no reason given"));
        return BusError;
    }
    // A bus that goes away ends a call with an error, never the whole process.
    dbus_connection_set_exit_on_disconnect(m_connection, FALSE);
    return Ok;
}

ExitStatus LinkClient::request(const std::string& item, std::string& text) const
{
    return call("Request", {item}, item, &text);
}

ExitStatus LinkClient::poke(const std::string& item, const std::string& text) const
{
    return call("Poke", {item, text}, item, nullptr);
}

ExitStatus LinkClient::call(const char* method, const std::vector<std::string>& arguments,
                            const std::string& item, std::string* result) const
{
    const Message message(
        dbus_message_new_method_call(ServiceName, ObjectPath, InterfaceName, method));
    if (!message) {
        complain("out of memory");
        return BusError;
    }
    DBusMessageIter append;
    dbus_message_iter_init_append(message.get(), &append);
    for (const std::string& argument : arguments) {
        // libdbus takes the address of the char pointer, not the pointer itself, and copies the
        // text into the message. It requires valid UTF-8 here, which callers must ensure.
        const char* text = argument.c_str();
        if (!dbus_message_iter_append_basic(&append, DBUS_TYPE_STRING, &text)) {
            complain("out of memory");
            return BusError;
        }
    }

    ScopedError e;
    // An error reply and a timeout both come back as null with e filled in, so one test covers
    // them.
    const Message reply(dbus_connection_send_with_reply_and_block(
        m_connection, message.get(), DBUS_TIMEOUT_USE_DEFAULT, &e.error));
    if (!reply)
        return explain(e.error.name ? e.error.name : DBUS_ERROR_FAILED, e.error.message, item);
    // poke passes no result, so whatever its reply carries is not looked at.
    if (result != nullptr) {
        DBusMessageIter read;
        const bool oneString = dbus_message_iter_init(reply.get(), &read) &&
                               dbus_message_iter_get_arg_type(&read) == DBUS_TYPE_STRING &&
                               !dbus_message_iter_has_next(&read);
        if (!oneString) {
            complain(std::string("the converter sent an unexpected reply to ") + method);
            return BusError;
        }
        // The pointer leads into the reply's own memory, so the text must be copied before reply
        // is released on return.
        const char* text = nullptr;
        dbus_message_iter_get_basic(&read, &text);
        *result = text;
    }
    return Ok;
}

} // namespace mnsx::linkclient
