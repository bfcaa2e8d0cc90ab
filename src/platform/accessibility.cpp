/*
 * Builds the tree of objects that screen readers and other assistive tools see, on top of what Qt
 * offers by itself. Once the factory is installed, Qt asks it for an interface for an object, and
 * it answers for the application, client areas, toggle buttons and dialogs, leaving the rest to
 * Qt. The interfaces hold no state of their own: each query reads the live windows or widgets. A
 * client area's children follow the order stored in it, and a change of checked state has to be
 * announced separately.
 */
#include "platform/accessibility.h"

#include "catalogue/unitsearch.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

namespace mnsx::platform {

namespace {

// The program's top-level windows that are on the screen: a window that was closed
// (the splash window after start-up) may live on hidden, and is no part of the program
// a reader is shown.
class Application : public QAccessibleApplication {
public:
    int childCount() const override { return static_cast<int>(windows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // One snapshot serves both the bounds check and the access, since a window may have closed
        // after the caller asked for the count.
        const QList<QAccessibleInterface*> shown = windows();
        return index >= 0 && index < shown.size() ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(windows().indexOf(child));
    }

private:
    static QList<QAccessibleInterface*> windows()
    {
        QList<QAccessibleInterface*> shown;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (!window->isVisible() || window->type() == Qt::Popup ||
                window->type() == Qt::Desktop)
                continue;
            // A window may have no accessible root, or one whose object is already gone; neither
            // is listed.
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
                shown.append(root);
        }
        return shown;
    }
};

class Client : public QAccessibleWidget {
public:
    explicit Client(ClientArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(area()->readingOrder().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> order = area()->readingOrder();
        if (index < 0 || index >= order.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(order[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // A child that is not a widget casts to null, which the order never holds, so the answer
        // is -1.
        return static_cast<int>(
            area()->readingOrder().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    ClientArea* area() const { return static_cast<ClientArea*>(widget()); }
};

// A push button whose bold caption marks the selected one of a group: that one is
// checked. The caption stays the button's name, without its access-key mark.
class ToggleButton : public QAccessibleWidget {
public:
    explicit ToggleButton(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set explicitly on the widget wins over the one derived from the caption.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return fromAnsi(mnsx::withoutAccessKeys(toAnsi(button()->text())));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // Read from the font at each query, so there is no second flag to keep in step with the
        // caption.
        state.checked = button()->font().bold();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

class Dialog : public QAccessibleWidget {
public:
    explicit Dialog(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    // Tested before the cast below, which yields null for the application object as it is no
    // widget.
    if (object == qApp)
        return new Application;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* area = dynamic_cast<ClientArea*>(widget))
        return new Client(area);
    // The property must be set on QAbstractButton widgets only, because the cast is unchecked. A
    // widget without the property reads as false.
    if (widget->property("mnsxToggle").toBool())
        return new ToggleButton(static_cast<QAbstractButton*>(widget));
    if (widget->isWindow() && widget->property("mnsxDialog").toBool())
        return new Dialog(widget);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(interfaceFor);
}

void ClientArea::setReadingOrder(const QList<QWidget*>& widgets)
{
    m_order.clear();
    for (QWidget* widget : widgets)
        m_order.append(widget);
}

QList<QWidget*> ClientArea::readingOrder() const
{
    QList<QWidget*> order;
    for (const QPointer<QWidget>& widget : m_order) {
        // Listed widgets that were destroyed, moved to another parent or hidden drop out here,
        // while m_order keeps its entries, so a widget shown again regains its place. isHidden()
        // looks at the widget's own flag, so hiding the surrounding window does not empty the
        // list.
        if (widget && widget->parentWidget() == this && !widget->isHidden())
            order.append(widget);
    }
    // Child widgets missing from the stored order follow at the end: with B, A stored and children
    // A, B, C the result is B, A, C, and with A hidden it is B, C.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden() && !order.contains(widget))
            order.append(widget);
    }
    return order;
}

void notifyCheckedChanged(QWidget* widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // This marks which state changed, not its new value; a listener gets that from state(), so the
    // caption's font must be set before this call.
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace mnsx::platform
