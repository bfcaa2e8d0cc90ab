#include "app/fontconfigload.h"

#include <QByteArray>

#include <fontconfig/fontconfig.h>

namespace mnsx {

namespace {

bool connectsToDisplayServer()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

} // namespace

FontconfigLoad::FontconfigLoad()
{
    // A failure to load is fontconfig's own to report when Qt asks for fonts.
    if (connectsToDisplayServer())
        m_thread = std::thread([] { (void)FcInit(); });
}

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
