/*
 * Turns an environment variable into the service's idle time, with a default for unusable text.
 */
#include "idletime.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace mnsx::searchprovider {

std::chrono::seconds idleTime()
{
    const char* set = std::getenv(IdleVariable);
    int seconds = 0;
    if (set != nullptr) {
        const char* end = set + std::strlen(set);
        const auto [stop, error] = std::from_chars(set, end, seconds);
        // The number must use up the whole text: "90s" stops before end and gives 60.
        if (error != std::errc() || stop != end || seconds < 1 || seconds > 3600)
            seconds = 0;
    }
    return std::chrono::seconds(seconds > 0 ? seconds : DefaultIdleSeconds);
}

} // namespace mnsx::searchprovider
