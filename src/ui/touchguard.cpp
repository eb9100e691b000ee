#include "touchguard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace vel::ui {

namespace {

int g_guardMs = kTouchGuardMs;
int g_dropped = 0;

class TouchGuard : public QObject {
public:
    explicit TouchGuard(QObject *parent) : QObject(parent) { m_clock.start(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        switch (event->type()) {
        case QEvent::Show: m_state[window] = {m_clock.elapsed(), false}; return false;
        case QEvent::Hide:
            m_state.remove(window);
            if (isGuarded(window))
                uncovered();
            return false;
        case QEvent::Destroy: m_state.remove(window); return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin: return startOfTouch(window, event);
        case QEvent::MouseMove:
        case QEvent::TouchUpdate: return restOfDroppedTouch(window, event, false);
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: return restOfDroppedTouch(window, event, true);
        default: return false;
        }
    }

private:
    struct State {
        qint64 shownAt = 0;
        bool dropping = false; // the touch in progress was dropped
    };

    bool isGuarded(QWindow *window) const
    {
        // The terminal's own windows; the on-screen keyboard's window takes
        // its keys at once.
        return window->inherits("QWidgetWindow");
    }

    // A window of ours went away: what stood under it is now under the
    // finger, and the second tap of a double tap on the button that closed
    // it (a dialog's 확인, a sheet's 등록) must not land there. Every window
    // still shown counts as having just appeared.
    void uncovered()
    {
        const qint64 now = m_clock.elapsed();
        for (auto it = m_state.begin(); it != m_state.end(); ++it)
            if (!it->dropping)
                it->shownAt = now;
    }

    bool startOfTouch(QWindow *window, QEvent *event)
    {
        const auto it = m_state.find(window);
        if (it == m_state.end() || !isGuarded(window))
            return false;
        if (g_guardMs > 0 && m_clock.elapsed() - it->shownAt < g_guardMs) {
            it->dropping = true;
            ++g_dropped;
            event->accept(); // no mouse events are made of a dropped touch
            return true;
        }
        it->dropping = false;
        return false;
    }

    bool restOfDroppedTouch(QWindow *window, QEvent *event, bool ends)
    {
        const auto it = m_state.find(window);
        if (it == m_state.end() || !it->dropping)
            return false;
        if (ends)
            it->dropping = false;
        event->accept();
        return true;
    }

    QElapsedTimer m_clock;
    QHash<QObject *, State> m_state;
};

QPointer<TouchGuard> g_guard;

} // namespace

void installTouchGuard()
{
    if (g_guard || !QCoreApplication::instance())
        return;
    g_guard = new TouchGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_guard);
}

int touchGuardMs() { return g_guardMs; }

void setTouchGuardMs(int ms) { g_guardMs = ms < 0 ? 0 : ms; }

int droppedTouches() { return g_dropped; }

} // namespace vel::ui
