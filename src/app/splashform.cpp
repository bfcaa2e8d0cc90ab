#include "app/splashform.h"

#include "app/centring.h"
#include "app/mensurixform.h"
#include "app/startuptrace.h"
#include "app/terminationsignals.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"

#include <QDBusConnection>
#include <QWidget>

#include <cstdio>

namespace mnsx {

namespace {
const QColor LightGrey(192, 192, 192);
// Long enough for a window system to map a window, short enough that start-up goes on
// without the splash window on a display that never shows it.
constexpr int SplashExposeWaitMs = 500;
} // namespace

MNSXStartup::MNSXStartup()
{
    platform::Form::Design window;
    window.caption = ProgramTitle;
    window.clientWidth = 3990;
    window.clientHeight = 1215;
    window.font = platform::classicFont(8.25, true);
    window.background = LightGrey;
    window.minimizeBox = false;
    m_form = std::make_unique<platform::Form>(window);
    m_form->window()->setObjectName(QStringLiteral("MNSXStartup"));

    m_label1 = std::make_unique<platform::Label>(m_form->client(), "Loading...Please Wait");
    m_label1->setGeometry({360, 360, 3255, 360});
    m_label1->setFont(platform::classicFont(13.5, true));
    m_label1->setTextColour(QColor(0, 0, 255));
    m_label1->setBackColour(LightGrey);
    m_label1->setAlignment(platform::Label::Alignment::Centre);
    m_label1->setGrowToText(true); // a wider stand-in face wraps the text, never cuts it
    m_label1->setVisible(false);
}

MNSXStartup::~MNSXStartup() = default;

int MNSXStartup::Form_Load(const std::string& appFolder, const QDBusConnection* linkBus)
{
    return Form_Load(appFolder, LinkBus([linkBus] { return linkBus; }));
}

int MNSXStartup::Form_Load(const std::string& appFolder, const LinkBus& linkBus)
{
    centreOnScreen(*m_form);
    m_form->show();
    m_label1->setVisible(true);
    // The one wait of the program: the splash window's first paint, before the main
    // window and the link exist, so that no handler of the program can run in it.
    m_form->waitUntilExposed(SplashExposeWaitMs);
    m_form->repaintNow();
    startupTrace("splash painted");
    // A close request is acted on from here on: while the catalogue loads (once the
    // load is done), in the message box of a fatal data file, and while running.
    watchTerminationSignals();

    // Asked for only now: a connection being made has had the splash window's paint.
    const QDBusConnection* bus = linkBus ? linkBus() : nullptr;
    m_main = std::make_unique<MensurixForm>(appFolder);
    startupTrace("main window built");
    if (bus)
        m_main->setLinkBus(*bus);
    if (!m_main->Form_Load()) {
        const std::string message = m_main->fatalError();
        std::fprintf(stderr, "mnsx50: %s\n", message.c_str());
        platform::messageBox(m_form->window(), message, platform::MbIconStop, ProgramTitle);
        m_main.reset();
        m_form->unload();
        return 1;
    }
    m_form->unload();
    startupTrace("splash closed");
    return 0;
}

} // namespace mnsx
