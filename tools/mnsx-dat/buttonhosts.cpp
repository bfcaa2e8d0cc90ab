/*
 * Lays out the category buttons without a window, with a host that estimates text widths from
 * character counts and records where buttons are placed. estimateButtonColumns feeds the category
 * names to ButtonColumns, which works through that host, and then reads the columns back from the
 * record.
 */
#include "buttonhosts.h"

namespace mnsx::dat {

int EstimatingButtonHost::shownCharacters(const std::string& caption)
{
    int count = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // The pair counts once and i skips its second half: "A && B" has six characters and
            // counts five.
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                ++count;
                ++i;
            }
            continue;
        }
        ++count;
    }
    return count;
}

int EstimatingButtonHost::measureText(const std::string& text)
{
    return shownCharacters(text) * TwipsPerCharacter;
}

void EstimatingButtonHost::placeButton(int index, int left, int, int width)
{
    m_placed[index] = {left, width};
}

std::vector<EstimatingButtonHost::Column> EstimatingButtonHost::columns() const
{
    std::vector<Column> result;
    for (const auto& [index, placed] : m_placed) {
        // Indexes start at 1, so the first button of a column leaves no remainder; its position
        // and width stand for the column.
        if ((index - 1) % ButtonColumns::PerColumn == 0) {
            result.push_back(placed);
        }
    }
    return result;
}

std::vector<EstimatingButtonHost::Column> estimateButtonColumns(const Catalogue& catalogue)
{
    EstimatingButtonHost host;
    ButtonColumns columns(host);
    columns.reset();
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        if (!columns.AddCategoryButton(c, catalogue.categoryName(c))) {
            // A refused button ends the layout, and the columns recorded up to then are the
            // result.
            return host.columns();
        }
    }
    (void)columns.FinishButtonColumns(catalogue.categoryCount());
    return host.columns();
}

} // namespace mnsx::dat
