#include "platform/form.h"

#include "platform/accessibility.h"
#include "platform/answerfirst.h"
#include "platform/frameextents.h"
#include "platform/keys.h"
#include "platform/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace mnsx::platform {

class Form::Window : public QMainWindow {
public:
    explicit Window(Form& form) : m_form(form) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_form.windowClosing();
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        if (m_form.resizeHandler)
            m_form.resizeHandler();
    }
    void changeEvent(QEvent* event) override
    {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && m_form.resizeHandler)
            m_form.resizeHandler();
    }

private:
    Form& m_form;
};

Form::Form(const Design& design) : m_font(design.font), m_caption(design.caption)
{
    auto* window = new Window(*this);
    m_window = window;
    m_frame = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The size is fixed, so no window asks for a maximise box; the customize hint tells
    // the window manager that what is not asked for is not wanted.
    Qt::WindowFlags flags = (design.dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (design.minimizeBox && !design.dialog)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(fromAnsi(design.caption));
    window->setFont(design.font);
    if (design.dialog)
        window->setProperty("mnsxDialog", true);

    m_client = new ClientArea(window);
    m_client->setFixedSize(toPixels(design.clientWidth), toPixels(design.clientHeight));
    if (design.background) {
        QPalette palette = m_client->palette();
        palette.setColor(QPalette::Window, *design.background);
        m_client->setPalette(palette);
        m_client->setAutoFillBackground(true);
    }
    window->setCentralWidget(m_client);
    if (design.menuBar)
        window->menuBar()->setNativeMenuBar(false);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    if (design.keyPreview)
        qApp->installEventFilter(this);
}

Form::~Form()
{
    // The handlers belong to an owner that is going too: nothing the window does while
    // it is destroyed may reach them.
    resizeHandler = nullptr;
    keyDownHandler = nullptr;
    unloadHandler = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_window) {
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_window.data();
    }
}

QWidget* Form::window() const
{
    return m_frame.data();
}

QWidget* Form::client() const
{
    return m_client;
}

void Form::setOwner(QWidget* owner)
{
    m_owner = owner;
}

void Form::setReadingOrder(const QList<QWidget*>& controls)
{
    m_client->setReadingOrder(controls);
}

QMenuBar* Form::menuBar() const
{
    return m_window ? m_window->menuBar() : nullptr;
}

void Form::setCaption(const std::string& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_window)
        m_window->setWindowTitle(fromAnsi(caption));
}

void Form::setClientWidth(int width)
{
    m_client->setFixedWidth(toPixels(width));
    if (m_window)
        m_window->adjustSize();
}

void Form::move(double left, double top)
{
    if (!m_window)
        return;
    // Before its first showing Qt places a window by its client area; the frame the
    // window manager will add is what outerFrame() asked for.
    QPoint place(toPixels(left), toPixels(top));
    if (m_window->frameGeometry() == m_window->geometry())
        place += QPoint(m_expectedFrame.left(), m_expectedFrame.top());
    m_window->move(place);
}

// A window that has never been shown has no platform window yet, and so no frame:
// its frame geometry would be the bare client and menu bar. Creating the (still
// hidden) platform window gives the frame whatever margins the platform can tell; on
// X11 the window manager is asked what frame it will add.
QRect Form::outerFrame() const
{
    m_window->ensurePolished();
    m_window->adjustSize();
    (void)m_window->winId();
    const QRect frame = m_window->frameGeometry();
    if (frame != m_window->geometry() || m_window->isVisible())
        return frame;
    if (!m_frameAsked) {
        m_expectedFrame = requestFrameExtents(m_window->windowHandle());
        m_frameAsked = true;
    }
    return frame.marginsAdded(m_expectedFrame);
}

int Form::outerWidth() const
{
    if (!m_window)
        return 0;
    return toTwips(outerFrame().width());
}

int Form::outerHeight() const
{
    if (!m_window)
        return 0;
    return toTwips(outerFrame().height());
}

int Form::screenWidth()
{
    return toTwips(QGuiApplication::primaryScreen()->geometry().width());
}
int Form::screenHeight()
{
    return toTwips(QGuiApplication::primaryScreen()->geometry().height());
}

void Form::show()
{
    if (m_window)
        m_window->show();
}

void Form::showModal()
{
    if (!m_window)
        return;
    // The window that was active takes input again when the modal one closes, as an
    // owner does; the window system alone may leave no window active.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QEventLoop loop;
    connect(this, &Form::closed, &loop, &QEventLoop::quit);
    m_window->setWindowModality(Qt::ApplicationModal);
    if (m_owner) {
        (void)m_window->winId();
        m_window->windowHandle()->setTransientParent(m_owner->window()->windowHandle());
    }
    m_window->show();
    m_window->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (previous && previous->isVisible())
        previous->activateWindow();
}

void Form::repaintNow()
{
    // Nothing here may wait for the window system: a handler that ran the event loop
    // would let other handlers, link calls and the close run inside it.
    if (!m_window || !m_window->isVisible() || m_window->isMinimized())
        return;
    if (AnswerFirst::holdRepaint(*this))
        return;
    QWindow* handle = m_window->windowHandle();
    if (!handle || !handle->isExposed())
        return;
    // Paint now what is out of date: each control that changed has asked for its part.
    // The rest of the window already shows what it should, and painting all of it again
    // costs more than the conversion itself.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
}

bool Form::waitUntilExposed(int timeoutMs)
{
    if (!m_window || !m_window->isVisible())
        return false;
    QWindow* handle = m_window->windowHandle();
    if (!handle)
        return false;
    // One pass of the event loop at a time, so as to go on the moment the window is
    // there (a pass bounded by time alone runs on for as long as events keep coming).
    // Not every event dispatcher leaves socket notifiers out when asked to: whoever
    // watches a socket starts doing so after this.
    QElapsedTimer waited;
    waited.start();
    QTimer wakeUp; // ends the last pass even when nothing else arrives
    wakeUp.start(timeoutMs);
    while (!handle->isExposed() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::WaitForMoreEvents);
    return handle->isExposed();
}

void Form::unload()
{
    if (m_window)
        m_window->close();
}

bool Form::isVisible() const
{
    return m_window && m_window->isVisible();
}

WindowState Form::windowState() const
{
    if (!m_window)
        return WindowState::Normal;
    if (m_window->isMinimized())
        return WindowState::Minimized;
    if (m_window->isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::setWindowState(WindowState state)
{
    if (!m_window)
        return;
    switch (state) {
    case WindowState::Normal:
        m_window->setWindowState(Qt::WindowNoState);
        break;
    case WindowState::Minimized:
        m_window->setWindowState(Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        m_window->setWindowState(Qt::WindowMaximized);
        break;
    }
}

void Form::windowClosing()
{
    qApp->removeEventFilter(this);
    if (unloadHandler)
        unloadHandler();
    emit closed();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !keyDownHandler || !m_window)
        return false;
    // A key press travels up from the focused control to its parents; the window
    // sees it once, on its first delivery.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    keyDownHandler(virtualKeyCode(*key), modifierFlags(key->modifiers()));
    return false;
}

} // namespace mnsx::platform
