#include "platform/listpages.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>

namespace mnsx::platform {

bool KeptListPages::paint(QListView& view, const QStringList& entries,
                          const std::function<void(QImage&)>& drawWhole)
{
    QWidget* viewport = view.viewport();
    // With the pointer over it the view shows which entry is under it; a button held
    // down may be dragging out a selection.
    if (viewport->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton ||
        view.model() == nullptr || view.model()->rowCount() != entries.size())
        return false;
    // Opened before a page is drawn: see drawAsItself.
    QPainter painter(viewport);
    const std::optional<KeptLookTarget> target = keptLookTarget(painter, *viewport, viewport);
    if (!target)
        return false;

    std::vector<int> selected;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes())
            selected.push_back(index.row());
    }
    const Page key{*target,
                   viewport->size(),
                   entries,
                   view.verticalScrollBar()->value(),
                   view.horizontalScrollBar()->value(),
                   std::move(selected),
                   view.currentIndex().row(),
                   view.hasFocus(),
                   view.isActiveWindow(),
                   view.isEnabled(),
                   view.palette().cacheKey(),
                   viewport->palette().cacheKey(),
                   view.font(),
                   view.style(),
                   view.itemDelegate(),
                   view.layoutDirection()};
    const QImage* page = m_pages.findSeenBefore(key, [&] {
        QImage image(viewport->size(), target->format);
        if (!image.isNull()) {
            image.fill(target->beneath.color());
            drawWhole(image);
        }
        return image;
    });
    if (page == nullptr)
        return false;
    // The painter is clipped to the part of the viewport being repainted.
    painter.drawImage(0, 0, *page);
    return true;
}

} // namespace mnsx::platform
