#pragma once

// Timestamps of the start-up steps, compiled in only for the start-up benchmark.
#ifdef MNSX_STARTUP_TIMESTAMPS
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
inline void startupTrace(const char* step)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "mnsx-trace %lld.%09ld %s\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec, step);
}

// Traces the window's first exposure and the end of the paint that it brings.
inline void traceFirstPaint(QWidget& window, const char* exposed, const char* painted)
{
    class FirstPaint : public QObject {
    public:
        FirstPaint(QWindow* handle, const char* exposed, const char* painted)
            : QObject(handle), m_exposed(exposed), m_painted(painted)
        {
            handle->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Expose)
                return false;
            startupTrace(m_exposed);
            watched->removeEventFilter(this);
            // The window paints inside its expose: traced once it has.
            QCoreApplication::sendEvent(watched, event);
            startupTrace(m_painted);
            deleteLater();
            return true;
        }

    private:
        const char* m_exposed;
        const char* m_painted;
    };
    (void)window.winId();
    new FirstPaint(window.windowHandle(), exposed, painted);
}
#else
inline void startupTrace(const char*) {}
class QWidget;
inline void traceFirstPaint(QWidget&, const char*, const char*) {}
#endif
