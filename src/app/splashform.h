#pragma once

#include "platform/form.h"
#include "platform/label.h"

#include <functional>
#include <memory>
#include <string>

class QDBusConnection;

namespace mnsx {

class MensurixForm;

// The window that opens first: "Loading...Please Wait" on light grey, on the screen
// while the main window is built and filled behind it.
class MNSXStartup {
public:
    MNSXStartup();
    ~MNSXStartup();

    // Runs the whole start-up. Returns 0 when the main window is up, or the exit status
    // after a fatal catalogue error, which has been shown and written to standard error.
    int Form_Load(const std::string& appFolder, const QDBusConnection* linkBus);
    // The same, with the link's bus asked for only once the splash window is painted, so
    // that a connection still being made holds back nothing the user sees. A null
    // result runs without a link.
    using LinkBus = std::function<const QDBusConnection*()>;
    int Form_Load(const std::string& appFolder, const LinkBus& linkBus);

    MensurixForm* mainForm() const { return m_main.get(); }
    platform::Form& form() { return *m_form; }
    platform::Label& label1() { return *m_label1; }

private:
    std::unique_ptr<platform::Form> m_form;
    std::unique_ptr<platform::Label> m_label1;
    std::unique_ptr<MensurixForm> m_main;
};

} // namespace mnsx
