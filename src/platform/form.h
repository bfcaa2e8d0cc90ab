#pragma once

#include "platform/twips.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMainWindow;
class QMenuBar;
class QWidget;

namespace mnsx::platform {

class ClientArea;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A top-level window with a client area of a fixed size in twips, where controls are
// placed; optionally a menu bar above it. Handlers run synchronously, as the window
// system raises them: resize on every change of size or state (first show included),
// key preview for every key pressed anywhere in the window before the focused control
// sees it, unload when the window is closing.
class Form : public QObject {
    Q_OBJECT
public:
    struct Design {
        std::string caption;
        int clientWidth = 0; // twips
        int clientHeight = 0;
        QFont font;
        bool menuBar = false;
        bool keyPreview = false;
        bool minimizeBox = true;
        // A window that belongs to another while it is open (What's New): a dialog to
        // the window manager and to a screen reader, with neither minimise nor maximise.
        bool dialog = false;
        std::optional<QColor> background;
    };

    explicit Form(const Design& design);
    ~Form() override;

    QWidget* window() const;
    QWidget* client() const;
    QMenuBar* menuBar() const;
    const QFont& font() const { return m_font; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    // Widens or narrows the client area (twips); the frame follows it. For a window that
    // must hold what its design did not foresee, before it is first shown.
    void setClientWidth(int width);

    // Moves the outer window to left/top (twips, half twips allowed) without resizing it.
    void move(double left, double top);
    int outerWidth() const; // twips, frame, title and menu bar included
    int outerHeight() const;
    static int screenWidth();
    static int screenHeight();

    void show();
    // Shows the window modally and returns when it has closed.
    void showModal();
    // Paints whatever is out of date now instead of at the next idle moment. A window
    // that is not on the screen (minimised, unmapped, not yet mapped after its first
    // show) has nothing to bring up to date: its expose paints it.
    void repaintNow();
    // For the program's first window alone, before any handler, timer or link exists:
    // runs the event loop, without user input or socket notifiers, until the window
    // system has put the window on the screen or timeoutMs has passed. True when it is
    // on the screen.
    bool waitUntilExposed(int timeoutMs);
    // Closes the window: the unload handler runs, then the window is destroyed.
    void unload();
    bool isVisible() const;

    WindowState windowState() const;
    void setWindowState(WindowState state);

    // The window this one belongs to while it is shown modally: the window manager
    // keeps it above its owner and minimises it with it.
    void setOwner(QWidget* owner);

    // The order in which a screen reader meets the client area's controls.
    void setReadingOrder(const QList<QWidget*>& controls);

    std::function<void()> resizeHandler;
    std::function<void(int keyCode, int shift)> keyDownHandler;
    std::function<void()> unloadHandler;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Window;
    friend class Window;
    void windowClosing();
    QRect outerFrame() const;

    QPointer<QMainWindow> m_window;
    // The same window, for window(): reading a QPointer<QMainWindow> casts down, which
    // is undefined once ~QMainWindow has run and the children are being deleted (an
    // event filter may ask for the window then); QWidget is still what the object is.
    QPointer<QWidget> m_frame;
    ClientArea* m_client = nullptr;
    QPointer<QWidget> m_owner;
    // The frame the window manager said it will add, asked once before the first show.
    mutable QMargins m_expectedFrame;
    mutable bool m_frameAsked = false;
    QFont m_font;
    std::string m_caption;
};

} // namespace mnsx::platform
