#pragma once
// A road through the terminal walked as an operator walks it on the panel:
// each step waits until what it touches is on the display (shown, still, and
// past the touch guard), checks that the window that must answer is the
// top-most mapped window at the touch point in the X server's stacking
// order, saves a picture of the display, and sends the touch through the
// server. The steps run from a timer, so they go on inside the modal loops
// that touches open.
//
//     KioskRoad road(display, "customer");
//     road.touch("작업시작", [] { return list->btnStart; })
//         .typeKeys("worker name", "ㄱㅣㅁ")
//         .check("the notice says so", [] { return noticeText() == "..."; });
//     QVERIFY2(road.walk(), qPrintable(road.failure()));
//
// Pictures go to <build>/shots/kiosk/<road>/NN-<step>.png (the touch point
// ringed in red).

#include "kioskdisplay.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

class QQuickItem;

namespace vel::kiosk {

// Where a touch goes: a point of the display and the window that must be on
// top there to take it.
struct TouchTarget {
    QPoint global;
    QPointer<QWindow> window;
};

class KioskRoad {
public:
    using FindWidget = std::function<QWidget *()>;
    using Locate = std::function<std::optional<TouchTarget>()>;

    KioskRoad(KioskDisplay &display, QString name);

    // Touches the middle of the widget `find` gives.
    KioskRoad &touch(const QString &what, FindWidget find);
    // Touches `local` (in the widget's coordinates) of the widget `find` gives.
    KioskRoad &touchAt(const QString &what, FindWidget find, std::function<QPoint(QWidget *)> local);
    // Touches wherever `locate` says (a key of the on-screen keyboard).
    KioskRoad &touchTarget(const QString &what, Locate locate);
    // Two touches at the middle of the widget, the second 150 ms after the
    // first, as an impatient finger does: the second lands on whatever is
    // on top there by then.
    KioskRoad &doubleTouch(const QString &what, FindWidget find);
    // Types `keys` on the on-screen keyboard, one key cap per character
    // (Hangul as its letters: "ㄱㅣㅁ" types 김). The keyboard must be up.
    KioskRoad &typeKeys(const QString &what, const QString &keys);
    // Waits until `condition` holds (a screen changed, a row was written).
    KioskRoad &waitFor(const QString &what, std::function<bool()> condition);
    // A finger held on what `locate` says for `holdMs` (a long press); the
    // next step must be a slideAndLift.
    KioskRoad &pressAndHold(const QString &what, Locate locate, int holdMs);
    // The held finger slid to what `locate` says and lifted there.
    KioskRoad &slideAndLift(const QString &what, Locate locate);
    // Lets `ms` pass (what a touch sent before may still do).
    KioskRoad &pause(const QString &what, int ms);
    // Runs `action` (a check that may fail the road by returning false).
    KioskRoad &check(const QString &what, std::function<bool()> action);

    // Walks every step; false at the first that failed (failure() says
    // which and why; the modal dialogs then open are closed).
    bool walk();
    QString failure() const { return m_failure; }
    // How long a step may wait for what it needs.
    void setStepTimeout(int ms) { m_stepTimeoutMs = ms; }

    // The top-level window of ours that owns the native window `id`.
    static QString describeWindow(uint32_t id);

private:
    struct Step {
        enum Kind { Touch, Wait, Check, Press, Lift } kind = Touch;
        QString what;
        bool twice = false;
        Locate locate;
        std::function<bool()> condition;
    };

    void tick();
    bool advanceTouch(const Step &step);
    void fail(const QString &why);
    void saveTouchPicture(const QString &what, QPoint at);
    void finish();

    KioskDisplay &m_display;
    QString m_name;
    QString m_folder;
    QList<Step> m_steps;
    int m_next = 0;
    int m_stepTimeoutMs = 15000;
    int m_pictures = 0;
    QElapsedTimer m_stepClock;
    // The touch target as last seen, and since when it stood still there.
    QPoint m_lastPoint;
    uint32_t m_lastTop = 0;
    QString m_blockedBy;
    QElapsedTimer m_stillClock;
    QString m_failure;
    bool m_done = false;
};

// The on-screen keyboard's key whose cap shows `cap`, on the display; empty
// while the keyboard is hidden or has no such key.
std::optional<TouchTarget> keyboardKey(const QString &cap);
// The key that sends `code` (Qt::Key_Return, Qt::Key_Shift, the language key...).
std::optional<TouchTarget> keyboardKeyWithCode(int code);
// An item of the keyboard's pop-ups (the function list's entries, the
// language list's) for which `match` holds, on the display.
std::optional<TouchTarget> keyboardPopupItem(const std::function<bool(QQuickItem *)> &match);
// Entry `index` (from the left) of the keyboard's function list, which a
// long press of its "," key opens: 0 hides the keyboard, 1 changes the
// language.
std::optional<TouchTarget> functionListEntry(int index);
// The key whose cap reads `caption` (the symbol-mode key's "&123").
std::optional<TouchTarget> keyboardKeyShowing(const QString &caption);
// Whether the on-screen keyboard is up.
bool keyboardVisible();
// The keys' rectangle on the display; empty while the keyboard is hidden.
QRect keyboardRect();

} // namespace vel::kiosk
