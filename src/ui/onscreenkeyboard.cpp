#include "onscreenkeyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vel::ui {

namespace {

constexpr const char *kInputMethod = "qtvirtualkeyboard";
constexpr const char *kMovedBy = "velKeyboardMovedBy";

// The layouts offered (the first is the one shown first).
constexpr const char *kLocales = "['ko_KR', 'en_US']";

bool keyboardIsInputMethod() { return qgetenv("QT_IM_MODULE") == kInputMethod; }

class KeyboardKeeper : public QObject {
public:
    explicit KeyboardKeeper(QObject *parent) : QObject(parent)
    {
        QInputMethod *im = QGuiApplication::inputMethod();
        connect(im, &QInputMethod::visibleChanged, this, &KeyboardKeeper::keepBoxInSight);
        connect(im, &QInputMethod::keyboardRectangleChanged, this, &KeyboardKeeper::keepBoxInSight);
        connect(qApp, &QApplication::focusChanged, this, [this] { keepBoxInSight(); });
        // The offscreen platform also hands the focus to a window that is
        // touched, whatever its flags ask: the keyboard gives it back to the
        // window of the box at once.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus && focus == window && m_boxWindow
                && QGuiApplication::platformName() == QLatin1String("offscreen"))
                m_boxWindow->requestActivate();
            else if (focus && focus != window)
                m_boxWindow = focus;
        });
    }

    QPointer<QWindow> window;

    void wakeAndShow()
    {
        m_awake = true;
        QInputMethod *im = QGuiApplication::inputMethod();
        im->update(Qt::ImQueryAll);
        im->show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWindowType() && watched->inherits("QtVirtualKeyboard::InputView") && watched != window)
                adopt(static_cast<QWindow *>(watched));
            if (watched == window)
                belongToDialogInFront();
            break;
        case QEvent::WindowBlocked:
            // A dialog came up while the keyboard stood: it must type into
            // that dialog's boxes. Qt judges who is blocked when a window
            // shows, so the keyboard shows itself again as the dialog's.
            if (watched == window && QGuiApplication::modalWindow()) {
                belongToDialogInFront();
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (window && window->isVisible() && QGuiApplication::modalWindow()) {
                            window->hide();
                            window->show();
                        }
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // The first touch on a text box wakes the keyboard; the click
            // that follows brings it up.
            if (!m_awake && watched->isWidgetType()
                && static_cast<QWidget *>(watched)->testAttribute(Qt::WA_InputMethodEnabled)) {
                m_awake = true;
                QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
            }
            break;
        case QEvent::KeyPress:
            // Enter ends the entry in a one-line box (a search, a name): the
            // keyboard goes, so that what it covered (a dialog's 저장 and 닫기)
            // is in reach again.
            if (window && window->isVisible() && qobject_cast<QLineEdit *>(watched)) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    QMetaObject::invokeMethod(
                        this, [] { QGuiApplication::inputMethod()->hide(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::InputMethodQuery:
            // Until then the text boxes tell the keyboard they take no input
            // method: a box that has the focus when the first screen shows
            // would otherwise make the keyboard build its panel (a Qt Quick
            // scene of some 16 MB and tens of milliseconds) before that
            // screen is painted. Keys (a scanner's) reach the box all the same.
            if (!m_awake) {
                auto *query = static_cast<QInputMethodQueryEvent *>(event);
                if (query->queries() & Qt::ImEnabled) {
                    query->setValue(Qt::ImEnabled, false);
                    query->accept();
                    return true;
                }
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWindow> m_boxWindow;
    bool m_awake = false;

    // A modal dialog blocks the input of every window of the program that
    // is not its own, the keyboard's window included: its keys would type
    // nothing into the dialog's boxes. A window the dialog owns (its
    // transient child) is not blocked, so the keyboard belongs to the dialog
    // in front whenever it shows (to none over a plain screen).
    void belongToDialogInFront()
    {
        if (window && window->transientParent() != QGuiApplication::modalWindow())
            window->setTransientParent(QGuiApplication::modalWindow());
    }

    void adopt(QWindow *view)
    {
        window = view;
        // The offscreen platform gives the focus to every window shown
        // except a tool tip, whatever its flags ask; the box would lose it
        // and the keyboard close again at once.
        // The type is a value, not a bit set: a splash screen's bits hold a
        // tool tip's.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            view->setFlags((view->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
        if (auto *quick = qobject_cast<QQuickView *>(view))
            chooseLayouts(quick);
    }

    static void chooseLayouts(QQuickView *view)
    {
        QQmlEngine *engine = view->engine();
        if (!engine)
            return;
        QQmlComponent settings(engine);
        settings.setData(QByteArrayLiteral("import QtQuick\n"
                                           "import QtQuick.VirtualKeyboard.Settings\n"
                                           "QtObject { Component.onCompleted: {\n"
                                           "  VirtualKeyboardSettings.activeLocales = ")
                             + kLocales
                             + QByteArrayLiteral(";\n"
                                                 "  VirtualKeyboardSettings.locale = 'ko_KR';\n"
                                                 "} }\n"),
                         QUrl());
        if (QObject *done = settings.create())
            delete done;
        else
            qWarning("on-screen keyboard: %s", qPrintable(settings.errorString()));
    }

    // The keyboard in global coordinates (empty while hidden).
    QRect keyboardRect() const
    {
        QInputMethod *im = QGuiApplication::inputMethod();
        if (!im->isVisible() || !window)
            return QRect();
        // The rectangle is given in the keyboard window's own coordinates.
        return im->keyboardRectangle().toAlignedRect().translated(window->position());
    }

    void keepBoxInSight()
    {
        QWidget *box = QApplication::focusWidget();
        QWidget *form = box ? box->window() : nullptr;
        const QRect keys = keyboardRect();
        // A form moved earlier goes back when the keyboard left it.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const int moved = w->property(kMovedBy).toInt();
            if (moved != 0 && (w != form || keys.isEmpty())) {
                w->move(w->pos() + QPoint(0, moved));
                w->setProperty(kMovedBy, 0);
            }
        }
        if (!box || !form || keys.isEmpty() || !box->testAttribute(Qt::WA_InputMethodEnabled))
            return;
        // The whole form goes above the keyboard where it fits, so that its
        // own buttons (저장, 닫기) stay in reach while the keyboard is up;
        // a form too tall for that goes as high as the display lets it,
        // which keeps the box in sight.
        const QRect formRect(form->mapToGlobal(QPoint(0, 0)), form->size());
        const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        const int margin = 12;
        const int overlap = std::max(boxRect.bottom(), formRect.bottom()) + margin - keys.top();
        if (overlap <= 0)
            return;
        // A full screen cannot move; its text boxes sit above the keyboard.
        const int already = form->property(kMovedBy).toInt();
        const int up = std::min(overlap, form->y());
        if (up <= 0)
            return;
        form->move(form->pos() - QPoint(0, up));
        form->setProperty(kMovedBy, already + up);
    }
};

QPointer<KeyboardKeeper> g_keeper;

// The keyboard's window belongs to the input method, which Qt deletes after
// the application object has gone, when a window can no longer be taken
// down; the keyboard drops its window when the application is about to
// quit, so that is announced while the application still stands (exec()
// announces it too; a program that never ran exec(), such as a test, would
// not).
void dropKeyboardWindow()
{
    if (qGuiApp)
        QMetaObject::invokeMethod(qGuiApp, "aboutToQuit", Qt::DirectConnection);
}

} // namespace

void prepareOnScreenKeyboard()
{
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", kInputMethod);
    // The keyboard is drawn by Qt Quick; panels and the headless platform
    // have no graphics driver to spare for it.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

void installOnScreenKeyboard()
{
    if (g_keeper || !qApp || !keyboardIsInputMethod())
        return;
    g_keeper = new KeyboardKeeper(qApp);
    qApp->installEventFilter(g_keeper);
    qAddPostRoutine(dropKeyboardWindow);
}

QWindow *onScreenKeyboardWindow() { return g_keeper ? g_keeper->window.data() : nullptr; }

bool isOnScreenKeyboardWindow(const QWindow *window)
{
    return window && (window == onScreenKeyboardWindow() || window->inherits("QtVirtualKeyboard::InputView"));
}

void showOnScreenKeyboard()
{
    if (g_keeper)
        g_keeper->wakeAndShow();
}

} // namespace vel::ui
