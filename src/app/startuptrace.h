#pragma once

// Timestamps of the start-up steps, compiled in only for the start-up benchmark.
#ifdef MNSX_STARTUP_TIMESTAMPS
#include <cstdio>
#include <ctime>
inline void startupTrace(const char* step)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "mnsx-trace %lld.%09ld %s\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec, step);
}
#else
inline void startupTrace(const char*) {}
#endif
