/*
 * Makes one blocking libdbus call at a time: it converts the strings to UTF-8, builds the message,
 * sends it and waits in the calling thread. Every early return hands back the default reply, whose
 * ok is false, so callers see one kind of failure whatever the step.
 */
#include "plaindbusclient.h"

#include "plaindbus.h"

#include <QByteArray>

#include <vector>

namespace mnsx::bench {

PlainDBusClient::PlainDBusClient(const QString& busAddress)
    : m_connection(plaindbus::openRegistered(busAddress, m_error))
{
}

PlainDBusClient::~PlainDBusClient()
{
    if (m_connection != nullptr)
        plaindbus::close(m_connection);
}

MethodReply PlainDBusClient::call(const MethodCall& call)
{
    MethodReply reply;
    if (m_connection == nullptr)
        return reply;
    const QByteArray service = call.service.toUtf8();
    const QByteArray path = call.path.toUtf8();
    const QByteArray interface = call.interface.toUtf8();
    const QByteArray method = call.method.toUtf8();
    const plaindbus::Message message(dbus_message_new_method_call(
        service.constData(), path.constData(), interface.constData(), method.constData()));
    if (!message)
        return reply;
    std::vector<QByteArray> arguments;
    arguments.reserve(static_cast<std::size_t>(call.arguments.size()));
    DBusMessageIter append;
    dbus_message_iter_init_append(message.get(), &append);
    for (const QString& argument : call.arguments) {
        arguments.push_back(argument.toUtf8());
        // For a string libdbus wants the address of a char pointer, so the pointer needs a
        // variable of its own.
        const char* text = arguments.back().constData();
        if (!dbus_message_iter_append_basic(&append, DBUS_TYPE_STRING, &text))
            return reply;
    }

    plaindbus::ScopedError e;
    // Null stands for a timeout after 5000 ms as well as for an error reply, which libdbus turns
    // into e. The limit equals the QtDBus client's, so both give up at the same point.
    const plaindbus::Message answer(
        dbus_connection_send_with_reply_and_block(m_connection, message.get(), 5000, &e.error));
    if (!answer)
        return reply;
    reply.ok = true;
    // A reply without a leading string is still a success: ok is true and hasText false.
    reply.hasText = plaindbus::firstString(answer.get(), reply.text);
    return reply;
}

} // namespace mnsx::bench
