#include "plaindbusclient.h"

#include <QByteArray>

#include <dbus/dbus.h>

#include <memory>
#include <vector>

namespace mnsx::bench {

namespace {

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

} // namespace

PlainDBusClient::PlainDBusClient(const QString& busAddress)
{
    ScopedError e;
    DBusConnection* connection =
        dbus_connection_open_private(busAddress.toUtf8().constData(), &e.error);
    if (connection == nullptr) {
        m_error = QString::fromUtf8(e.error.message);
        return;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    if (!dbus_bus_register(connection, &e.error)) {
        m_error = QString::fromUtf8(e.error.message);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return;
    }
    m_connection = connection;
}

PlainDBusClient::~PlainDBusClient()
{
    if (m_connection == nullptr)
        return;
    dbus_connection_close(m_connection);
    dbus_connection_unref(m_connection);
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
    const Message message(dbus_message_new_method_call(service.constData(), path.constData(),
                                                       interface.constData(),
                                                       method.constData()));
    if (!message)
        return reply;
    std::vector<QByteArray> arguments;
    arguments.reserve(static_cast<std::size_t>(call.arguments.size()));
    DBusMessageIter append;
    dbus_message_iter_init_append(message.get(), &append);
    for (const QString& argument : call.arguments) {
        arguments.push_back(argument.toUtf8());
        const char* text = arguments.back().constData();
        if (!dbus_message_iter_append_basic(&append, DBUS_TYPE_STRING, &text))
            return reply;
    }

    ScopedError e;
    const Message answer(dbus_connection_send_with_reply_and_block(m_connection, message.get(),
                                                                   5000, &e.error));
    if (!answer)
        return reply;
    reply.ok = true;
    DBusMessageIter read;
    if (dbus_message_iter_init(answer.get(), &read) &&
        dbus_message_iter_get_arg_type(&read) == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&read, &text);
        reply.hasText = true;
        reply.text = QString::fromUtf8(text);
    }
    return reply;
}

} // namespace mnsx::bench
