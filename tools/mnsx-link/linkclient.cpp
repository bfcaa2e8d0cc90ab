/*
 * Carries the link's calls to the converter over libdbus and turns what comes back into an exit
 * status, with failures explained on standard error. request and poke each wrap a single call for
 * callAll, which sends the whole list through newCall before it waits, then has takeReply store
 * each answer in its own LinkCall. Error replies go on to explain, which chooses the status.
 * connect must have returned Ok before anything is sent or matched, because m_connection is used
 * without a further check.
 */
#include "linkclient.h"

#include "dbusscope.h"

#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>

namespace mnsx::linkclient {

namespace {

using libdbus::Message;
using libdbus::PendingCall;
using libdbus::ScopedError;

// name must not be null, since strcmp reads it, but message may be. The first two names give
// NotRunning, the converter's own error gives UnknownItem, and any other name becomes BusError.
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

// Null means out of memory, which callAll tests for before sending.
Message newCall(const LinkCall& call)
{
    Message message(
        dbus_message_new_method_call(ServiceName, ObjectPath, InterfaceName, call.method.c_str()));
    if (!message)
        return message;
    DBusMessageIter append;
    dbus_message_iter_init_append(message.get(), &append);
    for (const std::string& argument : call.arguments) {
        // libdbus wants the address of the char pointer, not the pointer itself, and copies the
        // bytes into the message. The text must be valid UTF-8.
        const char* text = argument.c_str();
        if (!dbus_message_iter_append_basic(&append, DBUS_TYPE_STRING, &text))
            return nullptr;
    }
    return message;
}

// Takes a call's answer into it: a Request's one string, or a Poke's nothing.
ExitStatus takeReply(DBusMessage* reply, LinkCall& call)
{
    // Every call needs at least one argument, even if only for the complaint.
    const std::string& item = call.arguments.front();
    ScopedError e;
    // True only for an error reply. A timeout also arrives this way, as an error reply that
    // libdbus makes itself.
    if (dbus_set_error_from_message(&e.error, reply))
        return explain(e.error.name ? e.error.name : DBUS_ERROR_FAILED, e.error.message, item);
    // Stored for a Poke too, before the early return below. A std::string cannot be built from
    // null, so a missing sender becomes empty.
    call.sender = dbus_message_get_sender(reply) ? dbus_message_get_sender(reply) : "";
    call.serial = dbus_message_get_serial(reply);
    if (call.method != "Request")
        return Ok;
    DBusMessageIter read;
    const bool oneString = dbus_message_iter_init(reply, &read) &&
                           dbus_message_iter_get_arg_type(&read) == DBUS_TYPE_STRING &&
                           !dbus_message_iter_has_next(&read);
    if (!oneString) {
        complain("the converter sent an unexpected reply to " + call.method);
        return BusError;
    }
    const char* text = nullptr;
    // text points into reply, which callAll frees after this returns, hence the copy.
    dbus_message_iter_get_basic(&read, &text);
    call.text = text;
    return Ok;
}

} // namespace

void complain(const std::string& message)
{
    std::fprintf(stderr, "mnsx-link: %s\n", message.c_str());
}

LinkClient::LinkClient() = default;

LinkClient::~LinkClient()
{
    // Null if connect failed or was not called. libdbus requires a private connection to be closed
    // before its last reference goes.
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
    std::vector<LinkCall> calls{{"Request", {item}, {}, {}, 0}};
    const ExitStatus status = callAll(calls);
    // After a failure this leaves text empty, whatever it held before.
    text = calls.front().text;
    return status;
}

ExitStatus LinkClient::poke(const std::string& item, const std::string& text) const
{
    std::vector<LinkCall> calls{{"Poke", {item, text}, {}, {}, 0}};
    return callAll(calls);
}

ExitStatus LinkClient::callAll(std::vector<LinkCall>& calls) const
{
    // pending[i] belongs to calls[i]. An early return cancels the waits still open, but calls
    // already sent may still run in the converter.
    std::vector<PendingCall> pending;
    for (const LinkCall& call : calls) {
        const Message message = newCall(call);
        DBusPendingCall* sent = nullptr;
        if (!message || !dbus_connection_send_with_reply(m_connection, message.get(), &sent,
                                                         DBUS_TIMEOUT_USE_DEFAULT)) {
            complain("out of memory");
            return BusError;
        }
        // libdbus reports success yet gives no pending call when the connection is closed, so this
        // needs its own test.
        if (sent == nullptr) {
            complain("the session bus connection has closed");
            return BusError;
        }
        pending.emplace_back(sent);
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Signals read while blocking stay in the connection's queue, where convert and Advise
        // look for them afterwards.
        dbus_pending_call_block(pending[i].get());
        const Message reply(dbus_pending_call_steal_reply(pending[i].get()));
        if (!reply) {
            complain("no answer to " + calls[i].method);
            return BusError;
        }
        if (const ExitStatus status = takeReply(reply.get(), calls[i]); status != Ok)
            return status;
    }
    return Ok;
}

ExitStatus LinkClient::addMatch(const std::string& rule, const char* what) const
{
    ScopedError e;
    // Passing an error makes libdbus wait for the bus's answer, so the rule is in force once this
    // returns Ok.
    dbus_bus_add_match(m_connection, rule.c_str(), &e.error);
    if (!dbus_error_is_set(&e.error))
        return Ok;
    complain(std::string(what) + ": " + e.error.message);
    return BusError;
}

std::string LinkClient::changedRule()
{
    // Item names carry no case on the link but the signal carries the item's own
    // spelling, so the rule takes every Changed and the reader picks its item.
    return std::string("type='signal',sender='") + ServiceName + "',path='" + ObjectPath +
           "',interface='" + InterfaceName + "',member='Changed'";
}

} // namespace mnsx::linkclient
