/*
 * Answers the desktop's search calls over D-Bus and opens the converter's window at a chosen
 * result. libdbus passes a message to dispatch, handle picks the interface by object path, and the
 * reply builders return a new message that handle sends and releases; a null reply leaves the call
 * to libdbus. After a successful activating call, openWindow sends its own calls without waiting:
 * send counts them in m_outstanding and answered counts them down. There is no locking, so the
 * connection has to be dispatched on one thread.
 */
#include "busservice.h"

#include "dbusscope.h"
#include "interfaces.h"
#include "linknames.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace mnsx::searchprovider {

namespace {

using libdbus::Message;

constexpr const char* SearchProviderInterface = "org.gnome.Shell.SearchProvider2";
constexpr const char* RunnerInterface = "org.kde.krunner1";
constexpr const char* IntrospectableInterface = "org.freedesktop.DBus.Introspectable";
constexpr const char* IconName = "org.mensurix.MNSX50";
// KRunner's match types: a conversion asked for, and one offered for a lone unit.
constexpr dbus_int32_t ExactMatch = 100;
constexpr dbus_int32_t PossibleMatch = 20;

// A fragment without a node element of its own: introspect inserts it into an object's XML or
// wraps it in a document built for a parent path.
constexpr const char* IntrospectableXml =
    "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "    <method name=\"Introspect\">\n"
    "      <arg type=\"s\" name=\"xml_data\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n";

// The libdbus getters return nullptr for a header field that is absent, which strcmp must not be
// given.
bool isMember(const char* member, const char* wanted)
{
    return member != nullptr && std::strcmp(member, wanted) == 0;
}

// The strings of an "as" argument; they live as long as the message.
bool readStrings(DBusMessageIter* argument, std::vector<std::string_view>& strings)
{
    // The element type is known even for an empty array, so an empty "as" succeeds and adds no
    // strings, while an array of another type is refused before recursing.
    if (dbus_message_iter_get_arg_type(argument) != DBUS_TYPE_ARRAY ||
        dbus_message_iter_get_element_type(argument) != DBUS_TYPE_STRING)
        return false;
    DBusMessageIter items;
    dbus_message_iter_recurse(argument, &items);
    while (dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&items, &text);
        strings.emplace_back(text);
        dbus_message_iter_next(&items);
    }
    return true;
}

// Gives nullptr for an argument that is missing or not a string. The text belongs to the message
// and must not outlive it.
const char* readString(DBusMessageIter* argument)
{
    if (dbus_message_iter_get_arg_type(argument) != DBUS_TYPE_STRING)
        return nullptr;
    const char* text = nullptr;
    dbus_message_iter_get_basic(argument, &text);
    return text;
}

// Every append below can fail only for want of memory; the reply is then dropped.
struct Writer {
    // Each append tests this first, so after one failure the later ones do nothing and no iterator
    // is used whose container did not open.
    bool ok = true;
    void string(DBusMessageIter* into, const std::string& text)
    {
        // libdbus wants the address of the char pointer, not the pointer itself, and copies the
        // text into the message.
        const char* value = text.c_str();
        ok = ok && dbus_message_iter_append_basic(into, DBUS_TYPE_STRING, &value);
    }
    // The signature describes what the container holds: the element type for an array, the value's
    // type for a variant, and nullptr for a struct or dictionary entry.
    void open(DBusMessageIter* into, int type, const char* signature, DBusMessageIter* inner)
    {
        ok = ok && dbus_message_iter_open_container(into, type, signature, inner);
    }
    void close(DBusMessageIter* into, DBusMessageIter* inner)
    {
        ok = ok && dbus_message_iter_close_container(into, inner);
    }
    // One {sv} entry whose value is a string.
    void entry(DBusMessageIter* dictionary, const std::string& key, const std::string& value)
    {
        DBusMessageIter pair;
        DBusMessageIter variant;
        open(dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, &pair);
        string(&pair, key);
        open(&pair, DBUS_TYPE_VARIANT, "s", &variant);
        string(&variant, value);
        // Containers close from the inside out: the variant before the entry around it.
        close(&pair, &variant);
        close(dictionary, &pair);
    }
};

