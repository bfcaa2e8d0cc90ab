#pragma once

// The one door through which tests, benchmarks and fuzzers meet the main window besides
// its widgets. WindowView reads it: the controls by the names the design gives them,
// read-only, and where the conversion stands. WindowActions are the few steps they take
// that no widget offers as it is. The handlers' own state stays behind both, so that the
// window can change inside without its tests.

#include "app/mensurixform.h"

#include <string>
#include <utility>
#include <vector>

namespace mnsx {

class WindowView {
public:
    explicit WindowView(const MensurixForm& form);

    // The current category and the unit positions, 1-based (0 before the first
    // selection); whether the program is writing a link label of its own.
    int category() const { return m_form->CurrentCategory; }
    int fromIndex() const { return m_form->FromIndex; }
    int toIndex() const { return m_form->ToIndex; }
    bool linkEcho() const { return m_form->LinkEcho; }
    // The line break the window's messages are built with.
    const std::string& lineBreak() const { return m_form->LineBreak; }
    const Catalogue& catalogue() const { return m_form->m_catalogue; }
    // The two check marks of the Options menu.
    RoundingOptions roundingOptions() const { return m_form->roundingOptions(); }

    // The window and its controls, named as the design names them: their texts, places,
    // fonts, selections and check marks, and the real widgets a test drives.
    const platform::Form& form;
    const platform::Label &FromLabel, &ToLabel, &ToAmt, &Label2, &Label1;
    const platform::TextBox& FromAmt;
    const platform::ListBox &From, &Too;
    const platform::ButtonArray& CVButton;
    const platform::Label &Category, &FromUnit, &SetAmt, &ToUnit, &CatLabel;
    const platform::MenuItem &MCopy, &MPaste, &MFindUnit, &MAutoRounding, &MNeverRound, &About,
        &WhatsNew;
    // The link's items: a client's request reads an item's text, its poke runs the
    // control's handler. Served on a bus or not.
    const platform::LinkSource& link;

private:
    const MensurixForm* m_form;
};

class WindowActions {
public:
    explicit WindowActions(MensurixForm& form) : m_form(&form) {}

    // Selects a unit list's entry (0-based) as a click on it does, with its handler;
    // false, and nothing done, for a position the list lacks.
    [[nodiscard]] bool selectUnit(bool target, int position);
    // Writes the amount box as a paste of the whole text does.
    void setAmount(const std::string& text);
    // Sets the two check marks without choosing the commands, as start-up sets the
    // options it read: nothing is converted anew.
    void setRoundingOptions(RoundingOptions options);
    void focusAmount();
    // As the window manager minimises, maximises or restores the window.
    void setWindowState(platform::WindowState state);
    // Closes the window as its close box does: the unload handler runs.
    void unload();
    // The observers of the labels and the amount box, by the controls' names: whoever
    // watches every write the program makes hooks in ahead of the link.
    std::vector<std::pair<const char*, platform::TextObserver*>> textObservers();

private:
    MensurixForm* m_form;
};

} // namespace mnsx
