#pragma once

// A call that may hang or run away, made in a child process of its own: the test
// then fails in time instead of hanging, and the child's memory is capped so that a
// read without end is stopped long before it troubles the machine.

#include <csignal>
#include <ctime>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space at start, so a cap on it would
// stop every allocation; under it the sanitizer's own limit on a single allocation
// stops a runaway read instead.
#if defined(__SANITIZE_ADDRESS__)
#define MNSX_FORKED_CALL_NO_MEMORY_CAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MNSX_FORKED_CALL_NO_MEMORY_CAP 1
#endif
#endif

namespace mnsx::test {

// Whether inChild can cap the child's memory in this build.
#ifndef MNSX_FORKED_CALL_NO_MEMORY_CAP
inline constexpr bool childMemoryCapped = true;
#else
inline constexpr bool childMemoryCapped = false;
#endif

struct ForkedResult {
    bool finished = false; // exited on its own within the time
    int exitStatus = -1;   // 0 when the call returned; else how the child ended
    std::string output;    // what the call returned
};

inline ForkedResult inChild(const std::function<std::string()>& call, int timeoutMs = 10000,
                            rlim_t memoryLimit = rlim_t(2) << 30)
{
    ForkedResult result;
    int channel[2];
    if (::pipe(channel) != 0) {
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
#ifndef MNSX_FORKED_CALL_NO_MEMORY_CAP
        const rlimit limit{memoryLimit, memoryLimit};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)memoryLimit;
#endif
        const std::string output = call();
        std::size_t done = 0;
        while (done < output.size()) {
            const ssize_t put = ::write(channel[1], output.data() + done, output.size() - done);
            if (put <= 0) {
                ::_exit(3);
            }
            done += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    bool open = true;
    while (open) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsedMs =
            (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
        const long left = timeoutMs - elapsedMs;
        if (left <= 0) {
            break;
        }
        pollfd watch{channel[0], POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::read(channel[0], chunk, sizeof chunk);
        if (got <= 0) {
            open = false;
        } else {
            result.output.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(channel[0]);
    if (open) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.finished = !open && WIFEXITED(status);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace mnsx::test
