#pragma once

#include <dbus/dbus.h>

#include <array>
#include <cstddef>

namespace mnsx::linkclient {

// The message's first N arguments, when they are all strings.
template <std::size_t N> bool readStrings(DBusMessage* message, std::array<const char*, N>& out)
{
    DBusMessageIter read;
    if (!dbus_message_iter_init(message, &read))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if ((i > 0 && !dbus_message_iter_next(&read)) ||
            dbus_message_iter_get_arg_type(&read) != DBUS_TYPE_STRING)
            return false;
        dbus_message_iter_get_basic(&read, &out[i]);
    }
    return true;
}

} // namespace mnsx::linkclient
