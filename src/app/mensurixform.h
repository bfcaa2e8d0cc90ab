#pragma once

// The main window. Every event that changes what is to be converted ends in
// UpdateConversion: a category click (CVButton_Click) refills the unit lists and
// selects units 1 and 2 through the list handlers (From_Click, Too_Click); typing,
// pasting and link pokes write the amount box, whose FromAmt_Change accepts the text;
// the option toggles re-render. UpdateConversion writes the unit-name labels, asks
// the conversion core for the result text, writes ToAmt and repaints.
// Writes by the program raise the same handlers as the user's actions; LinkEcho and
// AmountBusy keep those re-entries harmless.

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogue.h"
#include "conversion/conversion.h"
#include "mnsx/version.h"
#include "platform/buttonarray.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/linksource.h"
#include "platform/listbox.h"
#include "platform/menuitem.h"
#include "platform/textbox.h"

#include <cstdint>
#include <memory>
#include <string>

class QDBusConnection;

namespace mnsx {

class WindowView;
class WindowActions;

inline constexpr const char* ProgramTitle = "Mensurix " MNSX_VERSION;

class MensurixForm final : private ButtonColumnHost {
    struct Controls;

public:
    // appFolder: where MNSX.DAT and MNSX.INI live, ending in "/".
    explicit MensurixForm(std::string appFolder);
    ~MensurixForm() override;

    // The load handler; false after a fatal catalogue error, whose text is in
    // fatalError() (the window has not been shown then).
    bool Form_Load();
    const std::string& fatalError() const { return m_fatalError; }

    // The bus the link is served on; without one the program runs without a link.
    void setLinkBus(const QDBusConnection& bus);

    // Handlers, named as the window's design names them.
    void Form_Resize();
    void Form_Unload();
    void Form_KeyDown(int keyCode, int shift);
    void CVButton_Click(int index);
    void From_Click();
    void Too_Click();
    void FromAmt_Change();
    void FromAmt_GotFocus();
    void MCopy_Click();
    void MPaste_Click();
    void MFindUnit_Click();
    void MAutoRounding_Click();
    void MNeverRound_Click();
    void About_Click();
    void WhatsNew_Click();
    void Category_Change();
    void FromUnit_Change();
    void ToUnit_Change();
    void SetAmt_Change();
    void UpdateConversion();

    // What tests, benchmarks and fuzzers read of the window and do to it: the
    // window's own state stays behind these (app/windowview.h).
    WindowView view() const;
    WindowActions act();

private:
    friend class WindowView;
    friend class WindowActions;

    // Controls and state, open to the handlers' own files.
    struct Controls {
        std::unique_ptr<platform::Label> FromLabel, ToLabel, ToAmt, Label2, Label1;
        std::unique_ptr<platform::TextBox> FromAmt;
        std::unique_ptr<platform::ListBox> From, Too;
        std::unique_ptr<platform::ButtonArray> CVButton;
        std::unique_ptr<platform::Label> Category, FromUnit, SetAmt, ToUnit, CatLabel;
    };
    struct Menus {
        std::unique_ptr<platform::MenuItem> MCopy, MPaste, MFindUnit, MAutoRounding, MNeverRound;
        std::unique_ptr<platform::MenuItem> About, WhatsNew;
    };

    std::int16_t CurrentCategory = 0;
    std::int16_t FromIndex = 0;
    std::int16_t ToIndex = 0;
    bool LinkEcho = false;
    std::string LineBreak;
    ConversionResults results;

    void createControls();
    void createMenus();
    void setTabOrder();
    void bindHandlers();
    void addLinkItems();
    void startLink();
    // Widens the window when the category buttons reach past its design width.
    void holdCategoryButtons(int buttonsRightEdge);
    void centre();
    std::string showWhatWasRead();
    RoundingOptions roundingOptions() const;

    // ButtonColumnHost: the catalogue places the category buttons through these.
    void createButton(int index) override;
    void setButtonCaption(int index, const std::string& caption) override;
    int measureText(const std::string& text) override;
    void placeButton(int index, int left, int top, int width) override;

    std::string m_appFolder;
    // Before the controls, so destroyed after them: the wrappers go first, and every
    // callback from their widgets with them; then the window and its widgets.
    std::unique_ptr<platform::Form> m_form;
    Controls m_controls;
    Menus m_menus;
    std::unique_ptr<platform::LinkSource> m_link;
    std::unique_ptr<QDBusConnection> m_bus;
    Catalogue m_catalogue;
    std::string m_fatalError;
    bool m_amountBusy = false;
    std::string m_lastAcceptedAmount = "1";
};

} // namespace mnsx
