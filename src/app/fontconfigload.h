#pragma once

#include <thread>

namespace mnsx {

// fontconfig reads its configuration and its font caches the first time a text is
// drawn: some milliseconds of start-up, before the splash window can paint. Nothing of
// Qt needs fontconfig while the application is being made, and fontconfig is safe to
// load from another thread, so it loads in a thread of its own meanwhile; the
// application is made in the meantime, and the thread is joined before the first window.
class FontconfigLoad {
public:
    FontconfigLoad();
    ~FontconfigLoad();
    FontconfigLoad(const FontconfigLoad&) = delete;
    FontconfigLoad& operator=(const FontconfigLoad&) = delete;

    // Waits until fontconfig is loaded; once only, and on destruction if not before.
    void wait();

private:
    std::thread m_thread;
};

} // namespace mnsx
