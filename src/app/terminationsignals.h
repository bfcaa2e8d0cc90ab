#pragma once

namespace mnsx {

// SIGTERM and SIGINT are taken as the main window's close command: any modal window
// is closed, then the main window, so the options are saved and the program ends with
// status 0. Install before the QApplication exists; watch once the event loop is about
// to run. A signal that arrives in between is acted on as soon as it runs.
void installTerminationSignals();
void watchTerminationSignals();

} // namespace mnsx
