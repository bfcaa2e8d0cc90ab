#include "process/standardstreams.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace mnsx {

bool openClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The descriptors below fd are open by now, so the open takes fd itself.
        const int opened = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (opened < 0)
            return false;
        if (opened != fd) {
            const bool moved = ::dup2(opened, fd) == fd;
            ::close(opened);
            if (!moved)
                return false;
        }
    }
    return true;
}

bool outputWritten(std::FILE* stream, const char* program, const char* what)
{
    // The write that failed set errno, and a failing flush sets it anew; a flush after an
    // earlier failure succeeds, and leaves it be.
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && std::ferror(stream) == 0)
        return true;
    const int reason = errno;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program, what,
                 reason != 0 ? std::strerror(reason) : "a write failed");
    return false;
}

bool inputFailed(std::FILE* stream, const char* program, const char* what)
{
    if (std::ferror(stream) == 0)
        return false;
    std::fprintf(stderr, "%s: cannot read %s: %s\n", program, what, std::strerror(errno));
    return true;
}

} // namespace mnsx
