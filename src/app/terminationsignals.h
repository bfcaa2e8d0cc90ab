#pragma once

namespace mnsx {

// SIGTERM, SIGINT and SIGHUP are taken as the main window's close command: any modal
// window is closed, then the main window, so the options are saved and the program
// ends with status 0. In the message box of a fatal data file the box closes and the
// program ends with that error's status. A SIGHUP that the program was started with
// ignored (nohup) stays ignored.
// SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or beyond the file-size
// limit fails, and the writer handles the failure as any other.
//
// Install first thing, before the QApplication exists; watch once the first window
// is on the screen and before anything is read. A signal that arrives in between is
// acted on as soon as the event loop runs.
void installTerminationSignals();
void watchTerminationSignals();

} // namespace mnsx
