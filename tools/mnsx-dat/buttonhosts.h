#pragma once

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogue.h"

#include <map>
#include <string>
#include <vector>

namespace mnsx::dat {

// A deliberately generous measure for judging whether the buttons fit the window
// without its font: every shown character 7 pixels wide (bold 8-point sans serif
// averages less), 15 twips a pixel. "&&" shows one ampersand, a single "&" none.
class EstimatingButtonHost : public ButtonColumnHost {
public:
    static constexpr int TwipsPerCharacter = 7 * 15;

    static int shownCharacters(const std::string& caption);

    void createButton(int) override {}
    void setButtonCaption(int, const std::string&) override {}
    int measureText(const std::string& text) override;
    void placeButton(int index, int left, int top, int width) override;

    struct Column {
        int left = 0;
        int width = 0;
    };
    // One entry per column, left to right.
    std::vector<Column> columns() const;

private:
    std::map<int, Column> m_placed; // by button index
};

// The estimated columns of a loaded catalogue's category buttons.
std::vector<EstimatingButtonHost::Column> estimateButtonColumns(const Catalogue& catalogue);

} // namespace mnsx::dat
