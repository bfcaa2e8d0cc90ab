#pragma once

#include "platform/control.h"

#include <string>
#include <vector>

class QListView;

namespace mnsx::platform {

class UnitListModel;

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
    // The entry at position (0-based) as shown; "" for a position the list does not have.
    std::string entry(int position) const;

    // 0-based; -1 when nothing is selected.
    int listIndex() const;
    // Fails without effect for a position the list does not have.
    [[nodiscard]] bool setListIndex(int position);

    ChangeHandler clickHandler;

private:
    void userSelected();

    QListView* m_list;
    UnitListModel* m_entries;
    int m_lastSelected = -1;
    // While the program itself changes the list, whose selection signals then mean
    // nothing to the click handler.
    bool m_writing = false;
};

} // namespace mnsx::platform
