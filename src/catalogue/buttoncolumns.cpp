#include "catalogue/buttoncolumns.h"

#include <algorithm>

namespace mnsx {

namespace {

// Window geometry is held in 16-bit signed twips.
constexpr int MaxTwips = 32767;

} // namespace

CategoryButtons ButtonColumns::placing()
{
    return {
        [this] { reset(); },
        [this](int index, const std::string& name) { return AddCategoryButton(index, name); },
        [this](int categoryCount) { return FinishButtonColumns(categoryCount); },
    };
}

void ButtonColumns::reset()
{
    m_columnLeft = FirstLeft;
    m_widestMeasure = 0;
    m_rightEdge = 0;
}

bool ButtonColumns::AddCategoryButton(int index, const std::string& name)
{
    if (index > DesignButtons) {
        m_host.createButton(index);
    }
    m_host.setButtonCaption(index, name);
    const int measure = m_host.measureText(name + " ");
    if (measure < 0 || measure > MaxTwips) {
        return false;
    }
    m_widestMeasure = std::max(m_widestMeasure, measure);
    if (index % PerColumn == 0) {
        if (!LayOutButtonColumn(index - (PerColumn - 1), index)) {
            return false;
        }
        m_columnLeft += m_widestMeasure;
        m_widestMeasure = 0;
    }
    return true;
}

bool ButtonColumns::FinishButtonColumns(int categoryCount)
{
    const int n = std::max(categoryCount, 0);
    if (n % PerColumn != 0) {
        return LayOutButtonColumn((n - 1) / PerColumn * PerColumn + 1, n);
    }
    return true;
}

bool ButtonColumns::LayOutButtonColumn(int first, int last)
{
    // The right edge becomes the next column's left edge, so checking it here also
    // keeps every later left edge in range. Nothing moves when the column does not fit.
    if (m_columnLeft + m_widestMeasure > MaxTwips) {
        return false;
    }
    int nextTop = FirstTop;
    for (int m = first; m <= last; ++m) {
        m_host.placeButton(m, m_columnLeft, nextTop, m_widestMeasure);
        nextTop += RowPitch;
    }
    m_rightEdge = std::max(m_rightEdge, m_columnLeft + m_widestMeasure);
    return true;
}

} // namespace mnsx
