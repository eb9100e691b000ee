#include "windowstacking.h"

#include "onscreenkeyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

namespace vel::ui {

namespace {

class WindowStacking : public QObject {
public:
    explicit WindowStacking(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (window->parent() || window->type() == Qt::ToolTip || window->type() == Qt::Popup)
            return false; // child windows, tool tips and menus stack with their owner
        m_shown.removeAll(window);
        m_shown.append(window);
        restack(window);
        return false;
    }

private:
    static bool waitsForAnswer(const QWindow *w) { return w->modality() != Qt::NonModal; }

    void restack(QWindow *shown)
    {
        if (isOnScreenKeyboardWindow(shown)) {
            shown->raise(); // over everything, the dialog it types into too
            return;
        }
        // A plain window goes to the top; the dialogs that wait for an
        // answer then go over it in the order they were shown, a dialog just
        // shown last of all, and the keyboard over everything.
        if (!waitsForAnswer(shown))
            shown->raise();
        QList<QPointer<QWindow>> kept;
        for (const QPointer<QWindow> &w : std::as_const(m_shown)) {
            if (!w)
                continue;
            kept.append(w);
            if (w != shown && w->isVisible() && waitsForAnswer(w))
                w->raise();
        }
        m_shown = kept;
        if (waitsForAnswer(shown))
            shown->raise();
        if (QWindow *keys = onScreenKeyboardWindow(); keys && keys->isVisible())
            keys->raise();
    }

    QList<QPointer<QWindow>> m_shown;
};

QPointer<WindowStacking> g_stacking;

} // namespace

void installWindowStacking()
{
    if (g_stacking || !QCoreApplication::instance())
        return;
    // Platforms without a window system (the tests' offscreen one) have no
    // stacking to keep.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    g_stacking = new WindowStacking(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_stacking);
}

} // namespace vel::ui
