#pragma once

#include "platform/control.h"

#include <string>
#include <vector>

class QListWidget;

namespace mnsx::platform {

// A list of entries in the order added, one selected at a time. A selection by the
// program runs the click handler exactly as the user's does; clearing and appending
// run nothing. Once an entry is selected, one stays selected until the list is cleared.
class ListBox : public Control {
public:
    explicit ListBox(QWidget* parent);

    QWidget* widget() const override;

    void clear();
    void addItem(const std::string& text);
    // The same as appending each in turn, in one change of the list.
    void addItems(const std::vector<std::string>& texts);
    int count() const;

    // 0-based; -1 when nothing is selected.
    int listIndex() const;
    // Fails without effect for a position the list does not have.
    [[nodiscard]] bool setListIndex(int position);

    ChangeHandler clickHandler;

private:
    void userSelected();

    QListWidget* m_list;
    int m_lastSelected = -1;
};

} // namespace mnsx::platform
