#pragma once

#include <ctime>

namespace mnsx::bench {

// Seconds on CLOCK_MONOTONIC, the clock of mnsx50's start-up trace lines, so that
// times taken here and in the child compare directly.
inline double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace mnsx::bench
