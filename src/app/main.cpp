// mnsx50: the converter. Start-up runs from the splash window; the program ends when
// its last window has closed, or on SIGTERM/SIGINT, which close the main window as
// its frame's close command does (the options are saved).

#include "app/splashform.h"
#include "app/startuptrace.h"
#include "app/terminationsignals.h"
#include "platform/fonts.h"
#include "settings/appfolder.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    startupTrace("process start");
    mnsx::installTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setApplicationName(QStringLiteral("MNSX50"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("mnsx50"));
    mnsx::platform::registerFontSubstitutes();
    startupTrace("QApplication");

    const QDBusConnection bus = QDBusConnection::sessionBus();
    mnsx::MNSXStartup splash;
    if (const int status = splash.Form_Load(mnsx::appFolder(), bus.isConnected() ? &bus : nullptr))
        return status;
    if (!bus.isConnected())
        std::fprintf(stderr, "mnsx50: no session bus; running without a link\n");
    mnsx::watchTerminationSignals();
    return QApplication::exec();
}
