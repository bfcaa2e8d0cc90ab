#pragma once

#include "platform/twips.h"

#include <QFont>
#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace mnsx::platform {

// What every control shares: a place in twips on its window's client area and a
// visibility. The widget belongs to the window.
class Control {
public:
    virtual ~Control() = default;
    virtual QWidget* widget() const = 0;

    TwipsRect geometry() const { return m_geometry; }
    void setGeometry(const TwipsRect& rect);
    void setFont(const QFont& font);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // What a screen reader calls the control and tells about it, where its own text
    // does not say it (a text box, a list, a result). Window-1252 texts.
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);
    // Paints the control now instead of at the next idle moment.
    void repaintNow();

protected:
    void placeWidget();
    // After a change of place or font, for controls whose size follows their content.
    virtual void fitToContent() {}
    // The receiver of every callback from the widget into this wrapper. The widget is the
    // window's and may outlive the wrapper (the window's controls are destroyed before
    // its widgets); the callbacks go with the wrapper, so that nothing the widget does
    // later, in its own destruction among others, reaches a destroyed object.
    QObject* callbackContext() { return &m_callbackContext; }

private:
    QObject m_callbackContext;
    TwipsRect m_geometry;
    bool m_visible = true;
};

// Text written by the program or typed by the user; every write runs the change
// handler before it returns, and tells the text's observer (the link).
using ChangeHandler = std::function<void()>;
using TextObserver = std::function<void(const std::string& text)>;

} // namespace mnsx::platform
