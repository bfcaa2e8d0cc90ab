#pragma once

#include "catalogue/categorybuttons.h"

#include <string>

namespace mnsx {

// What the column layout needs of the window that owns the category buttons.
// All geometry in twips.
class ButtonColumnHost {
public:
    virtual ~ButtonColumnHost() = default;
    // Creates button i (i > 16) as a visible copy of button 1 with a regular caption.
    virtual void createButton(int index) = 0;
    virtual void setButtonCaption(int index, const std::string& caption) = 0;
    // Width of the text in the main window's font, in twips, rounded to a whole number.
    virtual int measureText(const std::string& text) = 0;
    // Moves button i; its height stays as it is.
    virtual void placeButton(int index, int left, int top, int width) = 0;
};

// The placing of category buttons in columns of four while the catalogue loads:
// each column as wide as its widest name plus one blank, columns side by side from
// 120 twips, rows 240 twips apart from 5520.
class ButtonColumns {
public:
    static constexpr int FirstLeft = 120;
    static constexpr int FirstTop = 5520;
    static constexpr int RowPitch = 240;
    static constexpr int PerColumn = 4;
    static constexpr int DesignButtons = 16;

    explicit ButtonColumns(ButtonColumnHost& host) : m_host(host) {}

    // The loader's side of this layout: the three steps below, in its order.
    CategoryButtons placing();

    void reset();
    // Both return false when a measure or column edge no longer fits in 16-bit twips;
    // the catalogue is then not loadable.
    [[nodiscard]] bool AddCategoryButton(int index, const std::string& name);
    [[nodiscard]] bool FinishButtonColumns(int categoryCount);

    // Where the columns placed since the last reset end on the right, in twips; 0 when
    // none was placed. A window that shows the buttons must reach this far.
    int rightEdge() const { return m_rightEdge; }

private:
    [[nodiscard]] bool LayOutButtonColumn(int first, int last);

    ButtonColumnHost& m_host;
    int m_columnLeft = FirstLeft;
    int m_widestMeasure = 0;
    int m_rightEdge = 0;
};

} // namespace mnsx
