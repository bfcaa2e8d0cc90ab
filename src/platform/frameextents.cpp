/*
 * Asks the window manager, over Qt's own xcb connection, how wide a frame it will add to a window,
 * and polls for the answer. requestFrameExtents gets the atoms, has supports check that the
 * request is listed on the root window, sends it, then rereads the window's property until it
 * holds four numbers or AnswerWait has passed. Zero margins stand for no answer as well as for no
 * frame, so a caller cannot tell the two apart.
 */
#include "platform/frameextents.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace mnsx::platform {

namespace {

// The window manager answers between its own events; on a loaded machine that can take
// a while, but a window must not wait long to come up for a frame it may never get.
constexpr auto AnswerWait = std::chrono::milliseconds(100);
// The pause between two reads of the property: at most about 200 reads fit into AnswerWait.
constexpr auto PollInterval = std::chrono::microseconds(500);

// xcb hands out replies from malloc and leaves freeing them to the caller, hence free rather than
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Atoms are asked for together and read after, one round trip for all of them.
template <size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection,
                                      const std::array<const char*, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (size_t i = 0; i < N; ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms{};
    for (size_t i = 0; i < N; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

bool supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
              xcb_atom_t wanted)
{
    // The length is counted in 32-bit units, so up to 4096 atoms are read. A property that is not
    // set comes back with format 0 and counts as no support.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

} // namespace

QMargins requestFrameExtents(QWindow* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window)
        return {};
    xcb_connection_t* connection = x11->connection();
    // winId creates the native window if there is none yet, so the request can name a window that
    // was never shown.
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!connection || !screen || id == 0)
        return {};
    // Atoms live as long as the server: asked for once.
    static const std::array<xcb_atom_t, 3> atoms = internAtoms<3>(
        connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const auto [supported, request, extents] = atoms;
    // Without this check, a window manager that ignores the request would cost the full
    // AnswerWait.
    if (!supports(connection, screen->root, supported, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // The message goes to the root window and names the window it is about inside; with these two
    // masks it reaches the window manager, which listens there for substructure events.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    do {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        // Four 32-bit numbers make 16 bytes. They come as left, right, top, bottom, while QMargins
        // takes left, top, right, bottom: 1, 2, 24, 3 becomes QMargins(1, 24, 2, 3).
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        std::this_thread::sleep_for(PollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

} // namespace mnsx::platform
