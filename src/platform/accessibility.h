#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace mnsx::platform {

// What a screen reader is told about the program's windows, beyond what Qt's own
// interfaces say: only windows on the screen, a client area's controls without the
// ones the program keeps hidden and in the window's own order, a category button's
// selection as a checked state, What's New as a dialog. Qt asks for these interfaces
// only once an assistive technology is listening, so none of it costs anything before.
void installAccessibility();

// A window's client area: the parent of every control, with the order in which a reader
// meets its controls (set by the window; widgets it leaves out follow, in the order Qt keeps its
// children).
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

    void setReadingOrder(const QList<QWidget*>& widgets);
    // The visible children, in reading order.
    QList<QWidget*> readingOrder() const;

private:
    QList<QPointer<QWidget>> m_order;
};

// Tells a listening reader that a toggle's checked state has changed.
void notifyCheckedChanged(QWidget* widget);

} // namespace mnsx::platform
