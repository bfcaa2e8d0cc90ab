#pragma once

namespace mnsx {

// The window is small and repainted a few controls at a time. Sent over the X
// connection, such a repaint is done when it is written; through a shared memory
// segment the next paint waits for the server to let go of the segment, which made a
// key press, a category change and start-up slower on X. So the program turns shared
// memory off (QT_XCB_NO_MITSHM=1) unless the user chose. Qt turns it off whenever the
// variable is set, whatever its value, so a user's QT_XCB_NO_MITSHM=0 is taken off the
// environment, and shared memory stays on. Call before the application is made.
void chooseX11Transport();

} // namespace mnsx
