#pragma once

#include "linknames.h"

#include <cstdint>
#include <string>
#include <vector>

struct DBusConnection;

namespace mnsx::linkclient {

// The tool's exit statuses; scripts tell the cases apart by them.
enum ExitStatus : int {
    Ok = 0,
    UsageError = 1,
    NotRunning = 2,
    UnknownItem = 3,
    // Any other D-Bus error, no session bus, or a conversion that the converter did not
    // take or that did not hold still long enough for its result to be read.
    BusError = 4,
    // Standard output or error could not be written; also when a closed standard stream
    // cannot be replaced by /dev/null at start.
    OutputError = 5,
};

// Reports a failure on standard error as "mnsx-link: ...".
void complain(const std::string& message);

// One call of the link's, and once answered, its answer.
struct LinkCall {
    std::string method;                 // "Request" or "Poke"
    std::vector<std::string> arguments; // the item first
    std::string text;                   // a Request's answer
    // Who answered, and the answer's place among the messages that sender has sent:
    // a sender numbers its messages in the order it sends them.
    std::string sender;
    std::uint32_t serial = 0;
};

// The converter's link as seen from the session bus, through a private libdbus
// connection used from this thread alone. Every failure is explained on standard error
// once, here, and comes back as the exit status to end with. Texts are UTF-8.
class LinkClient {
public:
    LinkClient();
    ~LinkClient();
    LinkClient(const LinkClient&) = delete;
    LinkClient& operator=(const LinkClient&) = delete;

    // Connects to the session bus; Ok, or BusError with the reason printed.
    ExitStatus connect();

    ExitStatus request(const std::string& item, std::string& text) const;
    ExitStatus poke(const std::string& item, const std::string& text) const;
    // Sends every call at once, then waits for the answers. The converter handles its
    // calls one at a time in the order they came, so they run in this order with no
    // round trip between them. The first failure is explained and ends the wait.
    ExitStatus callAll(std::vector<LinkCall>& calls) const;

    // Asks the bus for the messages that rule matches (BusError when it refuses, with
    // what in the complaint).
    ExitStatus addMatch(const std::string& rule, const char* what) const;
    // The rule for every Changed signal of the converter's.
    static std::string changedRule();

    DBusConnection* connection() const { return m_connection; }

private:
    DBusConnection* m_connection = nullptr;
};

} // namespace mnsx::linkclient