// A reply of one array, its elements of the given signature written by fill(writer,
// array); nullptr when memory ran out on the way.
template <class Fill>
DBusMessage* arrayReply(DBusMessage* call, const char* elementSignature, Fill fill)
{
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (reply == nullptr)
        return nullptr;
    DBusMessageIter out;
    DBusMessageIter array;
    Writer w;
    dbus_message_iter_init_append(reply, &out);
    w.open(&out, DBUS_TYPE_ARRAY, elementSignature, &array);
    // This runs even when the array did not open; fill must therefore append only through w or
    // behind a test of w.ok.
    fill(w, &array);
    w.close(&out, &array);
    if (!w.ok) {
        dbus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

DBusMessage* stringsReply(DBusMessage* call, const std::vector<std::string>& strings)
{
    return arrayReply(call, "s", [&](Writer& w, DBusMessageIter* array) {
        for (const std::string& text : strings)
            w.string(array, text);
    });
}

// An error reply is not a METHOD_RETURN, so handle sends it but opens no window.
DBusMessage* invalidArguments(DBusMessage* call)
{
    return dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, "unexpected arguments");
}

} // namespace

// The clock starts at construction, so a service that is never called still gets a full idle
// period before it ends.
BusService::BusService(DBusConnection* connection, SearchProvider& provider)
    : m_connection(connection), m_provider(provider), m_lastCall(std::chrono::steady_clock::now())
{
}

// False means that memory ran out. The registration keeps the bare this pointer, so the object
// must stay at its address for as long as the connection may dispatch to it.
bool BusService::registerObjects()
{
    // One handler for the whole tree, so that the objects' parents introspect too.
    static const DBusObjectPathVTable VTable = {
        nullptr, &BusService::dispatch, nullptr, nullptr, nullptr, nullptr};
    return dbus_connection_register_fallback(m_connection, "/", &VTable, this);
}

DBusHandlerResult BusService::dispatch(DBusConnection*, DBusMessage* message, void* self)
{
    return static_cast<BusService*>(self)->handle(message);
}

