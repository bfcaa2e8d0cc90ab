/*
 * Holds back a widget's painting by switching its updates off and listing it in held(), until
 * releaseHeldRepaints, called directly or from the event queue, switches them on again.
 */
#include "platform/heldrepaint.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace mnsx::platform {

namespace {

std::vector<QPointer<QWidget>>& held()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

} // namespace

void holdRepaints(QWidget& widget)
{
    if (!widget.updatesEnabled())
        return; // held already, or by someone else
    // An empty list means this is the first hold since the last release, so one queued call serves
    // all the widgets that follow.
    if (held().empty() && QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &releaseHeldRepaints,
                                  Qt::QueuedConnection);
    widget.setUpdatesEnabled(false);
    held().emplace_back(&widget);
}

void releaseHeldRepaints()
{
    std::vector<QPointer<QWidget>> widgets;
    widgets.swap(held());
    for (const QPointer<QWidget>& widget : widgets) {
        // Updates enabled again mark the whole control for repainting.
        if (widget)
            widget->setUpdatesEnabled(true);
    }
}

} // namespace mnsx::platform
