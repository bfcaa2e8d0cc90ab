// Choosing a category: its button, its unit lists, the link labels, the result.

#include "app/mensurixform.h"
#include "conversion/rendering.h"

#include <string>
#include <vector>

namespace mnsx {

void MensurixForm::CVButton_Click(int index)
{
    auto& c = m_controls;
    auto& buttons = *c.CVButton;
    // Only the start-up selection finds no current category. There a step that fails
    // ends the handler; from the second selection on it is skipped.
    const bool firstSelection = CurrentCategory == 0;

    if (!firstSelection) {
        // Restack the previous column so that its top button is frontmost and each
        // button lies in front of the one below it.
        const int first = ((CurrentCategory - 1) / 4) * 4 + 1;
        for (int k = first + 3; k >= first; --k) {
            if (buttons.exists(k))
                buttons[k].bringToFront();
        }
        if (buttons.exists(CurrentCategory)) {
            buttons[CurrentCategory].setBold(false);
            buttons[CurrentCategory].repaintNow();
        }
        c.ToAmt->setCaption("");
        c.ToAmt->repaintNow();
    }

    c.From->clear();
    c.Too->clear();
    CurrentCategory = static_cast<std::int16_t>(index);

    LinkEcho = true;
    c.Category->setCaption(renderWhole(CurrentCategory));
    LinkEcho = false;

    if (buttons.exists(CurrentCategory)) {
        auto& button = buttons[CurrentCategory];
        c.CatLabel->setCaption(button.caption());
        button.bringToFront();
        button.setBold(true);
        button.repaintNow();
    }

    // Appending runs nothing, so each list can take all its names in one change.
    std::vector<std::string> names;
    for (int k = 1; k <= Catalogue::MaxUnits; ++k) {
        const std::string& name = m_catalogue.unitName(k, CurrentCategory);
        if (Catalogue::isBlankName(name))
            break;
        names.push_back(name);
    }
    c.From->addItems(names);
    c.Too->addItems(names);

    FromIndex = 1;
    ToIndex = 2;
    // A list with no such entry selects nothing, and its unit label would go on showing
    // a position of the category before (or its design-time text): it says 0, no unit.
    auto noUnit = [this](platform::Label& unitLabel) {
        LinkEcho = true;
        unitLabel.setCaption("0");
        LinkEcho = false;
    };
    if (!c.From->setListIndex(FromIndex - 1)) {
        noUnit(*c.FromUnit);
        if (firstSelection) {
            // The target list, as empty as the source list, has nothing to select either.
            noUnit(*c.ToUnit);
            return;
        }
    }
    if (!c.Too->setListIndex(ToIndex - 1)) {
        noUnit(*c.ToUnit);
        if (firstSelection)
            return;
    }
    UpdateConversion();
}

} // namespace mnsx
