/*
 * Makes the blocking call through QtDBus, with the same 5000 ms limit and the same meaning of the
 * reply as the libdbus client.
 */
#include "qtdbusclient.h"

#include <QDBusMessage>

namespace mnsx::bench {

MethodReply QtDBusClient::call(const MethodCall& call)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    QVariantList arguments;
    arguments.reserve(call.arguments.size());
    for (const QString& argument : call.arguments)
        arguments.append(argument);
    message.setArguments(arguments);

    const QDBusMessage answer = m_bus.call(message, QDBus::Block, 5000);
    MethodReply reply;
    // Error replies and timeouts come back as messages of another type, so both leave ok false.
    reply.ok = answer.type() == QDBusMessage::ReplyMessage;
    // The type is checked first because toString() would also turn a number into text, and hasText
    // is meant for real strings only.
    if (reply.ok && !answer.arguments().isEmpty() &&
        answer.arguments().first().metaType() == QMetaType::fromType<QString>()) {
        reply.hasText = true;
        reply.text = answer.arguments().first().toString();
    }
    return reply;
}

} // namespace mnsx::bench
