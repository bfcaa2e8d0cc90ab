#pragma once

#include "platform/keptlook.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemDelegate;
class QListView;
class QStyle;

namespace mnsx::platform {

// A category change refills both unit lists and repaints every entry each one shows,
// and the page it shows is mostly one it showed a moment before: going back to a
// category shows its first units, its first or second one selected. Copying the entries'
// kept rows one by one still cost a category change more than anything else. So a list
// keeps its last few pages, each a whole image of its viewport as the view itself drew
// it (see keptlook.h), and copies the page when the same one comes back. A page is kept
// only the second time it is shown, and only what the view's own drawing depends on is
// compared: the entries, the scroll position, the selection, the current entry, the
// focus, the palette, the font, the style, the entries' delegate and the size. While the
// pointer is over the list or a mouse button is down, the view draws as always.
class KeptListPages {
public:
    // In view's paint event, while the view is in no state of its own (dragging,
    // editing, animating): paints the part of its viewport being repainted from a kept
    // page and returns true, or returns false and leaves it all to the view. entries are
    // the list's texts in order; drawWhole draws the viewport, as the view does, into an
    // image of its size filled with its background.
    bool paint(QListView& view, const QStringList& entries,
               const std::function<void(QImage&)>& drawWhole);

private:
    struct Page {
        KeptLookTarget target;
        QSize size;
        QStringList entries;
        int top, left;
        std::vector<int> selected;
        int current;
        bool focus, active, enabled;
        qint64 palette, viewportPalette;
        QFont font;
        const QStyle* style;
        const QAbstractItemDelegate* delegate;
        Qt::LayoutDirection direction;

        bool operator==(const Page&) const = default;
    };

    // A list goes back and forth between a few pages: empty while it is refilled, then
    // the first units of the categories last shown.
    KeptLooks<Page, 4> m_pages;
};

} // namespace mnsx::platform
