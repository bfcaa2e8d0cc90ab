#pragma once

#include <chrono>

namespace mnsx::searchprovider {

// Desktop search providers end after a minute without a call and are started again on
// demand. The environment variable sets another time, in whole seconds from 1 to 3600,
// so that tests need not wait a minute; any other value leaves the minute.
inline constexpr int DefaultIdleSeconds = 60;
inline constexpr const char* IdleVariable = "MNSX_SEARCH_PROVIDER_IDLE_SECONDS";

std::chrono::seconds idleTime();

} // namespace mnsx::searchprovider
