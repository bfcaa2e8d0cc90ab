#pragma once

#include "linkclient.h"

#include <dbus/dbus.h>

#include <string>

namespace mnsx::linkclient {

// An advise link on one item: prints each new text of the item on its own line until
// SIGINT or SIGTERM (status Ok), until the converter goes away (status NotRunning) or
// until a line cannot be written (status OutputError).
class Advise {
public:
    Advise(LinkClient& client, std::string item);

    ExitStatus run();

private:
    static DBusHandlerResult filter(DBusConnection*, DBusMessage* message, void* self);
    void changed(DBusMessage* message);
    void ownerChanged(DBusMessage* message);

    LinkClient& m_client;
    std::string m_item;
    bool m_converterClosed = false;
    bool m_outputFailed = false;
};

} // namespace mnsx::linkclient
