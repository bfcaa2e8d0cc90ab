/*
 * Holds an advise over plain libdbus. The constructor opens the connection, adds the match rule
 * and the filter, and then starts a thread; that thread dispatches messages to the filter, which
 * passes item and text to the client. Destruction runs the other way: the thread is stopped and
 * joined before the connection is closed.
 */
#include "plaindbusadviseclient.h"

#include "plaindbus.h"

#include <QByteArray>

namespace mnsx::bench {

namespace {

const char* const Interface = "org.mensurix.Link";

DBusHandlerResult onMessage(DBusConnection*, DBusMessage* message, void* client)
{
    if (!dbus_message_is_signal(message, Interface, "Changed"))
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    DBusMessageIter read;
    const char* item = nullptr;
    const char* text = nullptr;
    if (dbus_message_iter_init(message, &read) &&
        dbus_message_iter_get_arg_type(&read) == DBUS_TYPE_STRING) {
        // item and text point into the message, so they are turned into QStrings before the filter
        // returns.
        dbus_message_iter_get_basic(&read, &item);
        if (dbus_message_iter_next(&read) &&
            dbus_message_iter_get_arg_type(&read) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(&read, &text);
    }
    if (item != nullptr && text != nullptr)
        static_cast<PlainDBusAdviseClient*>(client)->changed(QString::fromUtf8(item),
                                                             QString::fromUtf8(text));
    // A Changed signal without two leading strings also ends here, handled but not recorded.
    return DBUS_HANDLER_RESULT_HANDLED;
}

} // namespace

PlainDBusAdviseClient::PlainDBusAdviseClient(const QString& busAddress, const QString& item)
    : AdviseClient(item)
{
    DBusConnection* connection = plaindbus::openRegistered(busAddress, m_error);
    if (connection == nullptr)
        return;
    // The same rule as the QtDBus client's; adding it waits for the bus's answer, so it
    // is in force before the first measured poke.
    const QByteArray rule = "type='signal',sender='org.mensurix.MNSX50',path='/Convert',"
                            "interface='org.mensurix.Link',member='Changed',arg0='" +
                            item.toUtf8() + "'";
    plaindbus::ScopedError e;
    dbus_bus_add_match(connection, rule.constData(), &e.error);
    // The filter is added only if the bus took the rule. A failed add sets no error, and lack of
    // memory is its one cause, hence the fixed text below.
    if (dbus_error_is_set(&e.error) ||
        !dbus_connection_add_filter(connection, onMessage, this, nullptr)) {
        m_error = dbus_error_is_set(&e.error) ? plaindbus::text(e) : QStringLiteral("no memory");
        plaindbus::close(connection);
        return;
    }
    // Set before the thread starts, as serve() reads it. After any failure above it stays null, so
    // isConnected() is false and no thread exists.
    m_connection = connection;
    m_thread = std::thread([this] { serve(); });
}

PlainDBusAdviseClient::~PlainDBusAdviseClient()
{
    // The thread may be inside the connection, so closing has to wait for the join. After a failed
    // constructor there is neither a thread to join nor a connection to close.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_connection != nullptr)
        plaindbus::close(m_connection);
}

// Runs in the client's own thread and also ends by itself once the connection is lost, because the
// dispatch call then returns false. The thread stays joinable either way.
void PlainDBusAdviseClient::serve()
{
    // The timeout only bounds how long the destructor waits for this loop to notice.
    while (!m_stop.load() && dbus_connection_read_write_dispatch(m_connection, 50)) {
    }
}

} // namespace mnsx::bench
