#pragma once

#include <thread>

namespace mnsx {

// fontconfig reads its configuration and its font caches the first time a text is
// drawn: some milliseconds of start-up, before the splash window can paint. Nothing of
// Qt needs fontconfig while the application connects to the display server, and
// fontconfig is safe to load from another thread, so it loads in a thread of its own
// meanwhile, joined before the first window. Without a display server to connect to
// (the offscreen and minimal platforms of the tests) making the application is quicker
// than the load, and the thread would only add a wait: there fontconfig loads when Qt
// first asks for it.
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