DBusHandlerResult BusService::handle(DBusMessage* message)
{
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // Any method call restarts the idle period, even one that is refused or left unhandled below.
    m_lastCall = std::chrono::steady_clock::now();
    m_provider.refresh();
    const char* path = dbus_message_get_path(message);
    const char* interface = dbus_message_get_interface(message);
    const char* member = dbus_message_get_member(message);
    // D-Bus lets a caller leave out the interface; path and member then decide alone.
    // GetResultMetas without an interface still reaches searchProviderCall when sent to
    // SearchProviderPath.
    auto is = [interface](const char* wanted) {
        return interface == nullptr || std::strcmp(interface, wanted) == 0;
    };
    DBusMessage* reply = nullptr;
    if (is(IntrospectableInterface) && isMember(member, "Introspect")) {
        reply = introspect(message);
    } else if (path != nullptr && std::strcmp(path, SearchProviderPath) == 0 &&
               is(SearchProviderInterface)) {
        reply = searchProviderCall(message, member);
    } else if (path != nullptr && std::strcmp(path, RunnerPath) == 0 && is(RunnerInterface)) {
        reply = runnerCall(message, member);
    }
    // Both an unknown member and a failed allocation end here, and libdbus answers the caller with
    // an error of its own.
    if (reply == nullptr)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // The member name is enough here: a METHOD_RETURN exists only if the right object took the
    // call and its signature matched, so the arguments can be read below without further checks.
    const bool opens = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
                       (isMember(member, "ActivateResult") || isMember(member, "Run") ||
                        isMember(member, "LaunchSearch"));
    // The reply is built even when the caller wants none, because its type decides whether the
    // window opens. Sending only queues it, and the queue holds its own reference, so ours can be
    // dropped at once.
    if (!dbus_message_get_no_reply(message))
        dbus_connection_send(m_connection, reply, nullptr);
    dbus_message_unref(reply);
    // The caller has its answer before the window is asked for anything.
    if (opens) {
        DBusMessageIter arguments;
        dbus_message_iter_init(message, &arguments);
        // ActivateResult and Run carry the result's id as their first argument. LaunchSearch
        // starts with the search terms instead, so it passes an empty id, which openWindow takes
        // as a plain start.
        const char* id = isMember(member, "LaunchSearch") ? nullptr : readString(&arguments);
        openWindow(id != nullptr ? id : std::string_view());
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

DBusMessage* BusService::searchProviderCall(DBusMessage* message, const char* member)
{
    DBusMessageIter arguments;
    const bool any = dbus_message_iter_init(message, &arguments);
    std::vector<std::string_view> strings;
    if (isMember(member, "GetInitialResultSet") || isMember(member, "GetSubsearchResultSet")) {
        // Each set is worked out from the terms alone: the previous results add nothing.
        if (!dbus_message_has_signature(message, member[3] == 'I' ? "as" : "asas"))
            return invalidArguments(message);
        // The fourth letter tells the two members apart: 'I' in GetInitialResultSet, 'S' in
        // GetSubsearchResultSet. The latter's first array holds the previous results and is
        // stepped over to reach the terms.
        if (member[3] == 'S')
            dbus_message_iter_next(&arguments);
        readStrings(&arguments, strings);
        return stringsReply(message, m_provider.results(strings));
    }
    if (isMember(member, "GetResultMetas")) {
        if (!any || !dbus_message_has_signature(message, "as") || !readStrings(&arguments, strings))
            return invalidArguments(message);
        return arrayReply(message, "a{sv}", [&](Writer& w, DBusMessageIter* metas) {
            for (const std::string_view id : strings) {
                // An id without a meta is left out, so the reply may hold fewer dictionaries than
                // ids were asked for.
                const std::optional<ResultMeta> meta = m_provider.meta(id);
                if (!meta)
                    continue;
                DBusMessageIter keys;
                // The outer array was opened with "a{sv}" as its element; this opens one such
                // element, whose own elements are "{sv}".
                w.open(metas, DBUS_TYPE_ARRAY, "{sv}", &keys);
                w.entry(&keys, "id", meta->id);
                w.entry(&keys, "name", meta->name);
                w.entry(&keys, "description", meta->description);
                w.entry(&keys, "clipboardText", meta->clipboardText);
                w.close(metas, &keys);
            }
        });
    }
    // Only checked and acknowledged here, like LaunchSearch and the runner's Run: handle opens the
    // window after the reply is sent.
    if (isMember(member, "ActivateResult"))
        return dbus_message_has_signature(message, "sasu") ? dbus_message_new_method_return(message)
                                                           : invalidArguments(message);
    if (isMember(member, "LaunchSearch"))
        return dbus_message_has_signature(message, "asu") ? dbus_message_new_method_return(message)
                                                          : invalidArguments(message);
    return nullptr;
}

DBusMessage* BusService::runnerCall(DBusMessage* message, const char* member)
{
    if (isMember(member, "Actions") || isMember(member, "Teardown")) {
        if (!dbus_message_has_signature(message, ""))
            return invalidArguments(message);
        if (isMember(member, "Teardown"))
            return dbus_message_new_method_return(message);
        // An empty array, typed all the same, tells KRunner that the matches have no extra
        // actions.
        return arrayReply(message, "(sss)", [](Writer&, DBusMessageIter*) {});
    }
    if (isMember(member, "Run"))
        return dbus_message_has_signature(message, "ss") ? dbus_message_new_method_return(message)
                                                         : invalidArguments(message);
    if (!isMember(member, "Match"))
        return nullptr;
    if (!dbus_message_has_signature(message, "s"))
        return invalidArguments(message);
    // The signature check guarantees a string, so readString cannot return nullptr, from which a
    // string_view must not be built.
    DBusMessageIter arguments;
    dbus_message_iter_init(message, &arguments);
    // KRunner hands over the whole line; the shell's terms are its words.
    const std::string_view query = readString(&arguments);
    std::vector<std::string_view> terms;
    // Splits at blanks and drops empty pieces. For "70  kg" with two blanks, "70" is taken, the
    // search from 3 finds a blank at once and adds nothing, and from 4 no blank is left, so min()
    // turns npos into the size 6 and "kg" is taken.
    for (std::size_t at = 0; at < query.size();) {
        const std::size_t blank = std::min(query.find(' ', at), query.size());
        if (blank > at)
            terms.push_back(query.substr(at, blank - at));
        at = blank + 1;
    }
    const std::vector<std::string> ids = m_provider.results(terms);
    return arrayReply(message, "(sssida{sv})", [&](Writer& w, DBusMessageIter* matches) {
        // The first match written gets 1.0 and ExactMatch, the next ones 0.9, 0.8 and so on with
        // PossibleMatch. A skipped id does not lower the value. Comparing with 1.0 is exact
        // because the first match sees the untouched initial value.
        double relevance = 1.0;
        for (const std::string& id : ids) {
            const std::optional<ResultMeta> meta = m_provider.meta(id);
            if (!meta)
                continue;
            DBusMessageIter match;
            DBusMessageIter properties;
            w.open(matches, DBUS_TYPE_STRUCT, nullptr, &match);
            // The fields must follow the order of (sssida{sv}): id, name, icon, type, relevance,
            // properties.
            w.string(&match, meta->id);
            w.string(&match, meta->name);
            w.string(&match, IconName);
            const dbus_int32_t type = relevance == 1.0 ? ExactMatch : PossibleMatch;
            w.ok = w.ok && dbus_message_iter_append_basic(&match, DBUS_TYPE_INT32, &type);
            w.ok = w.ok && dbus_message_iter_append_basic(&match, DBUS_TYPE_DOUBLE, &relevance);
            w.open(&match, DBUS_TYPE_ARRAY, "{sv}", &properties);
            w.entry(&properties, "subtext", meta->description);
            w.close(&match, &properties);
            w.close(matches, &match);
            relevance -= 0.1;
        }
    });
}

DBusMessage* BusService::introspect(DBusMessage* message) const
{
    const char* path = dbus_message_get_path(message);
    const std::string at = path != nullptr ? path : "/";
    std::string xml;
    if (at == SearchProviderPath || at == RunnerPath) {
        xml = at == SearchProviderPath ? SearchProviderXml : RunnerXml;
        // Both XML texts need a closing node tag: without one rfind gives npos and insert throws.
        xml.insert(xml.rfind("</node>"), IntrospectableXml);
    } else {
        // The objects' parents list the way down to them.
        std::string child;
        for (const std::string object : {SearchProviderPath, RunnerPath}) {
            // The trailing slash makes only whole path elements match. At "/" both objects yield
            // "org", and the comparison with child lists it once; at "/org/mensurix/MNSX50" they
            // yield SearchProvider and Runner, and both are listed. A path leading to neither gets
            // a node without children.
            const std::string prefix = at == "/" ? "/" : at + "/";
            if (object.starts_with(prefix)) {
                const std::string rest = object.substr(prefix.size());
                const std::string name = rest.substr(0, rest.find('/'));
                if (name != child)
                    xml += "  <node name=\"" + name + "\"/>\n";
                child = name;
            }
        }
        xml = "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n" +
              std::string(IntrospectableXml) + xml + "</node>\n";
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    const char* text = xml.c_str();
    if (reply != nullptr &&
        !dbus_message_append_args(reply, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
        dbus_message_unref(reply);
        reply = nullptr;
    }
    return reply;
}

void BusService::openWindow(std::string_view id)
{
    if (id.empty()) {
        // LaunchSearch: the window, as it starts.
        const Message start(dbus_message_new_method_call(
            DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "StartServiceByName"));
        // Appending takes the address of each value, so the constants need local variables.
        const char* name = linkclient::ServiceName;
        const dbus_uint32_t flags = 0;
        if (start && dbus_message_append_args(start.get(), DBUS_TYPE_STRING, &name,
                                              DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID))
            send(start.get());
        return;
    }
    // An id the provider has no pokes for sends nothing, so the window is not started either.
    const std::optional<WindowPokes> pokes = m_provider.pokes(id);
    if (!pokes)
        return;
    // Sent one after another on one connection, they reach the window in this order,
    // and the bus holds them for it while it starts.
    for (const auto& [item, text] : *pokes) {
        const Message poke(dbus_message_new_method_call(
            linkclient::ServiceName, linkclient::ObjectPath, linkclient::InterfaceName, "Poke"));
        const char* itemText = item.c_str();
        const char* value = text.c_str();
        if (poke && dbus_message_append_args(poke.get(), DBUS_TYPE_STRING, &itemText,
                                             DBUS_TYPE_STRING, &value, DBUS_TYPE_INVALID))
            send(poke.get());
    }
}

void BusService::send(DBusMessage* call)
{
    // Sending can succeed and still leave this null, which happens when the connection is already
    // closed.
    DBusPendingCall* pending = nullptr;
    if (!dbus_connection_send_with_reply(m_connection, call, &pending, DBUS_TIMEOUT_USE_DEFAULT) ||
        pending == nullptr)
        return;
    // Counted only when answered is sure to be called, or the count would not come back to 0 and
    // would delay the service's end. A timeout counts as an answer too, since libdbus then
    // delivers an error reply.
    if (dbus_pending_call_set_notify(pending, &BusService::answered, this, nullptr))
        ++m_outstanding;
    // The connection keeps its own reference until the reply or the timeout.
    dbus_pending_call_unref(pending);
}

void BusService::answered(DBusPendingCall* pending, void* self)
{
    auto* service = static_cast<BusService*>(self);
    --service->m_outstanding;
    const Message reply(dbus_pending_call_steal_reply(pending));
    if (reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR) {
        const char* said = nullptr;
        // An error without a text leaves said null, and an empty string is printed for it. The
        // text belongs to the reply, so it is printed while reply still exists.
        dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &said, DBUS_TYPE_INVALID);
        std::fprintf(stderr, "mnsx-search-provider: the window did not answer: %s: %s\n",
                     dbus_message_get_error_name(reply.get()), said != nullptr ? said : "");
    }
}

} // namespace mnsx::searchprovider
