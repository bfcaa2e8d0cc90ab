#include "convert.h"

#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "dbusscope.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <thread>

#include <unistd.h>

namespace mnsx::linkclient {

namespace {

constexpr std::array<const char*, 4> Targets = {"Category", "FromUnit", "ToUnit", "SetAmt"};
constexpr std::size_t AmountTarget = 3;
constexpr int Attempts = 10;

// The text the window writes back into a target once it has taken the value: a number
// label's whole number, the amount's full-precision rendering. Empty for a value that
// cannot be read, which the window does not take.
std::string takenForm(std::size_t target, const std::string& value)
{
    if (target == AmountTarget) {
        const std::optional<double> amount = readNumber(value);
        return amount ? renderFull(*amount) : std::string();
    }
    const std::optional<std::int16_t> number = readWholeNumber(value);
    return number ? renderWhole(*number) : std::string();
}

std::string notTaken(std::size_t target, const std::vector<std::string>& values)
{
    const std::string value = "\"" + values[target] + "\"";
    switch (target) {
    case 0:
        return "the converter has no category " + value;
    case 1:
        return "category " + values[0] + " has no unit " + value + " to convert from";
    case 2:
        return "category " + values[0] + " has no unit " + value + " to convert to";
    default:
        return "the converter did not take the amount " + value +
               ": it is beyond the range of a double";
    }
}

// Takes every message waiting in the connection's queue and keeps the places of the
// Changed signals that sender sent.
std::vector<std::uint32_t> takeChanges(DBusConnection* connection, const std::string& sender)
{
    std::vector<std::uint32_t> serials;
    while (DBusMessage* raw = dbus_connection_pop_message(connection)) {
        const libdbus::Message message(raw);
        const char* from = dbus_message_get_sender(raw);
        if (dbus_message_is_signal(raw, InterfaceName, "Changed") && from != nullptr &&
            sender == from)
            serials.push_back(dbus_message_get_serial(raw));
    }
    return serials;
}

// Whether the answers from first to last came from one converter with no change of any
// item sent between them: then every text they hold was the window's at one moment. The
// converter sends each change before it answers the next call, and numbers all it sends
// in order, so a change between two answers has a place between theirs.
bool heldStill(DBusConnection* connection, const std::vector<LinkCall>& calls, std::size_t first)
{
    const std::string& sender = calls[first].sender;
    const std::uint32_t from = calls[first].serial;
    const std::uint32_t to = calls.back().serial;
    const std::vector<std::uint32_t> changes = takeChanges(connection, sender);
    return from <= to &&
           std::all_of(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end(),
                       [&](const LinkCall& call) { return call.sender == sender; }) &&
           std::none_of(changes.begin(), changes.end(),
                        [&](std::uint32_t at) { return at > from && at < to; });
}

} // namespace

ExitStatus convert(const LinkClient& client, const std::vector<std::string>& values,
                   std::string& result)
{
    if (const ExitStatus status =
            client.addMatch(LinkClient::changedRule(), "cannot listen for the converter's changes");
        status != Ok)
        return status;
    std::array<std::string, 4> taken;
    for (std::size_t i = 0; i < Targets.size(); ++i)
        taken[i] = takenForm(i, values[i]);

    std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                            static_cast<unsigned>(std::random_device{}()));
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // A line end after the value reads as the value alone, and the window writes back
        // a taken value in its own form without it: a target still holding the poked text
        // afterwards did not take it.
        std::vector<LinkCall> calls;
        for (std::size_t i = 0; i < Targets.size(); ++i)
            calls.push_back({"Poke", {Targets[i], values[i] + "\n"}, {}, {}, 0});
        const std::size_t firstRead = calls.size();
        for (const char* target : Targets)
            calls.push_back({"Request", {target}, {}, {}, 0});
        calls.push_back({"Request", {"ToAmt"}, {}, {}, 0});
        if (const ExitStatus status = client.callAll(calls); status != Ok)
            return status;

        if (heldStill(client.connection(), calls, firstRead)) {
            bool ours = true;
            for (std::size_t i = 0; i < Targets.size(); ++i) {
                const std::string& now = calls[firstRead + i].text;
                if (now == calls[i].arguments[1]) {
                    complain(notTaken(i, values));
                    return BusError;
                }
                ours = ours && now == taken[i];
            }
            if (ours) {
                result = calls.back().text;
                return Ok;
            }
        }
        // Another client drove the window meanwhile: wait a moment, longer each time and
        // by chance, so that clients that met do not meet again.
        const int most = 1 << std::min(attempt + 1, 6);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(1, most)(random)));
    }
    complain("another program kept driving the converter: no result was read while it held "
             "category " +
             values[0] + ", units " + values[1] + " and " + values[2] + " and the amount " +
             values[3] + " (" + std::to_string(Attempts) + " attempts)");
    return BusError;
}

} // namespace mnsx::linkclient
