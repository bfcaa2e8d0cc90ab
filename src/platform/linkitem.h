#pragma once

#include <QString>

#include <functional>
#include <string>

namespace mnsx::platform {

// One item of the link: a control of the window offered by its name. Texts are the
// window's Windows-1252 bytes.
struct LinkItem {
    std::string name;                             // e.g. "ToAmt"; matched without regard to case
    std::function<std::string()> text;            // the control's current text
    std::function<void(const std::string&)> poke; // stores the text and runs the change handler
};

// The item of a name, or null when there is none.
using LinkItemFinder = std::function<const LinkItem*(const QString& name)>;

} // namespace mnsx::platform
