// mnsx50: the converter. Start-up runs from the splash window; the program ends when
// its last window has closed, or on SIGTERM/SIGINT/SIGHUP, which close the main window
// as its frame's close command does (the options are saved).

#include "app/commandline.h"
#include "app/fontconfigload.h"
#include "app/splashform.h"
#include "app/startuptrace.h"
#include "app/terminationsignals.h"
#include "app/x11transport.h"
#include "platform/classicstyle.h"
#include "process/standardstreams.h"
#include "settings/appfolder.h"

#include <QApplication>
#include <QDBusConnection>

#include <future>
#include <optional>

int main(int argc, char* argv[])
{
    // Before anything is opened: no file, socket or X connection may take the number of a
    // standard stream that the program was started without.
    if (!mnsx::openClosedStandardStreams())
        return 1;
    if (const std::optional<int> status = mnsx::handleCommandLine(argc, argv))
        return *status;
    startupTrace("process start");
    mnsx::installTerminationSignals();
    mnsx::chooseX11Transport();
    mnsx::FontconfigLoad fontconfig;
    QApplication app(argc, argv);
    // Connecting to the session bus takes a few round trips to its daemon. They run in a
    // thread of their own beside the font database's loading and the splash window's
    // first paint: the link needs the bus only once the main window is being built.
    std::future<QDBusConnection> connecting =
        std::async(std::launch::async, [] { return QDBusConnection::sessionBus(); });
    fontconfig.wait();
    QApplication::setApplicationName(QStringLiteral("MNSX50"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("org.mensurix.MNSX50"));
    mnsx::platform::installClassicLook();
    startupTrace("QApplication");

    std::optional<QDBusConnection> bus;
    auto linkBus = [&connecting, &bus]() -> const QDBusConnection* {
        if (!bus) {
            bus = connecting.get();
            startupTrace("session bus");
        }
        return bus->isConnected() ? &*bus : nullptr;
    };
    mnsx::MNSXStartup splash;
    if (const int status = splash.Form_Load(mnsx::appFolder(), linkBus))
        return status;
    if (!linkBus())
        std::fprintf(stderr, "mnsx50: no session bus; running without a link\n");
    return QApplication::exec();
}
