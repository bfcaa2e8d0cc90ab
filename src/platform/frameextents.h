#pragma once

#include <QMargins>

class QWindow;

namespace mnsx::platform {

// The frame the window manager will put round a window that has not been shown yet,
// asked for with _NET_REQUEST_FRAME_EXTENTS: a few round trips to the X server, bounded
// in time, and no event loop. No margins where there is no X11 window manager that
// answers such a request (another platform, a bare X server).
QMargins requestFrameExtents(QWindow* window);

} // namespace mnsx::platform
