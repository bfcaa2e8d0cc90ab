#include "app/terminationsignals.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace mnsx {

namespace {
int g_signalPipe[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;

void requestClose()
{
    const char byte = 1;
    // Never waits: a full pipe already holds a request to close. Only
    // async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno; // the interrupted code may be about to read it
    requestClose();
    errno = savedErrno;
}

void closeWindows()
{
    char bytes[64];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // A modal window first, alone: the window beneath closes once the loop that the
    // modal window runs has returned, so that nothing is destroyed under the handler
    // that opened it. The request is made again for that window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal->close())
            requestClose();
        return;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            window->close();
    }
}

void handle(int number, const struct sigaction& action)
{
    sigaction(number, &action, nullptr);
}
} // namespace

void installTerminationSignals()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    handle(SIGPIPE, ignore);
    handle(SIGXFSZ, ignore);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    handle(SIGTERM, action);
    handle(SIGINT, action);
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        handle(SIGHUP, action);
}

void watchTerminationSignals()
{
    if (g_signalPipe[0] < 0 || g_notifier)
        return;
    g_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, closeWindows);
}

} // namespace mnsx
