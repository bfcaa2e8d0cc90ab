#pragma once

#include <functional>
#include <string>

namespace mnsx {

// What a reader that shows the categories as buttons does while the data file is
// read, in the loader's order: the layout starts afresh before the file is opened,
// each button is made, captioned and placed as soon as its category's record is read,
// and the last column is placed after the file is closed. A reader without buttons
// (a tool, a test of the tables) passes none: every member may be empty.
struct CategoryButtons {
    std::function<void()> reset;
    // Category index has been read, with its name. False: the name does not fit the
    // buttons, which makes the load fatal.
    std::function<bool(int index, const std::string& name)> add;
    // After the last record, with the category count as read. False as for add.
    std::function<bool(int categoryCount)> finish;
};

} // namespace mnsx
