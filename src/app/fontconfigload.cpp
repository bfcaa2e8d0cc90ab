#include "app/fontconfigload.h"

#include <fontconfig/fontconfig.h>

namespace mnsx {

// A failure to load is fontconfig's own to report when Qt asks for fonts.
FontconfigLoad::FontconfigLoad() : m_thread([] { (void)FcInit(); }) {}

FontconfigLoad::~FontconfigLoad()
{
    wait();
}

void FontconfigLoad::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace mnsx
